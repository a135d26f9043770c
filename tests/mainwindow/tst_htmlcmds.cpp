/*
 * Exercises the main form's HTML export, single-page preview, help compile and HTML toolbar
 * commands against a copy of the example project. Each test gets a fresh settings store, a
 * scripted prompter that supplies folder and file answers, and a temporary folder. The form's
 * shell opener is replaced, so requests to show a page are recorded in m_opened instead of
 * launched. copySample has to run before FormShow loads the project, and each folder answer has to
 * be queued before the command that asks for it.
 */
#include "editing/ui/srichedit.h"
#include "mainwindow/main.h"
#include "scriptedprompter.h"
#include "winhelp/ui/errorlog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

class TestHtmlCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void exportAsksForTheFolder();
    void exportOfUnsavedProjectOffersSaveAs();
    void sampleTextReadsRight();
    void previewWritesOnePage();
    void compileWithTheRealCompiler();
    void htmlToolbarToggle();

private:
    // Copies the example project, its contents file and its bitmap into the temporary folder and
    // returns the copied project's path; the images subfolder is made first because the bitmap is
    // copied into it.
    QString copySample();

    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMainForm> m_form;
    QList<QStringList> m_opened; // what the shell was asked to open
};

void TestHtmlCommands::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_opened.clear();
    m_form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    m_form->ShellOpen = [this](const QString& program, const QStringList& args) {
        m_opened << (QStringList{program} + args);
        return true;
    };
    m_form->show();
}

void TestHtmlCommands::cleanup()
{
    m_form.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

QString TestHtmlCommands::copySample()
{
    // The examples folder comes from a definition given at build time.
    const QDir examples(QStringLiteral(QUILLORY_EXAMPLES));
    QDir dir(m_dir->path());
    dir.mkdir(QStringLiteral("images"));
    for (const char* f : {"guide.qlp", "guide.cnt", "images/logo.bmp"})
        QFile::copy(examples.filePath(QLatin1String(f)), dir.filePath(QLatin1String(f)));
    return dir.filePath(QStringLiteral("guide.qlp"));
}

void TestHtmlCommands::exportAsksForTheFolder()
{
    m_form->FormShow({copySample()});
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    // A cancelled folder choice makes ExportBtnClick return false, write nothing and leave the
    // project unmodified.
    m_prompter->answerFolder(std::nullopt);
    QVERIFY(!m_form->ExportBtnClick());
    QVERIFY(QDir(out).isEmpty());
    QVERIFY(!m_form->Doc.isModified());

    // The second attempt names the folder and is expected to write the project, index and contents
    // files plus the topic pages.
    m_prompter->answerFolder(out);
    QVERIFY(m_form->ExportBtnClick());
    QCOMPARE(m_prompter->asked().last(),
             QStringLiteral("folder: Select Directory for exported files:"));
    // Pages are named after topic numbers, so help10.html and help110.html stand for topics 10 and
    // 110 of the sample.
    for (const char* f : {"guide.hhp", "guide.hhk", "guide.hhc", "help10.html", "help110.html"})
        QVERIFY2(QFile::exists(QDir(out).filePath(QLatin1String(f))), f);
    // The folder is kept in the project, which therefore changed.
    QVERIFY(m_form->Doc.HtmlPath.startsWith(QFile::encodeName(out)));
    QVERIFY(m_form->Doc.isModified());
    // The export log opens with a heading line.
    QCOMPARE(m_form->ErrorBox->lines().value(0), QStringLiteral("Quillory HTML Export"));
}

void TestHtmlCommands::exportOfUnsavedProjectOffersSaveAs()
{
    m_form->FormShow({});
    // An untitled project first offers Save As; cancelling that still leads on to the folder
    // question, and cancelling that ends the export with false, the two questions asked in this
    // order.
    m_prompter->answerSaveFile(std::nullopt).answerFolder(std::nullopt);
    QVERIFY(!m_form->ExportBtnClick());
    QCOMPARE(m_prompter->asked(),
             QStringList({QStringLiteral("save: Save Project As..."),
                          QStringLiteral("folder: Select Directory for exported files:")}));
}

void TestHtmlCommands::sampleTextReadsRight()
{
    m_form->FormShow({copySample()});
    QString all;
    // Shows every topic in turn and joins the editor texts, so the phrase is found whichever topic
    // holds it.
    for (int i = 0; i < m_form->Doc.Topics.Count(); ++i) {
        m_form->ShowTopic(i);
        all += m_form->RichEdit1->toPlainText();
    }
    QVERIFY(all.contains(QStringLiteral("bold, italic or underlined and to choose")));
}

void TestHtmlCommands::previewWritesOnePage()
{
    m_form->FormShow({copySample()});
    m_form->NextBtnClick(); // topic 20
    const QString out = m_dir->filePath(QStringLiteral("preview"));
    QDir().mkpath(out);
    m_prompter->answerFolder(out);
    // The preview asks for a folder once and writes only the current topic's page there.
    m_form->ShowHtmlBtnClick();
    const QString page = QDir(out).filePath(QStringLiteral("help20.html"));
    QVERIFY(QFile::exists(page));
    // That page must be the only file in the folder.
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("help20.html")});
    QCOMPARE(m_opened.size(), 1);
    // The last element of the recorded request is the page handed to the desktop.
    QCOMPARE(m_opened.first().last(), page);
    // The folder is known from now on: no second question.
    m_form->ShowHtmlBtnClick();
    QCOMPARE(m_opened.size(), 2);
    // A page the desktop cannot open: the log and the status bar say so.
    m_form->ShellOpen = [](const QString&, const QStringList&) { return false; };
    m_form->PreviewHtmlAct->trigger();
    // Both messages give the path with native separators: status panel 2 carries the short form,
    // the log's last line the error form.
    QCOMPARE(m_form->StatusPanel[2]->text(),
             QStringLiteral("Unable to display ") + QDir::toNativeSeparators(page));
    QCOMPARE(m_form->ErrorBox->lines().last(),
             QStringLiteral("    Error - Unable to display help file ") +
                 QDir::toNativeSeparators(page));
}

