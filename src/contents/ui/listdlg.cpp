/*
 * Implements the base dialog for header-entry lists and the two-field entry editor. The list keeps
 * entries as decoded text and encodes them back to ANSI bytes in entries(), so setEntries must run
 * before exec and entries() after it. Add and Edit both go through the subclass's editEntry; Edit
 * first strips the entry's comment. TPairEdit runs modally on one entry, filling its fields
 * through splitPairEntry and joining them back with "=".
 */
#include "listdlg.h"

#include "platform/ansicodec.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TCntListBox::TCntListBox(const QString& caption, const QString& label, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    ListLabel = new QLabel(label, this);
    ListBox1 = new QListWidget(this);
    ListBox1->setMinimumWidth(280);
    AddBtn = new QPushButton(QStringLiteral("Add..."), this);
    RemoveBtn = new QPushButton(QStringLiteral("Remove"), this);
    EditBtn = new QPushButton(QStringLiteral("Edit..."), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // The buddy sends a mnemonic in the label to the list.
    ListLabel->setBuddy(ListBox1);

    auto* side = new QVBoxLayout;
    side->addWidget(AddBtn);
    side->addWidget(RemoveBtn);
    side->addWidget(EditBtn);
    side->addStretch();
    side->addWidget(OKBtn);
    side->addWidget(CancelBtn);
    // Empty unless a subclass adds widgets through extraArea(); zero margins keep the list's edges
    // aligned when it is empty.
    m_extra = new QVBoxLayout;
    m_extra->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(ListLabel);
    // Stretch 1 gives the list the spare height, and the extra area keeps its natural size.
    left->addWidget(ListBox1, 1);
    left->addLayout(m_extra);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);

    connect(AddBtn, &QPushButton::clicked, this, &TCntListBox::AddBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TCntListBox::EditBtnClick);
    connect(RemoveBtn, &QPushButton::clicked, this, &TCntListBox::RemoveBtnClick);
    // The first click of a double-click has already made the row current, so EditBtnClick finds
    // it.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TCntListBox::EditBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TCntListBox::setEntries(const QByteArrayList& entries)
{
    ListBox1->clear();
    for (const QByteArray& e : entries)
        ListBox1->addItem(ansi::decode(e));
}

QByteArrayList TCntListBox::entries() const
{
    QByteArrayList out;
    for (int i = 0; i < ListBox1->count(); ++i)
        out << ansi::encode(ListBox1->item(i)->text());
    return out;
}

void TCntListBox::AddBtnClick()
{
    // Adding starts from an empty entry; a result is appended and selected, and a cancel leaves
    // the list unchanged.
    if (const auto entry = editEntry(QByteArray(), true)) {
        ListBox1->addItem(ansi::decode(*entry));
        ListBox1->setCurrentRow(ListBox1->count() - 1);
    }
}

void TCntListBox::EditBtnClick()
{
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item)
        return;
    // The editor gets the entry without its comment, and its result replaces the whole row.
    // Example: "Help=a.hlp ; old" is edited as "Help=a.hlp", so an accepted edit drops "; old".
    if (const auto entry = editEntry(entryWithoutComment(ansi::encode(item->text())), false))
        item->setText(ansi::decode(*entry));
}

void TCntListBox::RemoveBtnClick()
{
    // Deleting the item removes its row. With no current item the pointer is null and delete does
    // nothing.
    delete ListBox1->currentItem();
}

QByteArray entryWithoutComment(const QByteArray& entry)
{
    QByteArray text = entry;
    // Cuts at the last semicolon, so "a=b;c;d" becomes "a=b;c"; then only trailing spaces are
    // removed, not tabs.
    if (const qsizetype semi = text.lastIndexOf(';'); semi >= 0)
        text.truncate(semi);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

std::pair<QString, QString> splitPairEntry(const QByteArray& entry)
{
    const QByteArray text = entryWithoutComment(entry);
    // Splits at the first "=". Example: "Help = x.hlp ; c" loses its comment, giving "Help =
    // x.hlp", and splits into "Help" and "x.hlp". With no "=", the whole trimmed text is the first
    // part and the second is empty.
    const qsizetype eq = text.indexOf('=');
    if (eq < 0)
        return {ansi::decode(text.trimmed()), QString()};
    return {ansi::decode(text.first(eq).trimmed()), ansi::decode(text.sliced(eq + 1).trimmed())};
}

TPairEdit::TPairEdit(const QString& caption, const QString& firstLabel, const QString& secondLabel,
                     QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    xTitle = new QLineEdit(this);
    xFile = new QLineEdit(this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(firstLabel, this), 0, 0);
    grid->addWidget(xTitle, 0, 1);
    grid->addWidget(new QLabel(secondLabel, this), 1, 0);
    grid->addWidget(xFile, 1, 1);
    grid->setColumnMinimumWidth(1, 220);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QByteArray> TPairEdit::edit(const QByteArray& entry)
{
    const auto [first, second] = splitPairEntry(entry);
    xTitle->setText(first);
    xFile->setText(second);
    // Focus starts on the first field whether adding or editing.
    xTitle->setFocus();
    // An empty second field gives no entry even after OK, but the first may be empty. Neither
    // field is trimmed: "Title" and "a.hlp" give "Title=a.hlp".
    if (exec() != QDialog::Accepted || xFile->text().isEmpty())
        return std::nullopt;
    return ansi::encode(xTitle->text()) + '=' + ansi::encode(xFile->text());
}
