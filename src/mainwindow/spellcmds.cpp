// Spell check and thesaurus.

#include "main.h"

#include "document/topicfields.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/actions.h"
#include "mainwindow/propgrid.h"
#include "mainwindow/topicgrid.h"
#include "platform/ansicodec.h"
#include "platform/prompter.h"
#include "spelling/speller.h"
#include "spelling/spellwords.h"
#include "spelling/thesaurus.h"
#include "spelling/ui/spellbox.h"
#include "spelling/ui/thesbox.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// Settings key for the last chosen dictionary language. chosenLanguage reads it, and a language
// switch in the spelling box writes it.
const QString kLanguageKey = QStringLiteral("Spelling/Language");
// File name of the user dictionary, joined to the settings folder when the speller is opened.
const QString kUserDictionary = QStringLiteral("user.dic");

// The properties a check can look at before a topic's text, in this order.
const TopicField kCheckedFields[] = {TopicField::Title, TopicField::Keywords, TopicField::Comment};
// Piece index just past kCheckedFields: pieces 0 to 2 are the checked properties, and piece 3 is
// the editor's text.
constexpr int kTextPiece = 3;

// Replaces a range of the editor's text keeping the formatting of its first
// character: one edit, one undo step.
void replaceInEditor(TSRichEdit* editor, qsizetype start, qsizetype length, const QString& text)
{
    // charFormat gives the format of the character before the cursor, so probing at start + 1
    // yields the first replaced character's format.
    QTextCursor probe(editor->document());
    probe.setPosition(int(start + 1));
    const QTextCharFormat format = probe.charFormat();
    QTextCursor cursor(editor->document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    // The edit block groups the removal and insertion into one undo step.
    cursor.beginEditBlock();
    cursor.insertText(text, format);
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
}

// The line of `text` around a position, and the position within it.
std::pair<QString, qsizetype> lineAround(const QString& text, qsizetype at)
{
    // For example, text "ab\ncd" with at 4 gives begin 3 and no newline after it, so end 5, and
    // the result is ("cd", 1).
    const qsizetype begin = text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1;
    qsizetype end = text.indexOf(QLatin1Char('\n'), at);
    if (end < 0)
        end = text.size();
    return {text.mid(begin, end - begin), at - begin};
}

// One run of the spelling check: from the caret to the end of the topic, then,
// when the user agrees, the following topics and those before the first.
class SpellRun
{
public:
    // A run begins at the selection start in the current topic's text piece. That topic's
    // properties are only checked if the run wraps back to it; it stops there, so in practice they
    // are skipped.
    SpellRun(TMainForm& form, Prompter& prompter, TSpeller& speller, TSpellBox& box)
        : m_form(form), m_prompter(prompter), m_speller(speller), m_box(box),
          m_firstTopic(form.Doc.CurrentTopic), m_topic(form.Doc.CurrentTopic)
    {
        const QTextCursor cursor = form.RichEdit1->textCursor();
        m_offset = cursor.selectionStart();
        m_piece = kTextPiece;
    }

    // Shows the next unknown word; false when the check is over.
    bool next()
    {
        // A piece without unknown words moves on to the next piece at offset 0. This repeats until
        // a word is shown or nextPiece ends the run.
        for (;;) {
            if (findInPiece())
                return true;
            if (!nextPiece())
                return false;
        }
    }

    // Applies the user's choice to the word last shown (m_hit). It then sets m_offset past that
    // word, so the following next() resumes after it.
    void act(TSpellBox::Action action, const QString& replacement)
    {
        const QString word = m_box.word();
        switch (action) {
        case TSpellBox::Add:
            if (!m_speller.add(word))
                m_prompter.message(QStringLiteral("The word could not be added to the user "
                                                  "dictionary."),
                                   AppTitle, Prompter::Ok, Prompter::Icon::Warning);
            // A failed add is reported, but the check still moves past the word.
            m_offset = m_hit.start + m_hit.length;
            break;
        case TSpellBox::IgnoreAll:
            m_speller.ignoreAll(word);
            [[fallthrough]];
        case TSpellBox::Ignore:
            m_offset = m_hit.start + m_hit.length;
            break;
        case TSpellBox::ChangeAll:
            // The mapping is kept for this run only: findInPiece replaces later occurrences
            // without asking, and this occurrence is changed as well.
            m_changeAll.insert(word, replacement);
            [[fallthrough]];
        case TSpellBox::Change:
            replace(m_hit.start, m_hit.length, replacement);
            // Replacing "teh" at 10 (length 3) with "the" puts the offset at 13, just after the
            // new word.
            m_offset = m_hit.start + replacement.size();
            break;
        }
    }

private:
    QString pieceText() const
    {
        if (m_piece == kTextPiece)
            return m_form.RichEdit1->document()->toPlainText();
        return ansi::decode(
            topicFieldText(*m_form.Doc.Topics.Get(m_topic), kCheckedFields[m_piece]));
    }

    // Editor text is changed in place with its formatting. A property is rebuilt as a whole,
    // encoded back into the topic, marked as a document change, and both the topic grid row and
    // the property page are refreshed.
    void replace(qsizetype start, qsizetype length, const QString& text)
    {
        if (m_piece == kTextPiece) {
            replaceInEditor(m_form.RichEdit1, start, length, text);
            return;
        }
        TTopic& t = *m_form.Doc.Topics.Get(m_topic);
        QString value = pieceText();
        value.replace(start, length, text);
        t.*topicField(kCheckedFields[m_piece]).text = ansi::encode(value);
        m_form.Doc.SetModified(true);
        m_form.gridModel->refreshRow(m_topic);
        m_form.grid2Model->refresh();
    }

    bool findInPiece()
    {
        // Read once: a Change All replacement is made in the piece and in
        // this copy alike, and only moves the words after it.
        QString text = pieceText();
        qsizetype shift = 0;
        // Word spans refer to the text as it was read, and shift maps them into the altered copy.
        // Changing "dont" (4) to "don't" (5) moves every later word by 1.
        for (WordSpan w : spellWords(text, m_offset)) {
            w.start += shift;
            const QString word = text.mid(w.start, w.length);
            if (const auto to = m_changeAll.constFind(word); to != m_changeAll.cend()) {
                replace(w.start, w.length, *to);
                text.replace(w.start, w.length, *to);
                shift += to->size() - w.length;
                // Moving the offset past the replacement means a later search in this piece does
                // not meet the replaced word again.
                m_offset = w.start + to->size();
                continue;
            }
            if (m_speller.check(word))
                continue;
            m_hit = w;
            // Only the editor's text can be selected; a word in a property is shown through the
            // context line alone.
            if (m_piece == kTextPiece) {
                QTextCursor cursor(m_form.RichEdit1->document());
                cursor.setPosition(int(w.start));
                cursor.setPosition(int(w.start + w.length), QTextCursor::KeepAnchor);
                m_form.RichEdit1->setTextCursor(cursor);
            }
            // For a property, the context is prefixed with the field's label, and the word's
            // position moves by that prefix's length. "Title: " is 7 characters, so a word at 4 in
            // the line is shown at 11.
            const auto [line, at] = lineAround(text, w.start);
            QString context = line;
            if (m_piece != kTextPiece)
                context = QString::fromLatin1(topicField(kCheckedFields[m_piece]).pageLabel) +
                          QStringLiteral(": ") + line;
            m_box.showWord(word, context, context.size() - line.size() + at,
                           m_speller.suggest(word));
            return true;
        }
        return false;
    }

    // Every new piece is searched from its start. Property pieces advance in field order, and the
    // last one leads to the text.
    bool nextPiece()
    {
        m_offset = 0;
        if (m_piece < kTextPiece) {
            ++m_piece;
            return true;
        }
        // The end of a topic's text: the next topic, after asking once.
        int next = m_topic + 1;
        // The question is asked only once per run, at the end of the first topic. A project with a
        // single topic ends the run without asking.
        if (!m_asked) {
            m_asked = true;
            if (m_form.Doc.Topics.Count() <= 1 ||
                m_prompter.message(QStringLiteral("The end of the topic was reached. Continue "
                                                  "with the other topics of the project?"),
                                   AppTitle, Prompter::Yes | Prompter::No,
                                   Prompter::Icon::Question) != Prompter::Yes)
                return false;
        }
        // Past the last topic the run wraps to topic 0 once. It ends instead if it began at topic
        // 0, since every topic has then been passed.
        if (next >= m_form.Doc.Topics.Count()) {
            if (m_wrapped || m_firstTopic == 0)
                return false;
            m_wrapped = true;
            next = 0;
        }
        // After wrapping, reaching the first topic again ends the run; its text before the
        // starting caret is not revisited.
        if (m_wrapped && next == m_firstTopic)
            return false;
        m_topic = next;
        // The editor's text is stored before ShowTopic switches the editor to the next topic.
        m_form.StoreEditorText();
        m_form.ShowTopic(m_topic);
        // Following topics have their properties checked only when the box's property option is
        // ticked; otherwise only their text is checked.
        m_piece = m_box.CheckProperties->isChecked() ? 0 : kTextPiece;
        return true;
    }

    TMainForm& m_form;
    Prompter& m_prompter;
    TSpeller& m_speller;
    TSpellBox& m_box;
    // The topic the run began in; after wrapping, reaching it ends the run.
    int m_firstTopic;
    int m_topic;
    int m_piece;
    // Position within the current piece where the next word search starts.
    qsizetype m_offset = 0;
    // The word last shown in the box; act works on its span.
    WordSpan m_hit;
    bool m_asked = false;
    bool m_wrapped = false;
    // Change All choices for this run, keyed by the exact word as found.
    QHash<QString, QString> m_changeAll;
};

} // namespace

