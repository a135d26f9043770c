#include "mainwindow/main.h"
#include "platform/process.h"
#include "scriptedprompter.h"
#include "standins.h"
#include "winhelp/ui/errorlog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestWinHelpCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void compileRunsTheCompiler();
    void compileStartConditions();
    void showHelpFileBeeps();
    void hintLastsUntilTheNextCommand();
    void importOpensTheNewProject();

private:
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMainForm> m_form;
    QByteArray m_oldTmp;
};

void TestWinHelpCommands::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_dir = std::make_unique<QTemporaryDir>();
    // The build's temporary files go to a folder of the test's own.
    QDir(m_dir->path()).mkdir(QStringLiteral("temp"));
    m_oldTmp = qgetenv("TMP");
    qputenv("TMP", QFile::encodeName(m_dir->filePath(QStringLiteral("temp"))));
    m_form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    m_form->show();
}

void TestWinHelpCommands::cleanup()
{
    m_form.reset();
    qputenv("TMP", m_oldTmp);
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

void TestWinHelpCommands::compileRunsTheCompiler()
{
    const QString compiler = writeStandInHelpCompiler(m_dir->path());
    if (compiler.isEmpty())
        QSKIP("the stand-in compiler is a shell script");
    QDir dir(m_dir->path());
    QVERIFY(QFile::copy(QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"),
                        dir.filePath(QStringLiteral("guide.qlp"))));
    m_form->FormShow({dir.filePath(QStringLiteral("guide.qlp"))});
    m_form->Prefs.CompilerPath = compiler;
    m_form->Doc.HelpFile = ShortText();
    m_form->Doc.ShowHelp = false;
    m_form->CompileAct->trigger();

    const QStringList log = m_form->ErrorBox->lines();
    QCOMPARE(log.value(0), QStringLiteral("guide.qlp"));
    const qsizetype hyphens = log.indexOf(QString(55, QLatin1Char('-')));
    QVERIFY(hyphens > 0);
    QVERIFY(log.value(hyphens + 1).startsWith(QStringLiteral("Compiling qlry")));
    QCOMPARE(log.value(hyphens + 2), QDir::cleanPath(m_dir->path())); // run in the project's folder
    QCOMPARE(log.value(hyphens + 3), QStringLiteral("Topics: 11"));
    // The help file was made; the temporary files are gone; the default help
    // file name stays in the project.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("guide.hlp"))));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("temp"))).entryList(QDir::Files), QStringList());
    QCOMPARE(dir.entryList({QStringLiteral("*.hpj")}, QDir::Files), QStringList());
    QCOMPARE(m_form->Doc.HelpFile.bytes(), QByteArray(".\\guide.hlp"));
    QVERIFY(!m_form->ErrorBox->isVisible() || m_form->Doc.ShowErrorLog);
    QVERIFY(m_form->statusBar()->currentMessage().isEmpty());
}

void TestWinHelpCommands::compileStartConditions()
{
    // A project never saved is offered Save As first; cancelled, nothing is built.
    m_form->FormShow({});
    m_form->Doc.Topics.Get(0)->Text = "{\\rtf1 x}\r\n";
    m_form->ShowTopic(0);
    m_prompter->answerSaveFile(std::nullopt);
    m_form->Compile();
    QCOMPARE(m_prompter->asked(), QStringList{QStringLiteral("save: Save Project As...")});
    QCOMPARE(m_form->ErrorBox->lines(), QStringList{QStringLiteral("No message")});
    QCOMPARE(QDir::current().entryList({QStringLiteral("*.hpj")}, QDir::Files), QStringList());

    // Saved, but without a compiler: the preferences open; still none, nothing happens.
    m_form->Doc.SetFileName(m_dir->filePath(QStringLiteral("p.qlp")));
    m_form->Prefs.CompilerPath = m_dir->filePath(QStringLiteral("nothing/HCRTF.EXE"));
    bool asked = false;
    QTimer::singleShot(0, this, [&asked] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            asked = true;
            QMetaObject::invokeMethod(box, "reject");
        }
    });
    m_form->Compile();
    QVERIFY(asked);
    QCOMPARE(m_form->ErrorBox->lines(), QStringList{QStringLiteral("No message")});
    // The status bar says why (F9 from the keyboard).
    QCOMPARE(m_form->StatusPanel[2]->text(),
             QStringLiteral("Not compiled: no help compiler is set in the preferences"));

    // A compiler of another name is not run.
    const QString other = m_dir->filePath(QStringLiteral("hc31.exe"));
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    m_form->Prefs.CompilerPath = other;
    m_form->CompileAct->trigger();
    QCOMPARE(m_form->ErrorBox->lines(), QStringList{QStringLiteral("No message")});
    QCOMPARE(m_form->StatusPanel[2]->text(),
             QStringLiteral("Not compiled: the help compiler must be HCRTF.EXE, not hc31.exe"));
}

