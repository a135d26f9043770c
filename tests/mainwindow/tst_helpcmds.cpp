// F1 and Help > Help Topics: the page of the window in front, asked of the
// desktop through the main window's seam.

#include "editing/ui/srichedit.h"
#include "mainwindow/main.h"
#include "mainwindow/topicgrid.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Each test runs on a fresh, shown form whose help folder is a temporary one and whose desktop
// opener only records requests, so the page chosen for a key press can be compared by its path.
class TestHelpCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void f1OpensThePageOfTheWidgetInFront_data();
    void f1OpensThePageOfTheWidgetInFront();
    void f1InTheFootnoteDialog();
    void helpTopicsOpensTheContents();
    void missingHelpIsReported();

private:
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMainForm> m_form;
    // Each entry is the program followed by its arguments; for help pages the tests expect an
    // empty program and the page's full path as the only argument.
    QList<QStringList> m_opened; // what the desktop was asked to open
};

void TestHelpCommands::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_dir = std::make_unique<QTemporaryDir>();
    // A program folder with the help pages beside it, as the build makes them.
    QDir(m_dir->path()).mkpath(QStringLiteral("help"));
    // The pages stay empty: these tests only compare which path is requested, not what a page
    // holds.
    for (const char* page :
         {"help1.html", "help10.html", "help100.html", "help120.html", "help130.html"}) {
        QFile f(m_dir->filePath(QStringLiteral("help/") + QLatin1String(page)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m_opened.clear();
    m_form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    // The form builds page paths under this folder, so expected paths are m_dir/help/<page>;
    // missingHelpIsReported later moves it to a folder that does not exist.
    m_form->HelpProgramFolder = m_dir->path();
    // Returning true reports that the desktop opened the page, so each F1 here is expected to add
    // exactly one entry.
    m_form->ShellOpen = [this](const QString& program, const QStringList& args) {
        m_opened << (QStringList{program} + args);
        return true;
    };
    m_form->show();
    m_form->FormShow({});
    // Key clicks are sent only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestHelpCommands::cleanup()
{
    // The form goes first; then any scripted answer that was queued but never asked for fails the
    // test.
    m_form.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

void TestHelpCommands::f1OpensThePageOfTheWidgetInFront_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("page");
    // The empty name stands for the main window itself; each row pairs a focus target with the
    // page the form should open for it.
    QTest::newRow("main window") << ""
                                 << "help10.html";
    QTest::newRow("editor") << "editor"
                            << "help120.html";
    QTest::newRow("topic grid") << "grid"
                                << "help130.html";
}

void TestHelpCommands::f1OpensThePageOfTheWidgetInFront()
{
    QFETCH(QString, widget);
    QFETCH(QString, page);
    // Maps the row's name onto the widget that takes focus and receives F1.
    QWidget* target = widget == "editor" ? static_cast<QWidget*>(m_form->RichEdit1)
                      : widget == "grid" ? static_cast<QWidget*>(m_form->grid)
                                         : m_form.get();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_F1);
    QCOMPARE(m_opened.size(), 1);
    // The empty first element is the program: the page is handed to the desktop as the sole
    // argument.
    QCOMPARE(m_opened[0], (QStringList{QString(), m_dir->filePath("help/" + page)}));
}

void TestHelpCommands::f1InTheFootnoteDialog()
{
    bool seen = false;
    // A zero-delay timer fires inside the dialog's own event loop, after FootnoteDialog has opened
    // it modally and before it returns.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // A control inside the dialog: its number is the dialog's.
        QWidget* field = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(field, Qt::Key_F1);
        seen = true;
        // Rejecting closes the dialog, which lets FootnoteDialog return to the test.
        box->reject();
    });
    m_form->FootnoteDialog(0);
    // Confirms the timer ran while the dialog was open, so the F1 checked below came from inside
    // it.
    QVERIFY(seen);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened[0], (QStringList{QString(), m_dir->filePath("help/help100.html")}));
}

void TestHelpCommands::helpTopicsOpensTheContents()
{
    QVERIFY(m_form->HelpTopicsAct->isEnabled());
    m_form->HelpTopicsAct->trigger();
    // Help Topics opens the contents page, help1.html, rather than a page tied to the window in
    // front.
    QCOMPARE(m_opened, (QList<QStringList>{{QString(), m_dir->filePath("help/help1.html")}}));
}

void TestHelpCommands::missingHelpIsReported()
{
    // No help pages exist there, so F1 should report the problem instead of opening anything.
    m_form->HelpProgramFolder = m_dir->filePath(QStringLiteral("nowhere"));
    // The OK answers the message that reports the missing help; cleanup fails if that message is
    // never shown.
    m_prompter->answerMessage(Prompter::Ok);
    QTest::keyClick(m_form.get(), Qt::Key_F1);
    QVERIFY(m_opened.isEmpty());
    // asked() records each question in order; the last must be the report, and its text is printed
    // when the check fails.
    QVERIFY2(m_prompter->asked().last().contains(QLatin1String("The help is not installed")),
             qPrintable(m_prompter->asked().last()));
}

QTEST_MAIN(TestHelpCommands)
#include "tst_helpcmds.moc"