void TestHtmlCommands::compileWithTheRealCompiler()
{
    // The test needs a real help compiler on the path and is skipped without one.
    const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    if (chmcmd.isEmpty())
        QSKIP("chmcmd (fp-utils) is not installed");
    m_form->FormShow({copySample()});
    // The compiler path is set directly in the preferences, so no preferences dialog is opened.
    m_form->Prefs.HhcPath = chmcmd;
    // With ShowHelp off the compiled file is built but not shown, so nothing reaches the opener.
    m_form->Doc.ShowHelp = false;
    const QString out = m_dir->filePath(QStringLiteral("chm"));
    QDir().mkpath(out);
    // No project file in the folder yet: the whole export runs, with its question.
    m_prompter->answerFolder(out);
    m_form->RunWebBtnClick();
    QVERIFY(QFile::exists(QDir(out).filePath(QStringLiteral("guide.chm"))));
    const QStringList log = m_form->ErrorBox->lines();
    QCOMPARE(log.value(0), QStringLiteral("Quillory HTML Export"));
    // The dashed line is expected somewhere in the log of a run that compiled.
    QVERIFY(log.contains(QStringLiteral("-----------------------------------")));
    QVERIFY(m_opened.isEmpty()); // SHOW is off

    // Again: the folder is known, nothing is asked; with SHOW on the result is shown.
    QFile::remove(QDir(out).filePath(QStringLiteral("guide.chm")));
    m_form->Doc.ShowHelp = true;
    m_form->RunWebBtnClick();
    QVERIFY(QFile::exists(QDir(out).filePath(QStringLiteral("guide.chm"))));
    // Which outcome is expected depends on whether a help viewer is installed.
    const bool viewer = !QStandardPaths::findExecutable(QStringLiteral("xchm")).isEmpty() ||
                        !QStandardPaths::findExecutable(QStringLiteral("kchmviewer")).isEmpty();
    // The compiled file alone, so that the viewer opens on its default topic.
    if (viewer)
        QCOMPARE(m_opened.value(0).mid(1),
                 QStringList{QDir(out).filePath(QStringLiteral("guide.chm"))});
    else
        QVERIFY(m_form->ErrorBox->lines().last().startsWith(
            QStringLiteral("    Error - Unable to display help file")));
}

void TestHtmlCommands::htmlToolbarToggle()
{
    m_form->FormShow({});
    // A fresh form keeps the HTML toolbar hidden; each vHTMLTbarClick flips its visibility.
    QVERIFY(!m_form->HtmlTbar->isVisible());
    m_form->vHTMLTbarClick();
    QVERIFY(m_form->HtmlTbar->isVisible());
    m_form->vHTMLTbarClick();
    QVERIFY(!m_form->HtmlTbar->isVisible());
}

QTEST_MAIN(TestHtmlCommands)
#include "tst_htmlcmds.moc"