void TMainForm::createSpellCommands()
{
    SpellCheckItem = makeAction(this, "SpellCheckItem", "&Spell Check...", "Spell check", nullptr,
                                QKeySequence(Qt::Key_F7));
    ThesaurusItem = makeAction(this, "ThesaurusItem", "&Thesaurus...", "Thesaurus", nullptr,
                               QKeySequence(Qt::Key_F8));
    SpellCheckBtn = makeAction(this, "SpellCheckBtn", "Spell Check", "Spell Check", "spellcheck");
    connect(SpellCheckItem, &QAction::triggered, this, &TMainForm::SpellCheck1Click);
    connect(SpellCheckBtn, &QAction::triggered, this, &TMainForm::SpellCheck1Click);
    connect(ThesaurusItem, &QAction::triggered, this, &TMainForm::Thesaurus1Click);
}

namespace
{

// The stored language when its dictionary is installed, else American
// English, else the first installed.
QString chosenLanguage(const SettingsStore& settings, const QStringList& installed)
{
    // If the stored value is "de_DE" and the installed languages are {"en_GB", "en_US"}, the
    // result is "en_US". If only {"fr_FR"} is installed, the result is "fr_FR".
    const QString stored = settings.value(kLanguageKey);
    if (installed.contains(stored))
        return stored;
    if (installed.contains(QStringLiteral("en_US")))
        return QStringLiteral("en_US");
    return installed.value(0);
}

} // namespace

