/*
 * Drives the main form's project options and window definition dialogs, then checks the document
 * and the help project file built from it. Each test gets a fresh form in init. Answers queued on
 * the scripted prompter are consumed in order by the prompts the dialogs raise, and cleanup fails
 * if any answer was left unused. One test builds a WinHelp project with the command-line tool and
 * compares its bytes. The other checks that cancelling both dialogs leaves the document unmodified
 * and byte-identical.
 */
#include "document/projectfile.h"
#include "mainwindow/main.h"
#include "modal.h"
#include "scriptedprompter.h"
#include "winhelp/ui/project.h"
#include "winhelp/ui/sizer.h"
#include "winhelp/ui/wbuttons.h"
#include "winhelp/ui/windowbox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

class TestProjectCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void settingsReachTheHelpProject();
    void cancelChangesNothing();

private:
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
};

void TestProjectCommands::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    // The form reads settings from the temporary store and asks every question through the
    // scripted prompter, so no real file dialog or message box opens.
    m_form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    m_form->show();
    m_form->FormShow({});
}

void TestProjectCommands::cleanup()
{
    m_form.reset();
    // A queued answer that no prompt asked for fails the test here, which catches a scripted step
    // that never raised its prompt.
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

void TestProjectCommands::settingsReachTheHelpProject()
{
    QTemporaryDir dir;
    const QString root = QDir::cleanPath(dir.path());
    const QString project = root + QStringLiteral("/guide.qlp");
    // The new document has no file name yet, so FileSave asks for one; this answer puts the
    // project in the temporary folder.
    m_prompter->answerSaveFile(project);
    QVERIFY(m_form->FileSave());
    QVERIFY(!m_form->Doc.isModified());

    // The three clicks in the handler below consume these answers. The expected file stores the
    // contents file relative to the project, as guide.cnt.
    m_prompter->answerOpenFile(root + QStringLiteral("/guide.cnt"))
        .answerFolder(root + QStringLiteral("/art"))
        .answerFolder(QStringLiteral("/shared/icons"));
    // Gives the first topic a build tag, so the exclude list has an entry to pick.
    m_form->Doc.Topics.Get(0)->BuildTag = "Draft";
    // The handler is set up before the action is triggered, because the trigger runs the dialog
    // modally and returns only when it closes.
    onModal<TProjectBox>(this, [](TProjectBox& box) {
        QTest::keyClicks(box.title, QStringLiteral("Quillory Guide"));
        box.BitBtn1->click();
        box.AddBit->click();
        box.AddBit->click();
        QCOMPARE(box.exclude->itemText(0), QStringLiteral("Draft"));
        box.exclude->setCurrentIndex(0);
        box.OKBtn->click();
    });
    m_form->ProjectOptionsItem->trigger();
    QVERIFY(m_form->Doc.isModified());
    QCOMPARE(m_form->Doc.ContentsFile.bytes(), QByteArray("guide.cnt"));
    QCOMPARE(m_form->Doc.HelpFile.bytes(), QByteArray("guide.hlp"));

    // The expected proc4 line shows this color as r14876671, which is 226 * 65536 + 255 * 256 +
    // 255.
    m_prompter->answerColor(QColor(255, 255, 226));
    // Cleared so the later check shows that OK in the window dialog itself marks the document
    // modified.
    m_form->Doc.SetModified(false);
    onModal<TWindowBox>(this, [this](TWindowBox& box) {
        // A fixed screen size makes the sizer geometry convert predictably. In the expected
        // (512,128,400,640), y 96 and height 480 are scaled by 1024 / 768.
        box.ScreenSize = QSize(1024, 768);
        box.AddBtn->click();
        // By the expected file, this caption lands on main, while the second window, renamed
        // proc4, has an empty caption.
        box.wCaption->setText(QStringLiteral("Quillory Guide"));
        box.AddBtn->click();
        box.wName->selectAll();
        QTest::keyClicks(box.wName, QStringLiteral("proc4"));
        onModal<TSizerBox>(this, [](TSizerBox& sizer) {
            sizer.move(512, 96);
            sizer.resize(400, 480);
            sizer.Button1->click();
        });
        box.EasyBtn->click();
        onModal<TButtonsBox>(this, [](TButtonsBox& buttons) {
            QTest::mouseClick(buttons.xindex, Qt::LeftButton);
            QTest::mouseClick(buttons.xback, Qt::LeftButton);
            buttons.OKBtn->click();
        });
        box.Buttons->click();
        box.ScrollBtn->click();
        box.OKBtn->click();
    });
    m_form->WindowsBtn->trigger();
    QVERIFY(m_form->Doc.isModified());
    QVERIFY(m_form->FileSave());

    QProcess build;
    build.start(QStringLiteral(QUILLORY_CLI), {project, QStringLiteral("--winhelp"), root});
    // A timeout of -1 waits for the build tool however long it runs.
    QVERIFY(build.waitForFinished(-1));
    QCOMPARE(build.exitCode(), 0);
    QFile hpj(root + QStringLiteral("/guide.hpj"));
    QVERIFY(hpj.open(QIODevice::ReadOnly));
    // The project file is compared as raw bytes with CRLF line ends, so paths use the local
    // file-name encoding.
    const QByteArray folder = QFile::encodeName(root);
    QCOMPARE(hpj.readAll(),
             "[OPTIONS]\r\nCOMPRESS=24\r\nERRORLOG=" + folder +
                 "/guide.txt\r\nREPORT=Yes\r\nTITLE=Quillory Guide\r\nCNT=guide.cnt\r\n"
                 "HLP=guide.hlp\r\nBMROOT=" +
                 folder + "/\r\nBMROOT=" + folder +
                 "/art\r\nBMROOT=/shared/icons\r\n\r\n[MAP]\r\n\r\n[FILES]\r\n" + folder +
                 "/guide.rtf\r\n\r\n[WINDOWS]\r\n"
                 "main=\"Quillory Guide\",,0,(r16777215),(r16777215),0\r\n"
                 "proc4=\"\",(512,128,400,640),18436,(r14876671),(r16777215),1\r\n"
                 "\r\n[CONFIG]\r\nBrowseButtons()\r\n\r\n[EXCLUDE]\r\nDraft\r\n");
}

void TestProjectCommands::cancelChangesNothing()
{
    TProjectDocument& doc = m_form->Doc;
    // Assigned directly, so the document stays unmodified and the window dialog has a definition
    // to show.
    doc.WindowDefs = {"main=\"Guide\",,0,(r1),(r2),0"};
    const QByteArray before = serializeProject(doc);
    onModal<TProjectBox>(this, [](TProjectBox& box) {
        box.title->setText(QStringLiteral("x"));
        box.contents->setEditText(QStringLiteral("x"));
        box.error->click();
        box.showhelp->click();
        box.copyright->setText(QStringLiteral("x"));
        box.citation->setText(QStringLiteral("x"));
        box.helpfile->setText(QStringLiteral("x"));
        box.cntfile->setText(QStringLiteral("x"));
        box.templ->setText(QStringLiteral("x"));
        box.cMemo->setPlainText(QStringLiteral("x"));
        box.include->setEditText(QStringLiteral("x"));
        box.exclude->setEditText(QStringLiteral("x"));
        box.compress->click();
        box.CancelBtn->click();
    });
    m_form->ProjectOptionsBtn->trigger();
    onModal<TWindowBox>(this, [](TWindowBox& box) {
        box.wCaption->setText(QStringLiteral("x"));
        box.AddBtn->click();
        box.CancelBtn->click();
    });
    m_form->ProjectWindowsItem->trigger();
    QVERIFY(!doc.isModified());
    QCOMPARE(serializeProject(doc), before);
}

QTEST_MAIN(TestProjectCommands)
#include "tst_projectcmds.moc"
