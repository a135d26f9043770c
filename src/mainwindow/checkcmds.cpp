// The project check: every problem of the project in the error log, and the
// way from a logged problem to its place in the topic text.

#include "main.h"

#include "editing/ui/srichedit.h"
#include "mainwindow/actions.h"
#include "platform/ansicodec.h"
#include "winhelp/ui/errorlog.h"

#include <QAction>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>

void TMainForm::createCheckCommands()
{
    CheckProjectItem = makeAction(this, "CheckProjectItem", "C&heck Project",
                                  "Find broken links, missing images and other problems");
    connect(CheckProjectItem, &QAction::triggered, this, &TMainForm::CheckProjectClick);
}

void TMainForm::CheckProjectClick()
{
    StoreEditorText();
    {
        BusyCursor busy(statusBar());
        busy.show(QStringLiteral("CHECKING PROJECT"));
        m_checkResult = check::checkProject(Doc, Doc.FileName);
    }
    // One append for all lines: a long list is not repainted line by line.
    QByteArrayList lines;
    lines.reserve(qsizetype(m_checkResult.problems.size()) + 1);
    for (const check::Problem& problem : m_checkResult.problems)
        lines << check::problemLine(problem);
    lines << check::summaryLine(m_checkResult, Doc.FileName);
    ErrorBox->Clear();
    ErrorBox->AddLogLine(lines.join('\n'));
    connect(ErrorBox, &TErrorBox::lineActivated, this, &TMainForm::ErrorBoxLineActivated,
            Qt::UniqueConnection);
    ErrorBox->show();
    ErrorBox->raise();
}

void TMainForm::ErrorBoxLineActivated(int line)
{
    if (line < 0 || size_t(line) >= m_checkResult.problems.size())
        return;
    check::Problem problem = m_checkResult.problems[size_t(line)];
    // A build may have filled the log since.
    if (ErrorBox->lines().value(line) != ansi::decode(check::problemLine(problem)))
        return;
    if (problem.topic < 0)
        return;
    // The topics may have been sorted or removed since: the ID leads.
    if (problem.topic >= Doc.Topics.Count() ||
        Doc.Topics.Get(problem.topic)->Number != *problem.line)
        problem.topic = Doc.Topics.FindTopicByNumber(qint32(*problem.line));
    if (problem.topic < 0)
        return;
    StoreEditorText();
    ShowTopic(problem.topic);
    if (problem.markup.isEmpty())
        return;
    Notebook1->setCurrentIndex(0);
    const QString text = RichEdit1->plainText();
    const QString markup = ansi::decode(problem.markup);
    qsizetype at = text.indexOf(markup);
    for (int n = check::markupOccurrence(problem, Doc); n > 0 && at >= 0; --n)
        at = text.indexOf(markup, at + 1);
    if (at < 0)
        return;
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + markup.size()), QTextCursor::KeepAnchor);
    RichEdit1->setTextCursor(cursor);
    activateWindow();
    RichEdit1->setFocus();
}