void TestWinHelpCommands::showHelpFileBeeps()
{
    m_form->FormShow({});
    m_prompter->expectBeep();
    m_form->ShowHelpAct->trigger(); // never saved
    QVERIFY(m_prompter->allAnswered());
    QCOMPARE(m_form->StatusPanel[2]->text(),
             QStringLiteral("No help file to show: save and compile the project first"));
    // Saved, but not compiled yet.
    m_form->Doc.SetFileName(m_dir->filePath(QStringLiteral("p.qlp")));
    m_form->Doc.HelpFile = "p.hlp";
    m_prompter->expectBeep();
    m_form->ShowHelpAct->trigger();
    QVERIFY(m_form->StatusPanel[2]->text().startsWith(QStringLiteral("No help file to show: ")));
}

// A command's hint in the status bar (the reason a silent F9 gives) stays
// until the next command starts; a command that gives a hint shows its own.
void TestWinHelpCommands::hintLastsUntilTheNextCommand()
{
    m_form->FormShow({});
    m_form->Doc.SetFileName(m_dir->filePath(QStringLiteral("p.qlp")));
    m_form->Doc.HelpFile = "p.hlp";
    const QString other = m_dir->filePath(QStringLiteral("hc31.exe"));
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    m_form->Prefs.CompilerPath = other;
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    const QString notCompiled =
        QStringLiteral("Not compiled: the help compiler must be HCRTF.EXE, not hc31.exe");

    QTest::keyClick(m_form.get(), Qt::Key_F9);
    QCOMPARE(m_form->StatusPanel[2]->text(), notCompiled);
    QTest::keyClick(m_form.get(), Qt::Key_F9); // the same command again: its hint again
    QCOMPARE(m_form->StatusPanel[2]->text(), notCompiled);
    QTest::keyClick(m_form.get(), Qt::Key_F12); // the error log: no hint of its own
    QVERIFY(m_form->ErrorBox->isVisible());
    QCOMPARE(m_form->StatusPanel[2]->text(), QString());

    QTest::keyClick(m_form.get(), Qt::Key_F9);
    QCOMPARE(m_form->StatusPanel[2]->text(), notCompiled);
    m_prompter->expectBeep();
    QTest::keyClick(m_form.get(), Qt::Key_F9, Qt::ControlModifier); // another hint replaces it
    QVERIFY(m_form->StatusPanel[2]->text().startsWith(QStringLiteral("No help file to show: ")));
    m_form->SortTitleAct->trigger(); // from the menu or a toolbar alike
    QCOMPARE(m_form->StatusPanel[2]->text(), QString());
}

// File menu import: asks to save the changed project, reads the chosen help
// project into a new unsaved project, its log in the error log window.
void TestWinHelpCommands::importOpensTheNewProject()
{
    QDir dir(m_dir->path());
    QFile hpj(dir.filePath(QStringLiteral("h.hpj")));
    QVERIFY(hpj.open(QIODevice::WriteOnly));
    hpj.write("[OPTIONS]\r\nTITLE=Imported\r\nLCID=0x409\r\n[FILES]\r\nh.rtf\r\n");
    hpj.close();
    QFile rtf(dir.filePath(QStringLiteral("h.rtf")));
    QVERIFY(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1#{\\footnote intro}${\\footnote Intro}Hello\\par\\page"
              "#{\\footnote more}${\\footnote More}Again\\par}");
    rtf.close();
    m_form->FormShow({});
    m_form->Doc.SetModified(true);
    QAction* import = m_form->findChild<QAction*>(QStringLiteral("ImportRtfAct"));
    QVERIFY(import && import->isVisible() && import->isEnabled());
    QCOMPARE(import->text(), QStringLiteral("Import WinHelp Project..."));
    m_prompter->answerMessage(Prompter::No).answerOpenFile(hpj.fileName());
    import->trigger();
    QCOMPARE(m_form->Doc.Topics.Count(), 2);
    QCOMPARE(m_form->Doc.Topics.Get(1)->Title.bytes(), QByteArray("More"));
    QCOMPARE(m_form->Doc.HelpTitle.bytes(), QByteArray("Imported"));
    QCOMPARE(m_form->Doc.FileName, TProjectDocument::Untitled);
    QVERIFY(m_form->Doc.isModified());
    QVERIFY(m_form->ErrorBox->isVisible());
    QVERIFY(m_form->ErrorBox->lines().contains(
        QStringLiteral("    Not imported: [OPTIONS] LCID=0x409")));
}

QTEST_MAIN(TestWinHelpCommands)
#include "tst_winhelpcmds.moc"
