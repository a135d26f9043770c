/*
 * Tsearchbox is the find and replace window. It is not modal and keeps its entries between uses.
 * Execute() shows it and focuses the find field. Each command button hides the window first and
 * then emits its signal, and the receiver reads the entries through query(). Checking "All topics"
 * disables Find and Replace, leaving only Replace All. On its first showing the window is centred
 * on its screen; on later showings it stays where it was left.
 */
#include "searchbox.h"

#include "controls/fields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace
{

// A control with its caption and the object name tests and users find it by.
template <typename W> W* named(QWidget* parent, const char* name, const char* caption)
{
    // W must take a caption and a parent; QPushButton and QCheckBox both do.
    auto* w = new W(QString::fromUtf8(caption), parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

Tsearchbox::Tsearchbox(QWidget* parent) : QDialog(parent)
{
    setProperty(HelpContextProperty, 240);
    setWindowTitle(QStringLiteral("Search"));
    // Not modal, so the editor can still be used while the window is open; Execute() shows it
    // rather than running it with exec().
    setModal(false);
    find = new QLineEdit(this);
    find->setObjectName(QStringLiteral("find"));
    replace = new QLineEdit(this);
    replace->setObjectName(QStringLiteral("replace"));
    FindBtn = named<QPushButton>(this, "FindBtn", "Find");
    ReplaceBtn = named<QPushButton>(this, "ReplaceBtn", "Replace");
    ReplaceAllBtn = named<QPushButton>(this, "ReplaceAllBtn", "Replace All");
    CancelBtn = named<QPushButton>(this, "CancelBtn", "Cancel");
    // Return in either field presses Find.
    FindBtn->setDefault(true);
    matchcase = named<QCheckBox>(this, "matchcase", "Case Sensitive");
    wholeword = named<QCheckBox>(this, "wholeword", "Whole words only");
    all = named<QCheckBox>(this, "all", "All topics in project");

    auto* findLabel = new QLabel(QStringLiteral("Find what:"), this);
    findLabel->setBuddy(find);
    auto* replaceLabel = new QLabel(QStringLiteral("Replace with:"), this);
    replaceLabel->setBuddy(replace);
    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(find, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(replace, 1, 1);
    fields->setColumnMinimumWidth(1, 220);
    auto* checks = new QVBoxLayout;
    checks->addWidget(matchcase);
    checks->addWidget(wholeword);
    checks->addWidget(all);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addSpacing(6);
    left->addLayout(checks);
    left->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {FindBtn, ReplaceBtn, ReplaceAllBtn, CancelBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // The window is not resizable; it always takes its layout's size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The window closes first, so the command's result is seen in the editor.
    connect(FindBtn, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT FindRequested();
    });
    connect(ReplaceBtn, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT ReplaceRequested();
    });
    connect(ReplaceAllBtn, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT ReplaceAllRequested();
    });
    // Reject only hides the window; the object and its entries survive until the next Execute().
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // toggled fires only on a change; the box starts unchecked with both buttons enabled, so no
    // first call is needed.
    connect(all, &QCheckBox::toggled, this, &Tsearchbox::allClick);
}

void Tsearchbox::allClick(bool checked)
{
    // Only replace all works on every topic.
    FindBtn->setEnabled(!checked);
    // Replace All stays enabled in both states.
    ReplaceBtn->setEnabled(!checked);
}

void Tsearchbox::Execute(const QString& selectedText)
{
    // A search text already in the field is kept; the selection fills it only when the field is
    // empty, and an empty selection leaves it empty.
    if (find->text().isEmpty())
        find->setText(selectedText);
    // show, raise and activateWindow bring the window to the front even when it is already open
    // behind the main window.
    show();
    raise();
    activateWindow();
    find->setFocus();
    // Selected so that typing replaces the old search text.
    find->selectAll();
}

findreplace::Query Tsearchbox::query() const
{
    findreplace::Query q;
    q.find = find->text();
    q.replace = replace->text();
    q.matchCase = matchcase->isChecked();
    q.wholeWord = wholeword->isChecked();
    q.allTopics = all->isChecked();
    return q;
}

void Tsearchbox::showEvent(QShowEvent* event)
{
    // Centred on the screen the first time; afterwards where the user left it.
    if (!m_placed) {
        // Set before the move, so later showings keep whatever position the user leaves it at.
        m_placed = true;
        // Sized first, so that the frame being centred has its final size.
        adjustSize();
        // The parent's screen when there is a parent, else the dialog's own; with no screen at all
        // the window is not moved.
        const QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
        if (s) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}
