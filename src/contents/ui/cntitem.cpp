/*
 * Builds the entry dialog's controls, fills them from a contents line when editing, and turns them
 * back into a line. The four exclusive type buttons drive RadioTypeClick, which relabels the
 * fields, enables only those the type uses, and switches the second row's stacked layout between
 * the topic combo and the macro edit. startEdit resets everything through startAdd, parses the
 * line, selects its kind and then locks the type box. line() picks the second field by type and
 * hands every field, encoded with the ANSI codec, to BuildEntryLine, whose result it returns
 * unchanged.
 */
#include "cntitem.h"

#include "platform/ansicodec.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace
{

// Converts between the ANSI-coded bytes of a contents line and the QString the widgets show.
QString text(QByteArrayView bytes)
{
    return ansi::decode(bytes);
}

QByteArray bytes(const QString& s)
{
    return ansi::encode(s);
}

// An editable combo whose list is only a set of suggestions. NoInsert keeps typed text out of the
// list, and index -1 leaves the edit empty instead of showing the first item.
QComboBox* freeTextCombo(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

} // namespace

TCntItemBox::TCntItemBox(const QStringList& contexts, const QStringList& windows, QWidget* parent)
    : QDialog(parent)
{
    RadioType = new QGroupBox(QStringLiteral("Type"), this);
    auto* types = new QGridLayout(RadioType);
    const char* names[] = {"Heading", "Topic", "Macro", "Include"};
    for (int i = 0; i < 4; ++i) {
        TypeBtn[i] = new QRadioButton(QLatin1String(names[i]), RadioType);
        // Grid position is row i % 2, column i / 2: Heading (0,0), Topic (1,0), Macro (0,1),
        // Include (1,1).
        types->addWidget(TypeBtn[i], i % 2, i / 2); // two columns
        connect(TypeBtn[i], &QRadioButton::toggled, this, [this](bool on) {
            // The buttons share a parent, so they are exclusive, and one click toggles the old
            // button off and the new one on; reacting only to "on" runs RadioTypeClick once per
            // change.
            if (on)
                RadioTypeClick();
        });
    }
    TitleLabel = new QLabel(this);
    xTitle = new QLineEdit(this);
    xTitle->setMaxLength(255);
    TopicLabel = new QLabel(this);
    xTopic = freeTextCombo(contexts, this);
    xMacro = new QLineEdit(this);
    FileLabel = new QLabel(QStringLiteral("Help file:"), this);
    xFile = new QLineEdit(this);
    WindowLabel = new QLabel(QStringLiteral("Window:"), this);
    xWindow = freeTextCombo(windows, this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);

    // The macro edit takes the topic box's place.
    m_second = new QStackedLayout;
    m_second->addWidget(xTopic);
    m_second->addWidget(xMacro);
    auto* fields = new QGridLayout;
    fields->addWidget(TitleLabel, 0, 0);
    fields->addWidget(xTitle, 0, 1);
    fields->addWidget(TopicLabel, 1, 0);
    fields->addLayout(m_second, 1, 1);
    fields->addWidget(FileLabel, 2, 0);
    fields->addWidget(xFile, 2, 1);
    fields->addWidget(WindowLabel, 3, 0);
    fields->addWidget(xWindow, 3, 1);
    fields->setColumnMinimumWidth(1, 240);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioType);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog follow the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Called last because setType reaches every label and field, so all widgets must already
    // exist.
    startAdd();
}

void TCntItemBox::startAdd()
{
    setWindowTitle(QStringLiteral("Add Contents Item"));
    RadioType->setEnabled(true);
    for (QLineEdit* e : {xTitle, xMacro, xFile})
        e->clear();
    for (QComboBox* c : {xTopic, xWindow})
        c->setEditText(QString());
    setType(TEntryKind::Heading);
}

void TCntItemBox::startEdit(const QByteArray& entryLine)
{
    // Resetting first clears whatever a previous use left in the fields that this entry's kind
    // does not fill.
    startAdd();
    setWindowTitle(QStringLiteral("Edit Contents Item"));
    const TContentsEntry e = ParseEntryLine(entryLine);
    const TEntryKind kind = EntryKind(e);
    setType(kind);
    // Disabled only after setType, which has already checked the entry's own button.
    RadioType->setEnabled(false);
    switch (kind) {
    case TEntryKind::Include:
        // Shows the raw line from byte 9 onward, not a parsed field.
        xTitle->setText(text(entryLine.mid(9)));
        break;
    case TEntryKind::Macro: {
        xTitle->setText(text(e.Title));
        // The whole macro text as written: macros joined by ";" would lose
        // all but the first if the parsed target were shown.
        const qsizetype start = entryLine.indexOf("=!");
        // Example: for a line ending "=!A;B" the edit shows "A;B". Without "=!" the parsed target
        // is shown without its first character.
        xMacro->setText(text(start < 0 ? e.Target.mid(1) : entryLine.mid(start + 2)));
        break;
    }
    case TEntryKind::Topic:
        xTitle->setText(text(e.Title));
        xTopic->setEditText(text(e.Target));
        xFile->setText(text(e.File));
        xWindow->setEditText(text(e.Window));
        break;
    case TEntryKind::Heading:
        xTitle->setText(text(e.Title));
        break;
    }
}

TEntryKind TCntItemBox::type() const
{
    // The button index is cast straight to TEntryKind, so the button order must match the enum's
    // order.
    for (int i = 0; i < 4; ++i)
        if (TypeBtn[i]->isChecked())
            return TEntryKind(i);
    // Reached only when no button is checked.
    return TEntryKind::Heading;
}

void TCntItemBox::setType(TEntryKind kind)
{
    TypeBtn[int(kind)]->setChecked(true);
    // Called directly because checking an already checked button emits no toggled signal, and
    // startAdd relies on this to reset the labels.
    RadioTypeClick();
}

std::optional<QByteArray> TCntItemBox::line(QByteArrayView level) const
{
    const TEntryKind kind = type();
    // For Heading and Include the second value still comes from the topic combo, although it is
    // disabled for both. File and window are always passed; BuildEntryLine decides what goes into
    // the line.
    const QString second = kind == TEntryKind::Macro ? xMacro->text() : xTopic->currentText();
    return BuildEntryLine(kind, level, bytes(xTitle->text()), bytes(second), bytes(xFile->text()),
                          bytes(xWindow->currentText()));
}

void TCntItemBox::RadioTypeClick()
{
    const TEntryKind kind = type();
    const bool macro = kind == TEntryKind::Macro;
    const bool topic = kind == TEntryKind::Topic;
    // An include line uses the first field for the file name and relabels the second row "Title:",
    // which stays disabled.
    TitleLabel->setText(kind == TEntryKind::Include ? QStringLiteral("Include file:")
                                                    : QStringLiteral("Title:"));
    TopicLabel->setText(macro                         ? QStringLiteral("Macro:")
                        : kind == TEntryKind::Include ? QStringLiteral("Title:")
                                                      : QStringLiteral("Topic:"));
    TopicLabel->setEnabled(topic || macro);
    // The cast gives both arms one pointer type; QLineEdit* and QComboBox* have no common type for
    // the conditional.
    m_second->setCurrentWidget(macro ? static_cast<QWidget*>(xMacro) : xTopic);
    xTopic->setEnabled(topic);
    xMacro->setEnabled(macro);
    // Help file and window apply only to a topic entry.
    for (QWidget* w : {static_cast<QWidget*>(FileLabel), static_cast<QWidget*>(xFile),
                       static_cast<QWidget*>(WindowLabel), static_cast<QWidget*>(xWindow)})
        w->setEnabled(topic);
}
