/*
 * Drives the main form end to end: geometry and toolbars from settings, loading from command-line
 * arguments, the save prompt, Save As, adding, removing, sorting and navigating topics, in-place
 * grid edits, the recent-file menu, the error log, status-bar hints and the preferences dialog.
 * Projects are written with writeProject, each topic's text a one-paragraph RTF holding its title,
 * so the editor's plain text names the current topic. init makes settings, scripted prompter and
 * folder; makeForm builds, shows and starts a form on them; cleanup fails the test if a queued
 * answer was never asked for.
 */
#include "controls/anlruler.h"
#include "document/projectfile.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/main.h"
#include "mainwindow/topicgrid.h"
#include "mainwindow/ui/options.h"
#include "platform/outputfile.h"
#include "scriptedprompter.h"
#include "specialfiles.h"
#include "winhelp/ui/errorlog.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

namespace
{

// Wraps text in a minimal one-font RTF paragraph, so the editor's plain text for such a topic is
// exactly that text; tests identify the current topic by comparing it with titles.
QByteArray rtfText(const char* text)
{
    return QByteArray("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                      "{\\colortbl\\red0\\green0\\blue0;}\r\n"
                      "\\deflang1033\\pard\\plain\\f0\\fs22 ") +
           text + "\r\n\\par }\r\n";
}

// Writes a project with topics of the given IDs and titles.
QString writeProject(const QString& path, const QList<std::pair<int, const char*>>& topics)
{
    // Each topic gets its number, the default context string for that number, and its title as
    // both title and text; the path is returned on success and an empty string if writeProjectFile
    // reported an error.
    TProjectData d;
    for (auto [id, title] : topics) {
        auto t = std::make_unique<TTopic>();
        t->SetNumber(id);
        t->ContextString = defaultContextString(id);
        t->Title = title;
        t->Text = rtfText(title);
        d.Topics.Add(std::move(t));
    }
    const QString error = writeProjectFile(path, d);
    return error.isEmpty() ? path : QString();
}

// Titles in document order, read from their Latin-1 bytes, for checking the order after sorting or
// removal.
QStringList titles(const TProjectDocument& doc)
{
    QStringList out;
    for (int i = 0; i < doc.Topics.Count(); ++i)
        out << QString::fromLatin1(doc.Topics.Get(i)->Title.bytes());
    return out;
}

// Appends at the end through the editor's cursor, with no focus or key events needed; the tests
// expect this to mark the document modified.
void typeInEditor(TMainForm& form, const QString& text)
{
    QTextCursor c = form.RichEdit1->textCursor();
    c.movePosition(QTextCursor::End);
    form.RichEdit1->setTextCursor(c);
    form.RichEdit1->insertPlainText(text);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void firstStartWithEmptySettings();
    void exitWritesSettings();
    void maximizedExitKeepsNormalGeometry();
    void missingArgumentGivesEmptyDocument();
    void savePromptPaths_data();
    void savePromptPaths();
    void saveAsAddsExtensionAndRecentFile();
    void saveAsRefusesWhatIsNotAFile();
    void newIds();
    void noTopicsNoTyping();
    void newIdPromptsAndErrors();
    void templateFillsNewTopic();
    void removing();
    void sorting();
    void navigation();
    void inPlaceEdits();
    void editsSurviveTopicSwitch();
    void recentFileReopens();
    void errorLogWindow();
    void closingAsksToSave();
    void gridFontSetsRowHeight();
    void gridKeysAndMouse();
    void hintsInStatusBar();
    void preferencesAndToolsMenu();

private:
    // Passes args to FormShow as the command-line arguments after showing the form; the form lives
    // as long as the returned pointer.
    std::unique_ptr<TMainForm> makeForm(const QStringList& args = {});

    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMainWindow::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestMainWindow::cleanup()
{
    // Checked before the prompter is destroyed, since the prompter keeps the record of what was
    // answered.
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
    m_prompter.reset();
    m_settings.reset();
    m_dir.reset();
}

std::unique_ptr<TMainForm> TestMainWindow::makeForm(const QStringList& args)
{
    auto form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    form->show();
    form->FormShow(args);
    return form;
}

void TestMainWindow::firstStartWithEmptySettings()
{
    auto form = makeForm();
    // The geometry is the settings defaults: position 5, 5, size 561 by 390, not maximized,
    // splitter at 107.
    QCOMPARE(form->pos(), QPoint(5, 5));
    QCOMPARE(form->size(), QSize(561, 390));
    QVERIFY(!form->isMaximized());
    QCOMPARE(form->GrabBar1->sizes().value(0), 107);
    // Col0 sets the ID column's width; Col1 and Col2 go to grid columns 0 and 1, at 95 and 75.
    QCOMPARE(form->grid->idColumnWidth(), 30);
    QCOMPARE(form->grid->columnWidth(0), 95);
    QCOMPARE(form->grid->columnWidth(1), 75);
    QCOMPARE(form->grid->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form->grid->font().pointSize(), 8);
    QVERIFY(form->Ruler->isVisible() && form->statusBar()->isVisible());
    QVERIFY(form->RulerAct->isChecked() && form->StatusBarAct->isChecked());
    // Every toolbar starts docked at the top and visible, except the HTML toolbar.
    for (QToolBar* tb : form->Toolbars) {
        QCOMPARE(form->toolBarArea(tb), Qt::TopToolBarArea);
        QCOMPARE(tb->isVisible(), tb != form->HtmlTbar);
    }
    // Row 0: Main, Topic, Help Tools, Font; row 1: Project, Navigation, Text, Style.
    QCOMPARE(form->MainTbar->y(), form->FontTbar->y());
    QVERIFY(form->MainTbar->x() < form->TopicTbar->x());
    QVERIFY(form->TopicTbar->x() < form->HelpTbar->x());
    QCOMPARE(form->ProjectTbar->y(), form->StyleTbar->y());
    QVERIFY(form->ProjectTbar->y() > form->MainTbar->y());
    QVERIFY(form->NavTbar->x() < form->TextTbar->x());

    // The new document.
    QCOMPARE(form->windowTitle(), QStringLiteral("Untitled - Quillory"));
    // A new document holds one topic, numbered 10, shown and unmodified, so Save is disabled.
    QCOMPARE(form->Doc.Topics.Count(), 1);
    QCOMPARE(form->Doc.Topics.Get(0)->Number, 10);
    QCOMPARE(form->Doc.CurrentTopic, 0);
    QVERIFY(!form->Doc.isModified());
    QVERIFY(!form->FileSaveAct->isEnabled());
    QCOMPARE(form->StatusPanel[0]->text(), QStringLiteral("0: 0"));
    QCOMPARE(form->StatusPanel[1]->text(), QStringLiteral("Editing"));
    QVERIFY(form->close()); // nothing to save: no question
}

void TestMainWindow::exitWritesSettings()
{
    // Stored beforehand so the test can show that Col0 is left alone when preferences were not
    // accepted.
    m_settings->store().setValue(QStringLiteral("Settings/Col0"), QStringLiteral("44"));
    {
        auto form = makeForm();
        form->move(20, 30);
        form->resize(600, 400);
        // Grid column 0 is stored under Col1, so 120 is expected there.
        form->grid->setColumnWidth(0, 120);
        // Toggles the status bar off, which is stored as Status 0.
        form->StatusBar1Click();
        form->HelpTbar->hide();
        QVERIFY(form->close());
    }
    m_settings->reopen();
    SettingsStore& s = m_settings->store();
    QCOMPARE(s.value(QStringLiteral("Settings/WindowState")), QStringLiteral("Normal"));
    QCOMPARE(s.value(QStringLiteral("Settings/Left")), QStringLiteral("20"));
    QCOMPARE(s.value(QStringLiteral("Settings/Top")), QStringLiteral("30"));
    QCOMPARE(s.value(QStringLiteral("Settings/Width")), QStringLiteral("600"));
    QCOMPARE(s.value(QStringLiteral("Settings/Col1")), QStringLiteral("120"));
    QCOMPARE(s.value(QStringLiteral("Settings/Col0")),
             QStringLiteral("44")); // preferences not accepted
    QCOMPARE(s.value(QStringLiteral("Settings/Status")), QStringLiteral("0"));
    // Toolbar state goes to one group per toolbar: visibility, dock side and dock row; the project
    // toolbar sits on row 1.
    QCOMPARE(s.value(QStringLiteral("Toolbars/HelpTbar/Visible")), QStringLiteral("0"));
    QCOMPARE(s.value(QStringLiteral("Toolbars/MainTbar/DockedTo")), QStringLiteral("DockTop"));
    QCOMPARE(s.value(QStringLiteral("Toolbars/ProjectTbar/DockRow")), QStringLiteral("1"));

    // The next start finds everything as it was left.
    auto again = makeForm();
    QCOMPARE(again->pos(), QPoint(20, 30));
    QCOMPARE(again->grid->columnWidth(0), 120);
    QVERIFY(!again->statusBar()->isVisible());
    QVERIFY(!again->StatusBarAct->isChecked());
    QVERIFY(!again->HelpTbar->isVisible());
    QVERIFY(again->ProjectTbar->y() > again->MainTbar->y());
}

void TestMainWindow::maximizedExitKeepsNormalGeometry()
{
    // A stored Top of 33 must survive a maximized exit, which does not write the maximized
    // geometry.
    m_settings->store().setValue(QStringLiteral("Settings/Top"), QStringLiteral("33"));
    {
        auto form = makeForm();
        form->showMaximized();
        QVERIFY(form->isMaximized());
        QVERIFY(form->close());
    }
    m_settings->reopen();
    QCOMPARE(m_settings->store().value(QStringLiteral("Settings/WindowState")),
             QStringLiteral("Maximized"));
    QCOMPARE(m_settings->store().value(QStringLiteral("Settings/Top")), QStringLiteral("33"));

    // Only the exact text "Maximized" maximizes.
    m_settings->store().setValue(QStringLiteral("Settings/WindowState"),
                                 QStringLiteral("maximized"));
    auto normal = makeForm();
    QVERIFY(!normal->isMaximized());
}

void TestMainWindow::missingArgumentGivesEmptyDocument()
{
    // The first argument names a missing file, so the form starts empty even though the second
    // argument exists.
    const QString real = writeProject(m_dir->filePath(QStringLiteral("a.qlp")), {{10, "A"}});
    auto form = makeForm({m_dir->filePath(QStringLiteral("none.qlp")), real});
    QCOMPARE(form->windowTitle(), QStringLiteral("Untitled - Quillory"));
    // An empty document has no topics and CurrentTopic -1, unlike a new one.
    QCOMPARE(form->Doc.Topics.Count(), 0);
    QCOMPARE(form->Doc.CurrentTopic, -1);
    form->NextBtnClick(); // nothing to show: nothing happens
    form->AddBtnClick();  // but a topic can be added
    QCOMPARE(form->Doc.Topics.Count(), 1);

    // Two arguments: the first is loaded, the second ignored.
    auto other = makeForm({real, m_dir->filePath(QStringLiteral("none.qlp"))});
    QCOMPARE(other->windowTitle(), QStringLiteral("a.qlp - Quillory"));
    QCOMPARE(titles(other->Doc), QStringList{QStringLiteral("A")});
}

void TestMainWindow::savePromptPaths_data()
{
    QTest::addColumn<QString>(
        "script"); // answers: Y, N, C, S (Save As cancelled), P (Save As to a path)
    QTest::addColumn<bool>("replaced"); // New went ahead
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel") << "C" << false << false;
    QTest::newRow("no") << "N" << true << false;
    QTest::newRow("yes, Save As cancelled") << "YS" << false << false;
    QTest::newRow("yes, Save As to a file") << "YP" << true << true;
}

void TestMainWindow::savePromptPaths()
{
    QFETCH(QString, script);
    QFETCH(bool, replaced);
    QFETCH(bool, saved);
    auto form = makeForm();
    typeInEditor(*form, QStringLiteral("edited"));
    QVERIFY(form->Doc.isModified());
    QVERIFY(form->FileSaveAct->isEnabled());
    const QString target = m_dir->filePath(QStringLiteral("saved"));
    // Each letter queues one answer; the form takes them in order, the message answer first and
    // then the file answer.
    for (QChar c : script) {
        switch (c.toLatin1()) {
        case 'Y':
            m_prompter->answerMessage(Prompter::Yes);
            break;
        case 'N':
            m_prompter->answerMessage(Prompter::No);
            break;
        case 'C':
            m_prompter->answerMessage(Prompter::Cancel);
            break;
        case 'S':
            m_prompter->answerSaveFile(std::nullopt);
            break;
        case 'P':
            m_prompter->answerSaveFile(target);
            break;
        }
    }
    // New on a modified untitled document asks whether to save first.
    form->FileNew();
    QCOMPARE(m_prompter->asked().value(0),
             QStringLiteral("message: Quillory: Save changes to Untitled?"));
    // The question offers Yes, No and Cancel.
    QCOMPARE(m_prompter->lastButtons(), Prompter::Yes | Prompter::No | Prompter::Cancel);
    // The file dialog is checked only in the rows that reach Save As.
    if (script.contains(QLatin1Char('S')) || script.contains(QLatin1Char('P'))) {
        const auto& d = m_prompter->lastFileDialog();
        QCOMPARE(d.title, QStringLiteral("Save Project As..."));
        QCOMPARE(d.filter, QStringLiteral("Quillory Project  (*.qlp)|*.qlp"));
        QVERIFY(d.confirmOverwrite);
    }
    // The target was given without an extension; the saved file gains .qlp.
    QCOMPARE(QFile::exists(target + QStringLiteral(".qlp")), saved);
    // When New went ahead the edits are gone and the fresh document is unmodified; otherwise the
    // edited one remains.
    QCOMPARE(form->Doc.isModified(), !replaced);
    QCOMPARE(form->RichEdit1->toPlainText().contains(QStringLiteral("edited")), !replaced);
    if (saved) {
        TProjectData back;
        // An empty error string means the file was read back; its first topic must hold the typed
        // text.
        QCOMPARE(readProjectFile(target + QStringLiteral(".qlp"), back), QString());
        QVERIFY(back.Topics.Get(0)->Text.contains("edited"));
    }
}

void TestMainWindow::saveAsAddsExtensionAndRecentFile()
{
    auto form = makeForm();
    // Save on an untitled document opens Save As; the name given lacks the extension.
    m_prompter->answerSaveFile(m_dir->filePath(QStringLiteral("guide")));
    QVERIFY(form->FileSave());
    const QString path = m_dir->filePath(QStringLiteral("guide.qlp"));
    QCOMPARE(form->Doc.FileName, path);
    QCOMPARE(form->windowTitle(), QStringLiteral("guide.qlp - Quillory"));
    // The saved path goes to the front of the recent list.
    QCOMPARE(form->Recent.files().value(0), path);
    QVERIFY(QFile::exists(path));
    QVERIFY(!form->Doc.isModified());
}

// Save As onto a pipe (or a device, or a folder) says why it cannot, writes
// nothing, and the project keeps its name; a later Save asks again.
void TestMainWindow::saveAsRefusesWhatIsNotAFile()
{
    const QString pipe = m_dir->filePath(QStringLiteral("pipe.qlp"));
    // makeSpecialFile returns why it could not make the pipe, and the test is skipped with that
    // reason.
    if (const QString why = makeSpecialFile(pipe, SpecialFile::Pipe); !why.isEmpty())
        QSKIP(qPrintable(why));
    auto form = makeForm();
    form->Doc.SetModified(true);
    // The Save As answer is the pipe; the OK answers the error message that follows.
    m_prompter->answerSaveFile(pipe).answerMessage(Prompter::Ok);
    QVERIFY(!form->FileSave());
    // Question 0 is the save dialog and question 1 the error, which names the path and what it is.
    QCOMPARE(m_prompter->asked().value(1),
             QStringLiteral("message: Quillory: Cannot save to %1: it is a pipe, not a file")
                 .arg(pipe));
    QCOMPARE(m_prompter->lastIcon(), Prompter::Icon::Error);
    // After the refusal the name, title, recent list and modified flag are as before, and the pipe
    // is still a pipe.
    QCOMPARE(form->Doc.FileName, QStringLiteral("Untitled"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Untitled - Quillory"));
    QVERIFY(!form->Recent.files().contains(pipe));
    QVERIFY(form->Doc.isModified());
    QCOMPARE(fileKindAt(pipe), FileKind::Pipe);
    // Both answers must have been used here, not only by cleanup.
    QVERIFY(m_prompter->allAnswered());
}

void TestMainWindow::newIds()
{
    // The highest existing ID is 35; with the default increment of 10 the added topic gets 35 + 10
    // = 45.
    const QString path =
        writeProject(m_dir->filePath(QStringLiteral("ids.qlp")), {{10, "a"}, {20, "b"}, {35, "c"}});
    auto form = makeForm({path});
    form->AddBtnClick();
    QCOMPARE(form->Doc.Topics.Count(), 4);
    const TTopic& added = *form->Doc.Topics.Get(3);
    QCOMPARE(added.Number, 45);
    // The context string is built from the new number.
    QCOMPARE(added.ContextString.bytes(), QByteArray("qlry45"));
    // The new topic is appended and becomes current.
    QCOMPARE(form->Doc.CurrentTopic, 3);
    QVERIFY(!form->Doc.isModified()); // no template: adding alone is no change
    QVERIFY(form->RichEdit1->toPlainText().isEmpty());
}

void TestMainWindow::noTopicsNoTyping()
{
    // The project has no topics at all.
    const QString path = writeProject(m_dir->filePath(QStringLiteral("none.qlp")), {});
    auto form = makeForm({path});
    // The window must be active for the key clicks to reach the editor.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(form->Doc.Topics.Count(), 0);
    form->RichEdit1->setFocus();
    QTest::keyClicks(form->RichEdit1, QStringLiteral("lost"));
    // Markup insertion is refused as well as typing.
    form->InsertMarkup(QStringLiteral("[#=top]"));
    QCOMPARE(form->RichEdit1->toPlainText(), QString()); // nowhere to keep it
    QVERIFY(!form->Doc.isModified());
    // The status bar tells why the text went nowhere.
    QVERIFY(form->StatusPanel[2]->text().contains(QStringLiteral("no topic")));
    // With a topic added, the editor takes text again.
    form->AddAct->trigger();
    QCOMPARE(form->Doc.Topics.Count(), 1);
    form->RichEdit1->setFocus();
    QTest::keyClicks(form->RichEdit1, QStringLiteral("kept"));
    QCOMPARE(form->RichEdit1->toPlainText(), QStringLiteral("kept"));
    // The new topic's text keeps the editor's margins (selection bar and
    // formatting rectangle) from its first character.
    const QMargins margins = form->RichEdit1->formattingMargins();
    QTextCursor start(form->RichEdit1->document());
    form->RichEdit1->setTextCursor(start);
    // At the start of the text the cursor must sit right of the left formatting margin plus the
    // selection bar width.
    QVERIFY2(form->RichEdit1->cursorRect().left() >= margins.left() + TSRichEdit::SelectionBarWidth,
             qPrintable(QString::number(form->RichEdit1->cursorRect().left())));
    // StoreEditorText copies the editor's text into the current topic, where the typed word can be
    // checked.
    form->StoreEditorText();
    QVERIFY(form->Doc.Topics.Get(0)->Text.contains("kept"));
}

void TestMainWindow::newIdPromptsAndErrors()
{
    // Three topics with IDs 10, 40 and 35, out of order.
    const QString path =
        writeProject(m_dir->filePath(QStringLiteral("ids.qlp")), {{10, "a"}, {40, "b"}, {35, "c"}});
    auto form = makeForm({path});
    form->Prefs.IdMode = 1; // counting: (3 + 1) * 10 = 40, which exists
    // Both answers are queued: 40 is taken as well, so the question repeats, and then 50 is
    // accepted.
    m_prompter->answerInput(QStringLiteral("40")).answerInput(QStringLiteral("50"));
    form->AddBtnClick();
    QCOMPARE(
        m_prompter->asked(),
        QStringList(
            {QStringLiteral("input: Quillory: ID already exists.  Please choose another: [40]"),
             QStringLiteral("input: Quillory: ID already exists.  Please choose another: [40]")}));
    // The new topic is appended as index 3 with the second answer.
    QCOMPARE(form->Doc.Topics.Get(3)->Number, 50);

    // With IdAsk on, the form asks for an ID each time; text that is no integer gets an error
    // message and no topic is added.
    form->Prefs.IdAsk = true;
    m_prompter->answerInput(QStringLiteral("abc")).answerMessage(Prompter::Ok);
    form->AddBtnClick();
    QCOMPARE(m_prompter->asked().last(),
             QStringLiteral("message: Quillory: Invalid integer value: abc"));
    QCOMPARE(form->Doc.Topics.Count(), 4);

    // Cancelling the question adds nothing; the question offers 50 as its default.
    m_prompter->answerInput(std::nullopt);
    form->AddBtnClick();
    QCOMPARE(form->Doc.Topics.Count(), 4);
    QCOMPARE(m_prompter->asked().last(), QStringLiteral("input: Quillory: Enter topic ID: [50]"));
}

void TestMainWindow::templateFillsNewTopic()
{
    const QString templ = m_dir->filePath(QStringLiteral("template.rtf"));
    QFile f(templ);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(rtfText("From the template"));
    f.close();
    auto form = makeForm();
    // The template path is kept as Latin-1 bytes.
    form->Doc.TopicTemplate = templ.toLatin1();
    form->AddBtnClick();
    QCOMPARE(form->RichEdit1->toPlainText(), QStringLiteral("From the template"));
    // With a template, adding a topic counts as a change.
    QVERIFY(form->Doc.isModified());
    // Leaving the new topic stores the editor's text into it, topic 1.
    form->PreviousBtnClick();
    QVERIFY(form->Doc.Topics.Get(1)->Text.contains("From the template"));
}

void TestMainWindow::removing()
{
    const QString path = writeProject(m_dir->filePath(QStringLiteral("r.qlp")),
                                      {{10, "a"}, {20, "b"}, {30, "c"}, {40, "d"}});
    auto form = makeForm({path});
    // The last topic, "d", becomes current.
    form->LastBtnClick();
    // Answering No keeps all four topics; the question quotes the topic's title.
    m_prompter->answerMessage(Prompter::No);
    form->RemoveBtnClick();
    QCOMPARE(m_prompter->asked().last(), QStringLiteral("message: Quillory: Delete topic \"d\"?"));
    QCOMPARE(form->Doc.Topics.Count(), 4);

    m_prompter->answerMessage(Prompter::Yes);
    form->RemoveBtnClick(); // the last: the one before becomes current
    QCOMPARE(titles(form->Doc), QStringList({"a", "b", "c"}));
    QCOMPARE(form->Doc.CurrentTopic, 2);
    QVERIFY(form->Doc.isModified());

    // With DelWarn off removal asks nothing, so no answer is queued.
    form->Prefs.DelWarn = false;
    form->FirstBtnClick();
    form->RemoveBtnClick(); // another: the one that moved into its place
    QCOMPARE(titles(form->Doc), QStringList({"b", "c"}));
    QCOMPARE(form->RichEdit1->toPlainText(), QStringLiteral("b"));

    // Through the grid's menu while the current topic has unsaved edits.
    typeInEditor(*form, QStringLiteral(" more"));
    // Row 1 is "c": the grid's selection, not the current topic, picks what Delete1Click removes.
    form->grid->setCurrentIndex(form->gridModel->index(1, 0));
    form->Delete1Click();
    QCOMPARE(titles(form->Doc), QStringList({"b"}));
    // The edit was stored into "b" before the removal.
    QVERIFY(form->Doc.Topics.Get(0)->Text.contains("b more"));
    form->RemoveBtnClick(); // the last topic stays
    QCOMPARE(form->Doc.Topics.Count(), 1);
}

void TestMainWindow::sorting()
{
    const QString path =
        writeProject(m_dir->filePath(QStringLiteral("s.qlp")),
                     {{30, "Banana"}, {10, "cherry"}, {20, "apple"}, {5, "apple pie"}});
    auto form = makeForm({path});
    // Makes "cherry", at index 1, current.
    form->NextBtnClick();
    // Sorting by title ignores case, so Banana falls between apple pie and cherry.
    form->SortTopics(1);
    QCOMPARE(titles(form->Doc), QStringList({"apple", "apple pie", "Banana", "cherry"}));
    // After sorting the first topic is current, not the topic that was current before.
    QCOMPARE(form->Doc.CurrentTopic, 0);
    QCOMPARE(form->RichEdit1->toPlainText(), QStringLiteral("apple"));
    QVERIFY(form->Doc.isModified());
    // Sorting by number gives 5, 10, 20, 30.
    form->SortTopics(0);
    QCOMPARE(titles(form->Doc), QStringList({"apple pie", "cherry", "apple", "Banana"}));
    // Headings: "Topic" and "ID" sort, "Keywords" does not.
    QTest::mouseClick(form->grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(form->grid->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    QCOMPARE(titles(form->Doc).first(), QStringLiteral("apple"));
    // Section 1 holds the keywords; clicking it leaves the order as it was.
    QTest::mouseClick(form->grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(form->grid->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    QCOMPARE(titles(form->Doc).first(), QStringLiteral("apple"));
    // The grid's corner button is found as its first button child; clicking it sorts by ID,
    // putting 5, apple pie, first.
    auto* corner = form->grid->findChild<QAbstractButton*>();
    QVERIFY(corner);
    QTest::mouseClick(corner, Qt::LeftButton);
    QCOMPARE(titles(form->Doc).first(), QStringLiteral("apple pie"));
}

void TestMainWindow::navigation()
{
    const QString path =
        writeProject(m_dir->filePath(QStringLiteral("n.qlp")), {{10, "a"}, {20, "b"}, {30, "c"}});
    auto form = makeForm({path});
    const auto current = [&] { return form->RichEdit1->toPlainText(); };
    // Previous on the first topic stays there, as Next on the last topic does below.
    form->PreviousBtnClick();
    QCOMPARE(current(), QStringLiteral("a"));
    form->NextBtnClick();
    QCOMPARE(current(), QStringLiteral("b"));
    form->LastBtnClick();
    QCOMPARE(current(), QStringLiteral("c"));
    form->NextBtnClick();
    QCOMPARE(form->Doc.CurrentTopic, 2);
    form->FirstBtnClick();
    QCOMPARE(current(), QStringLiteral("a"));
    // Going to the first topic also moves the grid's current cell to row 0, column 0.
    QCOMPARE(form->grid->currentIndex(), form->gridModel->index(0, 0));
    // A click on an ID cell opens that topic; a click on a title only selects it.
    QHeaderView* ids = form->grid->verticalHeader();
    // The vertical header holds the ID cells; 3 pixels into section 2 hits topic "c".
    QTest::mouseClick(ids->viewport(), Qt::LeftButton, {},
                      QPoint(5, ids->sectionViewportPosition(2) + 3));
    QCOMPARE(current(), QStringLiteral("c"));
    QCOMPARE(form->grid->currentIndex(), form->gridModel->index(2, 0));
    const QRect title = form->grid->visualRect(form->gridModel->index(1, 0));
    // A click on row 1's title moves the grid's current cell but leaves "c" in the editor.
    QTest::mouseClick(form->grid->viewport(), Qt::LeftButton, {}, title.center());
    QCOMPARE(current(), QStringLiteral("c"));
    QCOMPARE(form->grid->currentIndex(), form->gridModel->index(1, 0));
    QVERIFY(!form->Doc.isModified()); // showing topics is no change
}

void TestMainWindow::inPlaceEdits()
{
    const QString path =
        writeProject(m_dir->filePath(QStringLiteral("e.qlp")), {{10, "a"}, {20, "b"}});
    auto form = makeForm({path});
    // Column 2 is the comment; setData returns true only when the value changed.
    QVERIFY(form->gridModel->setData(form->gridModel->index(0, 2), QStringLiteral("Done")));
    QCOMPARE(form->Doc.Topics.Get(0)->Comment.bytes(), QByteArray("Done"));
    // Status panel 1 shows the current topic's comment.
    QCOMPARE(form->StatusPanel[1]->text(), QStringLiteral("Done"));
    QVERIFY(form->Doc.isModified());
    // Cleared so that the unchanged write below can be shown to leave it clear.
    form->Doc.SetModified(false);
    // The same value changes nothing.
    QVERIFY(!form->gridModel->setData(form->gridModel->index(0, 2), QStringLiteral("Done")));
    QVERIFY(!form->Doc.isModified());
    // Another topic's title; the status bar still shows the current one's comment.
    QVERIFY(form->gridModel->setData(form->gridModel->index(1, 0), QString(300, QLatin1Char('t'))));
    QCOMPARE(form->Doc.Topics.Get(1)->Title.size(), 255);
    QVERIFY(form->gridModel->setData(form->gridModel->index(1, 1), QStringLiteral("k1;k2")));
    QCOMPARE(form->Doc.Topics.Get(1)->Keywords.bytes(), QByteArray("k1;k2"));
    QCOMPARE(form->StatusPanel[1]->text(), QStringLiteral("Done"));
    // Typing into a selected cell edits it, and each keystroke is stored.
    form->grid->setFocus();
    form->grid->setCurrentIndex(form->gridModel->index(1, 2));
    // A key on a selected cell opens its line editor and stores the typed character, lower-case x,
    // at once.
    QTest::keyClick(form->grid, Qt::Key_X);
    auto* cellEditor = form->grid->findChild<QLineEdit*>();
    QVERIFY(cellEditor);
    QCOMPARE(form->Doc.Topics.Get(1)->Comment.bytes(), QByteArray("x"));
    QTest::keyClick(cellEditor, Qt::Key_Y);
    QCOMPARE(form->Doc.Topics.Get(1)->Comment.bytes(), QByteArray("xy"));
}

void TestMainWindow::editsSurviveTopicSwitch()
{
    const QString path =
        writeProject(m_dir->filePath(QStringLiteral("t.qlp")), {{10, "a"}, {20, "b"}});
    auto form = makeForm({path});
    // Editing and then switching topics stores the edit in topic "a".
    typeInEditor(*form, QStringLiteral(" changed"));
    form->NextBtnClick();
    QCOMPARE(form->RichEdit1->toPlainText(), QStringLiteral("b"));
    QVERIFY(form->Doc.isModified());
    form->PreviousBtnClick();
    QCOMPARE(form->RichEdit1->toPlainText(), QStringLiteral("a changed"));
    // The project already has a name, so Save writes it without a dialog; the file read back holds
    // the edit.
    QVERIFY(form->FileSave());
    QVERIFY(!form->Doc.isModified());
    TProjectData back;
    QCOMPARE(readProjectFile(path, back), QString());
    QVERIFY(back.Topics.Get(0)->Text.contains("a changed"));
}

void TestMainWindow::recentFileReopens()
{
    const QString a = writeProject(m_dir->filePath(QStringLiteral("a.qlp")), {{10, "A"}});
    const QString b = writeProject(m_dir->filePath(QStringLiteral("b.qlp")), {{10, "B"}});
    {
        // The block destroys the form before the store is reopened.
        auto form = makeForm({a});
        // Open asks for a file, and the answer is b.
        m_prompter->answerOpenFile(b);
        form->FileOpen();
        QCOMPARE(m_prompter->lastFileDialog().title, QStringLiteral("Open Help Project"));
        QCOMPARE(m_prompter->lastFileDialog().filter, QStringLiteral("Quillory Projects|*.qlp"));
        QCOMPARE(form->Recent.files(), QStringList({b, a}));
        const QList<QAction*> items = form->FileMenu->actions();
        // The last File menu item is expected to be a's entry, labelled with "&1" and the file
        // name, carrying the full path as its status tip.
        QCOMPARE(items.last()->text(), QStringLiteral("&1 a.qlp"));
        QCOMPARE(items.last()->statusTip(), a);
        // Triggering it reopens a and moves a to the front.
        items.last()->trigger();
        QCOMPARE(titles(form->Doc), QStringList{QStringLiteral("A")});
        QCOMPARE(form->Recent.files(), QStringList({a, b}));
    }
    m_settings->reopen();
    // By the end of the block the list has reached the store, with a at the front.
    QCOMPARE(m_settings->store().value(QStringLiteral("RecentFiles/F0")), a);
    // A vanished file stays in the list and loads nothing.
    QFile::remove(b);
    auto form = makeForm({a});
    // Picking the removed file keeps a open and the list at two entries.
    form->MRUList1MRUItemClick(b);
    QCOMPARE(form->windowTitle(), QStringLiteral("a.qlp - Quillory"));
    QCOMPARE(form->Recent.files().size(), 2);
}

void TestMainWindow::errorLogWindow()
{
    auto form = makeForm();
    // A fresh log holds one placeholder line and stays hidden.
    QCOMPARE(form->ErrorBox->lines(), QStringList{QStringLiteral("No message")});
    QVERIFY(!form->ErrorBox->isVisible());
    form->ErrorLogAct->trigger();
    QVERIFY(form->ErrorBox->isVisible());
    QVERIFY(form->ErrorLogAct->isChecked());
    form->ErrorBox->Clear();
    form->ErrorBox->AddLogLine("guide.qlp");
    // A byte above 127 is read as Latin-1, as the expected é shows.
    form->ErrorBox->AddLogLine("caf\xe9");
    // Closing the log window unchecks its action.
    form->ErrorBox->close();
    QVERIFY(!form->ErrorLogAct->isChecked());
    // Showing it again keeps the lines added before.
    form->ErrorLogAct->trigger();
    QCOMPARE(form->ErrorBox->lines(),
             QStringList({QStringLiteral("guide.qlp"), QStringLiteral("caf\u00e9")}));
    form->ErrorLogAct->trigger();
    QVERIFY(!form->ErrorBox->isVisible());
    QVERIFY(!form->ErrorLogAct->isChecked());
}

void TestMainWindow::closingAsksToSave()
{
    auto form = makeForm();
    typeInEditor(*form, QStringLiteral("x"));
    // Cancel keeps the window open.
    m_prompter->answerMessage(Prompter::Cancel);
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    // Yes leads to Save As; cancelling that keeps the window open too.
    m_prompter->answerMessage(Prompter::Yes).answerSaveFile(std::nullopt);
    QVERIFY(!form->close()); // Save As cancelled: the window stays
    // No closes without saving.
    m_prompter->answerMessage(Prompter::No);
    QVERIFY(form->close());
}

void TestMainWindow::gridFontSetsRowHeight()
{
    auto form = makeForm();
    // The grid's rows take the font's height plus 4 pixels, for the default and existing rows
    // alike.
    form->ApplyGridFont(QStringLiteral("DejaVu Sans"), 14);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    const int height = QFontMetrics(font).height() + 4;
    QCOMPARE(form->grid->verticalHeader()->defaultSectionSize(), height);
    QCOMPARE(form->grid->rowHeight(0), height);
}

void TestMainWindow::gridKeysAndMouse()
{
    const QString path =
        writeProject(m_dir->filePath(QStringLiteral("g.qlp")), {{10, "a"}, {20, "b"}, {30, "c"}});
    auto form = makeForm({path});
    // A right click on a title selects its row for the pop-up menu, without opening it.
    const QRect cell = form->grid->visualRect(form->gridModel->index(2, 0));
    // A right press selects row 2 for the menu while the current topic stays 0.
    QTest::mousePress(form->grid->viewport(), Qt::RightButton, {}, cell.center());
    QCOMPARE(form->selectedGridTopic(), 2);
    QCOMPARE(form->Doc.CurrentTopic, 0);
    form->Edit2Click(); // the menu's Open
    QCOMPARE(form->Doc.CurrentTopic, 2);
    // Tab in the comment column goes to the editor and back to the title column.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->grid->setFocus();
    form->grid->setCurrentIndex(form->gridModel->index(1, 2));
    // Tab in the comment column wraps to column 0 of the same row and hands focus to the editor.
    QTest::keyClick(form->grid, Qt::Key_Tab);
    QCOMPARE(form->grid->currentIndex(), form->gridModel->index(1, 0));
    QCOMPARE(QApplication::focusWidget(), form->RichEdit1);
    // Tab elsewhere moves between cells as usual.
    form->grid->setFocus();
    form->grid->setCurrentIndex(form->gridModel->index(1, 0));
    // From the title column Tab goes to column 1.
    QTest::keyClick(form->grid, Qt::Key_Tab);
    QCOMPARE(form->grid->currentIndex(), form->gridModel->index(1, 1));
}

void TestMainWindow::hintsInStatusBar()
{
    auto form = makeForm();
    // With no hint shown, panel 2 shows the program's name.
    QCOMPARE(form->StatusPanel[2]->text(), QStringLiteral("Quillory"));
    // A hint with a bar shows only the part after it; a hint without one is shown whole.
    QStatusTipEvent tip(QStringLiteral("New|New Quillory project"));
    QApplication::sendEvent(form.get(), &tip);
    QCOMPARE(form->StatusPanel[2]->text(), QStringLiteral("New Quillory project"));
    QStatusTipEvent plain(QStringLiteral("Open project"));
    QApplication::sendEvent(form.get(), &plain);
    QCOMPARE(form->StatusPanel[2]->text(), QStringLiteral("Open project"));
    // Menu items carry their hints.
    QCOMPARE(form->FileSaveAsAct->statusTip(), QStringLiteral("Save project as..."));
    // The error log's action is bound to F12.
    QCOMPARE(form->ErrorLogAct->shortcut(), QKeySequence(Qt::Key_F12));
}

void TestMainWindow::preferencesAndToolsMenu()
{
    // One stored tool: its name before the bar, its command after it.
    m_settings->store().setValue(QStringLiteral("Tools/F0"), QStringLiteral("Editor|/bin/true"));
    auto form = makeForm();
    QStringList items;
    for (QAction* a : form->ToolsMenu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // From index 8 on: the Contents Editor entry, a separator, then one item per tool, labelled by
    // its name.
    QCOMPARE(items.mid(8), QStringList({"&Contents Editor...", "-", "Editor"}));

    // Cancel changes nothing; OK marks the preferences for writing at exit.
    auto answer = [this](bool ok, const QString& hhc = QString()) {
        QTimer::singleShot(0, this, [ok, hhc] {
            auto* box = qobject_cast<TOptionsBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            if (!hhc.isEmpty())
                box->hhc->setText(hhc);
            ok ? box->accept() : box->reject();
        });
    };
    answer(false);
    form->Options2Click();
    // Cancel leaves PrefsAccepted false; OK below sets it and keeps the entered path.
    QVERIFY(!form->PrefsAccepted);
    answer(true, QStringLiteral("/opt/hhc/hhc"));
    form->Options2Click();
    QVERIFY(form->PrefsAccepted);
    QCOMPARE(form->Prefs.HhcPath, QStringLiteral("/opt/hhc/hhc"));

    // Compiling without a compiler asks for one; still none: nothing happens.
    answer(false);
    // The queued rejection answers the options box the compile opens; afterwards the log still
    // holds only its placeholder.
    form->RunWebBtnClick();
    QVERIFY(form->ErrorBox->lines() == QStringList{QStringLiteral("No message")});
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
