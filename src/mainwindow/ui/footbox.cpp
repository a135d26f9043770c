/*
 * Builds a modal dialog for editing one topic's properties as footnote-style fields. load fills
 * the combo lists and every field from a topic; the caller runs the dialog and, on acceptance,
 * calls store, which writes every field back. Key presses in the fields pass through the dialog's
 * event filter, which keeps the ID box to digits and stops typing past a per-field length.
 * Changing the ID carries a default context string along with it, and OK stays disabled while the
 * ID or context string is empty.
 */
#include "footbox.h"

#include "controls/fields.h"
#include "document/topic.h"
#include "document/topicfields.h"
#include "platform/ansicodec.h"
#include "platform/prompter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Typing limits: a key above code 28 is refused once the box holds more
// than this many characters (control keys and clipboard shortcuts pass).
const char* const kLimit = "quillory_limit";

} // namespace

TFootBox::TFootBox(Prompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Topic Properties"));
    setProperty(HelpContextProperty, 100);
    // Each field keeps its limit as a dynamic property and routes keys through this dialog's
    // filter; a limit of 0 means no limit.
    auto edit = [this](int limit) {
        auto* e = new QLineEdit(this);
        showStorableText(e);
        e->setProperty(kLimit, limit);
        e->installEventFilter(this);
        return e;
    };
    auto combo = [this](int limit) {
        auto* c = new QComboBox(this);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // For combo boxes the limit and filter sit on the inner line edit, where key presses
        // arrive.
        showStorableText(c->lineEdit());
        c->lineEdit()->setProperty(kLimit, limit);
        c->lineEdit()->installEventFilter(this);
        return c;
    };
    id1 = edit(0);
    id1->setMaximumWidth(90);
    // A key is refused only once the box already holds more than its limit, so typing can take the
    // title to 121 characters but no further.
    title1 = edit(120);
    anchor1 = edit(0);
    keywords1 = edit(254);
    awords1 = edit(254);
    build1 = combo(0);
    browse1 = edit(49);
    window1 = combo(0);
    macro1 = edit(254);
    comment1 = combo(49);
    comment1->addItems(
        {QStringLiteral("Editing"), QStringLiteral("Testing"), QStringLiteral("Done")});

    // Wide enough for a usual title or keyword list ("project;new
    // project;creating a project") to show whole; the ID keeps its narrow box.
    const int fieldWidth = fontMetrics().averageCharWidth() * 44;
    for (QWidget* field : std::initializer_list<QWidget*>{
             title1, anchor1, keywords1, awords1, build1, browse1, window1, macro1, comment1})
        field->setMinimumWidth(fieldWidth);

    auto* frame = new QGroupBox(this);
    auto* form = new QFormLayout(frame);
    QWidget* const fields[] = {id1,    title1,  anchor1, keywords1, awords1,
                               build1, browse1, window1, macro1,    comment1};
    // Rows follow topicFields() order while each field's enum value indexes the widget array, so
    // the array must list widgets in TopicField order.
    for (const TopicFieldInfo& f : topicFields())
        form->addRow(QString::fromLatin1(f.dialogLabel), fields[int(f.field)]);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(Buttons);
    // A fixed size constraint makes the dialog take its layout's size and stay unresizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(id1, &QLineEdit::textChanged, this, &TFootBox::id1Change);
    connect(anchor1, &QLineEdit::textChanged, this, &TFootBox::anchor1Change);
    // Called once so OK starts disabled while the fields are still empty.
    anchor1Change();
}

void TFootBox::load(const TTopic& t, const QByteArrayList& buildTags,
                    const QByteArrayList& windowNames)
{
    // Build tags and window names are added as choices; the edit texts below still show the
    // topic's own value even when it is not among them.
    for (const QByteArray& tag : buildTags)
        build1->addItem(ansi::decode(tag));
    for (const QByteArray& name : windowNames)
        window1->addItem(ansi::decode(name));
    auto text = [&t](TopicField field) { return ansi::decode(topicFieldText(t, field)); };
    title1->setText(text(TopicField::Title));
    id1->setText(text(TopicField::Number));
    anchor1->setText(text(TopicField::ContextString));
    keywords1->setText(text(TopicField::Keywords));
    awords1->setText(text(TopicField::AKeywords));
    build1->setEditText(text(TopicField::BuildTag));
    browse1->setText(text(TopicField::BrowseSeq));
    window1->setEditText(text(TopicField::Window));
    macro1->setText(text(TopicField::EntryMacro));
    comment1->setEditText(text(TopicField::Comment));
}

void TFootBox::store(TTopic& t) const
{
    t.Title = ansi::encode(title1->text());
    // toInt gives 0 for text that is not a number.
    t.SetNumber(id1->text().toInt());
    t.ContextString = ansi::encode(anchor1->text());
    t.Keywords = ansi::encode(keywords1->text());
    t.AKeywords = ansi::encode(awords1->text());
    // For editable combo boxes currentText is the typed text, so values outside the list are
    // stored too.
    t.BuildTag = ansi::encode(build1->currentText());
    t.BrowseSeq = ansi::encode(browse1->text());
    t.Window = ansi::encode(window1->currentText());
    t.EntryMacro = ansi::encode(macro1->text());
    t.Comment = ansi::encode(comment1->currentText());
}

bool TFootBox::okEnabled() const
{
    return Buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

void TFootBox::id1Change()
{
    bool ok = false;
    const int n = id1->text().toInt(&ok);
    // Text that is not an integer is reported and PrevNumber is kept.
    if (!ok) {
        m_prompter.message(QStringLiteral("'%1' is not a valid integer value").arg(id1->text()),
                           AppTitle, Prompter::Ok, Prompter::Icon::Error);
    } else if (n != PrevNumber) {
        // The context string follows the ID only while it still equals the previous ID's default;
        // e.g. changing ID 5 to 6 swaps 5's default for 6's, but a hand-typed context string
        // stays.
        if (ansi::encode(anchor1->text()) == defaultContextString(PrevNumber))
            anchor1->setText(ansi::decode(defaultContextString(n)));
        PrevNumber = n;
    }
    // OK is checked again since the ID may have become empty.
    anchor1Change();
}

void TFootBox::anchor1Change()
{
    // OK needs a context string, and an ID that can be stored.
    Buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(!anchor1->text().isEmpty() && !id1->text().isEmpty());
}

bool TFootBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // The first character of the key's text decides; keys with no text count as code 0 and
        // always pass.
        const ushort code = text.isEmpty() ? 0 : text.at(0).unicode();
        // In the ID box printable ASCII other than 48 to 57, the digits, is swallowed; control
        // characters and non-ASCII text pass.
        if (watched == id1) {
            // Only digits among the printable ASCII characters.
            if ((code >= 32 && code <= 47) || (code >= 58 && code <= 126))
                return true;
        } else if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            const int limit = line->property(kLimit).toInt();
            // Backspace (code 8) is below the bound, so a full box can still be shortened.
            if (limit > 0 && code > 28 && line->text().size() > limit)
                return true;
        }
    }
    // Everything not swallowed goes on to the dialog's normal handling.
    return QDialog::eventFilter(watched, event);
}