void TMainForm::SpellCheck1Click()
{
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic < 0)
        return;
    const QStringList installed = availableSpellLanguages();
    if (installed.isEmpty()) {
        m_prompter.message(QStringLiteral("No spelling dictionary is installed. Install a "
                                          "Hunspell dictionary such as the package %1.")
                               .arg(QLatin1String(SpellDictionaryPackage)),
                           AppTitle, Prompter::Ok, Prompter::Icon::Error);
        return;
    }
    const QString userDictionary = QDir(m_settings.folder()).filePath(kUserDictionary);
    QString error;
    // The speller is created once and stays open between checks. The stored language is consulted
    // only when it is first opened.
    if (!Speller)
        Speller = std::make_shared<TSpeller>();
    if (!Speller->isOpen() &&
        !Speller->open(chosenLanguage(m_settings, installed), userDictionary, &error)) {
        m_prompter.message(error, AppTitle, Prompter::Ok, Prompter::Icon::Error);
        return;
    }

    TSpellBox box(this);
    box.setLanguages(installed, Speller->language());
    SpellRun run(*this, m_prompter, *Speller, box);
    // Each button applies the choice and looks for the next word. Finding none accepts the box,
    // and that acceptance is what leads to the completion message.
    box.onAction = [&](TSpellBox::Action action, const QString& replacement) {
        run.act(action, replacement);
        if (!run.next())
            box.accept();
    };
    // After a language switch the search resumes from the current offset, which is still at or
    // before the shown word, so that word is checked again in the new language.
    box.onLanguage = [&](const QString& language) {
        QString why;
        if (!Speller->open(language, userDictionary, &why)) {
            m_prompter.message(why, AppTitle, Prompter::Ok, Prompter::Icon::Error);
            return;
        }
        m_settings.setValue(kLanguageKey, language);
        if (!run.next())
            box.accept();
    };
    // When the run finds nothing at all, the box is accepted without being shown, so the
    // completion message still appears.
    if (run.next())
        box.exec();
    else
        box.accept();
    // Only a run that reached its end reports completion; closing the box early shows nothing.
    if (box.result() == QDialog::Accepted)
        m_prompter.message(QStringLiteral("The spelling check is complete."), AppTitle,
                           Prompter::Ok, Prompter::Icon::Information);
    SelectionChange();
}

void TMainForm::Thesaurus1Click()
{
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic < 0)
        return;
    const QStringList installed = availableSpellLanguages();
    QString error;
    if (!Thesaurus)
        Thesaurus = std::make_shared<TThesaurus>();
    // The thesaurus is opened once. With no spelling dictionary installed, "en_US" is the only
    // candidate offered.
    if (!Thesaurus->isOpen() &&
        !Thesaurus->open(chosenLanguage(m_settings, installed.isEmpty()
                                                        ? QStringList{QStringLiteral("en_US")}
                                                        : installed),
                         &error)) {
        m_prompter.message(error, AppTitle, Prompter::Ok, Prompter::Icon::Error);
        return;
    }
    // The selection, or the word at the caret.
    QTextCursor cursor = RichEdit1->textCursor();
    // The word under the caret is selected in the editor as well, so the user sees what would be
    // replaced.
    if (!cursor.hasSelection()) {
        cursor.select(QTextCursor::WordUnderCursor);
        RichEdit1->setTextCursor(cursor);
    }
    TThesBox box(*Thesaurus, this);
    box.lookUp(cursor.selectedText().trimmed());
    // Nothing is replaced on Cancel, on an empty replacement, or when the caret was on no word and
    // the selection stayed empty.
    if (box.exec() != QDialog::Accepted || box.replacement().isEmpty() || !cursor.hasSelection())
        return;
    replaceInEditor(RichEdit1, cursor.selectionStart(),
                    cursor.selectionEnd() - cursor.selectionStart(), box.replacement());
    SelectionChange();
}
