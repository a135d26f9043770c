// Find and replace, in the current topic and in every topic of the project.

#include "main.h"

#include "editing/findreplace.h"
#include "editing/ui/searchbox.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/actions.h"
#include "platform/prompter.h"

#include <QAction>
#include <QTabWidget>
#include <QTextCursor>

void TMainForm::createFindCommands()
{
    // Ctrl+Shift+F, because Ctrl+F belongs to the Font item in the formatting commands.
    FindAct = makeAction(this, "FindAct", "&Find...", "Find text", "find",
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    FindAct->setToolTip(QStringLiteral("Find"));
    FindNextAct = makeAction(this, "FindNextAct", "Find &Next", "Find Next", nullptr,
                             QKeySequence(Qt::Key_F3));
    ReplaceAct = makeAction(this, "ReplaceAct", "R&eplace && Find Next", "Replace and find next",
                            nullptr, QKeySequence(Qt::Key_F4));
    searchbox = new Tsearchbox(this);
    connect(FindAct, &QAction::triggered, this, &TMainForm::Find1Click);
    connect(FindNextAct, &QAction::triggered, this, &TMainForm::FindNext1Click);
    connect(ReplaceAct, &QAction::triggered, this, &TMainForm::Replace1Click);
    // The search box's own buttons lead to the same handlers as the menu commands and their
    // shortcuts.
    connect(searchbox, &Tsearchbox::FindRequested, this, &TMainForm::FindNext1Click);
    connect(searchbox, &Tsearchbox::ReplaceRequested, this, &TMainForm::Replace1Click);
    connect(searchbox, &Tsearchbox::ReplaceAllRequested, this, &TMainForm::ReplaceAllClick);
}

void TMainForm::Find1Click()
{
    // The current selection, or an empty string, is offered as the text to look for.
    searchbox->Execute(RichEdit1->textCursor().selectedText());
}

void TMainForm::reportSearchEnd()
{
    // Set on every reported end; ReplaceAllClick clears it before its run.
    SearchEnd = true;
    m_prompter.message(QStringLiteral("Reached the end of the file."), AppTitle, Prompter::Ok,
                       Prompter::Icon::Information);
}

void TMainForm::showFound(int start, int length)
{
    // Switches to the editor page first, so a find started from another page still shows its
    // match.
    Notebook1->setCurrentIndex(0);
    RichEdit1->setFocus();
    RichEdit1->setSelection(start, length);
}

void TMainForm::FindNext1Click()
{
    const findreplace::Query query = searchbox->query();
    // An empty search string does nothing, not even the end message.
    if (query.find.isEmpty())
        return;
    // The search starts at the selection's end, so repeated Find Next steps past the match already
    // selected. The match length comes from the query's pattern, not from the find text itself.
    const qsizetype at = findreplace::findNext(findreplace::documentText(*RichEdit1->document()),
                                               RichEdit1->textCursor().selectionEnd(), query);
    if (at < 0)
        reportSearchEnd(); // the selection stays as it was
    else
        showFound(int(at), int(query.pattern().size()));
}

void TMainForm::Replace1Click()
{
    const findreplace::Query query = searchbox->query();
    const QTextCursor selection = RichEdit1->textCursor();
    QString with;
    // An occurrence the author selected is replaced in place without searching.
    if (findreplace::isOccurrence(selection.selectedText(), query)) {
        // The author's own selection of the search string: no blanks came
        // with it, so none go with the replacement either.
        with = query.replace;
    } else {
        // Collapsing to the selection's start lets FindNext1Click, which searches from the
        // selection's end, find an occurrence that begins at the caret or inside the old
        // selection.
        RichEdit1->setSelection(selection.selectionStart(), 0);
        FindNext1Click();
        // No selection after the search means nothing was found, and the end has already been
        // reported.
        if (!RichEdit1->textCursor().hasSelection())
            return;
        with = query.replacement();
    }
    const QTextCursor found = RichEdit1->textCursor();
    // replaceAt returns the end of the inserted text. Searching on from there keeps the next match
    // out of the replacement, so replacing "a" with "aa" does not find its own "a" again.
    const int end = findreplace::replaceAt(*RichEdit1->document(), found.selectionStart(),
                                           found.selectionEnd() - found.selectionStart(), with);
    RichEdit1->setSelection(end, 0);
    FindNext1Click();
}

void TMainForm::ReplaceAllClick()
{
    const findreplace::Query query = searchbox->query();
    // An empty search string, or a replacement equal to it, returns with no change and no message.
    if (query.find.isEmpty() || query.find == query.replace)
        return;
    if (query.allTopics) {
        ReplaceInAllTopics();
        return;
    }
    // As Replace again and again until the search ends, in one undo step:
    // the occurrences from the caret on, the end reported once.
    SearchEnd = false;
    QTextDocument& text = *RichEdit1->document();
    const QTextCursor selection = RichEdit1->textCursor();
    int from = selection.selectionStart();
    const bool selected = findreplace::isOccurrence(selection.selectedText(), query);
    // The edit block is opened only when there is something to replace. Otherwise the caret just
    // collapses to the selection's start.
    if (selected || findreplace::findNext(findreplace::documentText(text), from, query) >= 0) {
        QTextCursor step(&text);
        step.beginEditBlock();
        // A selected occurrence is replaced first with the plain replacement, and from moves past
        // it.
        if (selected)
            from =
                findreplace::replaceAt(text, from, selection.selectionEnd() - from, query.replace);
        // replaceAll writes its end position back into from, and the caret lands there.
        findreplace::replaceAll(text, from, query, &from);
        step.endEditBlock();
        showFound(from, 0);
    } else {
        RichEdit1->setSelection(from, 0);
    }
    // Reached from both branches, so the end is reported exactly once.
    reportSearchEnd();
}

void TMainForm::ReplaceInAllTopics()
{
    int count = 0;
    {
        BusyCursor busy;
        // Stored first so that unsaved editor text is part of the topics being rewritten.
        // ShowTopic then reloads the current topic so the editor shows the replaced text.
        StoreEditorText();
        count = findreplace::replaceInTopics(Doc.Topics, searchbox->query());
        ShowTopic(Doc.CurrentTopic);
        // With zero replacements the project's modified state is left as it was.
        if (count > 0)
            Doc.SetModified(true);
    }
    // Shown after the busy cursor is gone. A count of zero still reports "0 occurrences replaced."
    m_prompter.message(QString::number(count) + QStringLiteral(" occurrences replaced."), AppTitle,
                       Prompter::Ok, Prompter::Icon::Information);
}
