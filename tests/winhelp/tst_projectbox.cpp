/*
 * Qt Test cases drive the project settings dialog TProjectBox through its widgets, with a
 * ScriptedPrompter answering every file, folder and message dialog. Each test fills m_project,
 * builds a fresh box that loads it, works the controls, and then stores the box back into a
 * TProjectData to check what the project would keep. Answers must be queued on the prompter before
 * the click that asks for them. Cleanup fails any test that leaves an answer unused.
 */
#include "document/project.h"
#include "scriptedprompter.h"
#include "winhelp/ui/project.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestProjectBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void typingStopsAtTheLimit_data();
    void typingStopsAtTheLimit();
    void buildTagsListedOnce();
    void loadAndStoreEveryField();
    void defaultHelpFileName_data();
    void defaultHelpFileName();
    void contentsFileReference_data();
    void contentsFileReference();
    void templateBrowse();
    void bitmapFolders();
    void rtfFiles();

private:
    // Replaces any earlier box, so each call starts from what m_project holds at that moment; set
    // project fields before calling. The file name decides whether the project counts as saved,
    // which changes the default help file name and the folder that browse dialogs open in.
    TProjectBox& box(const QString& fileName = TProjectDocument::Untitled);
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TProjectBox> m_box;
    // Reset to defaults in init; box() loads from it and tests store back into it.
    TProjectData m_project;
};

void TestProjectBox::init()
{
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_project = TProjectData();
}

void TestProjectBox::cleanup()
{
    // Destroying the box before the check keeps it from outliving the prompter it was built with,
    // which init replaces for the next test.
    m_box.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

TProjectBox& TestProjectBox::box(const QString& fileName)
{
    m_box = std::make_unique<TProjectBox>(*m_prompter, fileName);
    m_box->load(m_project);
    m_box->show();
    return *m_box;
}

void TestProjectBox::typingStopsAtTheLimit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("limit");
    // The typing limits differ, but store keeps up to 255 characters for all three fields, as the
    // end of the test shows.
    QTest::newRow("title") << QStringLiteral("title") << 50;
    QTest::newRow("copyright") << QStringLiteral("copyright") << 255;
    QTest::newRow("citation") << QStringLiteral("citation") << 255;
}

void TestProjectBox::typingStopsAtTheLimit()
{
    QFETCH(QString, field);
    QFETCH(int, limit);
    TProjectBox& b = box();
    QLineEdit* edit = field == QLatin1String("title")       ? b.title
                      : field == QLatin1String("copyright") ? b.copyright
                                                            : b.citation;
    // Starting one below the limit with the cursor at the end lets a single typed key reach the
    // limit exactly.
    edit->setText(QString(limit - 1, QLatin1Char('a')));
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_B);
    QCOMPARE(edit->text().size(), limit);
    QTest::keyClick(edit, Qt::Key_C); // refused at the limit
    QCOMPARE(edit->text().size(), limit);
    QVERIFY(edit->text().endsWith(QLatin1Char('b')));
    QTest::keyClick(edit, Qt::Key_Backspace); // control keys pass
    QCOMPARE(edit->text().size(), limit - 1);
    // Pasted text is not held back, but the project keeps 255 characters.
    edit->setText(QString(300, QLatin1Char('x')));
    // The 300 characters are cut to the first 255 on store, even for the title, whose typing limit
    // is 50.
    b.store(m_project);
    const ShortText& stored = field == QLatin1String("title")       ? m_project.HelpTitle
                              : field == QLatin1String("copyright") ? m_project.Copyright
                                                                    : m_project.Citation;
    QCOMPARE(stored.bytes(), QByteArray(255, 'x'));
}

void TestProjectBox::buildTagsListedOnce()
{
    // The empty tag is skipped and spellings that differ only in case count once, so these six
    // tags list as just Draft and Final.
    for (const char* tag : {"Draft", "", "draft", "Final", "DRAFT", "final"}) {
        auto t = std::make_unique<TTopic>();
        t->BuildTag = tag;
        m_project.Topics.Add(std::move(t));
    }
    m_project.ExcludeTag = "Final";
    TProjectBox& b = box();
    for (QComboBox* list : {b.include, b.exclude}) {
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("Draft"));
        QCOMPARE(list->itemText(1), QStringLiteral("Final"));
    }
    // IncludeTag is empty, so nothing is selected in the include list, while ExcludeTag matches
    // its entry.
    QCOMPARE(b.include->currentText(), QString());
    QCOMPARE(b.exclude->currentText(), QStringLiteral("Final"));
}

void TestProjectBox::loadAndStoreEveryField()
{
    // The contents list offers the topics' context strings, and DefaultTopic picks the one shown.
    for (const char* context : {"qlry10", "intro"}) {
        auto t = std::make_unique<TTopic>();
        t->ContextString = context;
        m_project.Topics.Add(std::move(t));
    }
    m_project.HelpTitle = "Guide";
    m_project.DefaultTopic = "intro";
    m_project.Copyright = "(c) us";
    m_project.Citation = "cite";
    m_project.HelpFile = "out\\guide.hlp";
    m_project.ContentsFile = "guide.cnt";
    m_project.IncludeTag = "Web";
    m_project.ExcludeTag = "Draft";
    m_project.TopicTemplate = "/t/new.rtf";
    m_project.ShowErrorLog = false;
    m_project.ShowHelp = true;
    m_project.Compress = false;
    // Each macro becomes one line of cMemo, joined by newlines.
    m_project.ConfigMacros = {"BrowseButtons()", "CreateButton(\"b\",\"&B\",\"Back()\")"};
    m_project.BitmapRoots = {"/a", "/b"};
    m_project.RtfFiles = {"/x.rtf"};
    TProjectBox& b = box(QStringLiteral("/p/guide.qlp"));
    QCOMPARE(b.contents->count(), 2);
    QCOMPARE(b.contents->currentText(), QStringLiteral("intro"));
    QCOMPARE(b.cMemo->toPlainText(),
             QStringLiteral("BrowseButtons()\nCreateButton(\"b\",\"&B\",\"Back()\")"));
    // The last entry of each list is selected.
    QCOMPARE(b.bitbox->currentIndex(), 1);
    QCOMPARE(b.rtfbox->currentIndex(), 0);
    QVERIFY(!b.error->isChecked());
    QVERIFY(b.showhelp->isChecked());
    QVERIFY(!b.compress->isChecked());

    // What is loaded stores back unchanged.
    TProjectData same;
    // Storing into a fresh TProjectData checks that each field round-trips byte for byte.
    b.store(same);
    for (auto field :
         {&TProjectData::HelpTitle, &TProjectData::DefaultTopic, &TProjectData::Copyright,
          &TProjectData::Citation, &TProjectData::HelpFile, &TProjectData::ContentsFile,
          &TProjectData::IncludeTag, &TProjectData::ExcludeTag, &TProjectData::TopicTemplate})
        QCOMPARE((same.*field).bytes(), (m_project.*field).bytes());
    QCOMPARE(same.ConfigMacros, m_project.ConfigMacros);
    QCOMPARE(same.BitmapRoots, m_project.BitmapRoots);
    QCOMPARE(same.RtfFiles, m_project.RtfFiles);
    QCOMPARE(same.ShowErrorLog, false);
    QCOMPARE(same.Compress, false);

    // Empty lines go, and lines of blanks, which the project file could not
    // carry; leading blanks would be lost on reading, so they go too.
    b.cMemo->setPlainText(QStringLiteral("\nA()\n\n   \n  B()\n\t\nC()\n"));
    b.compress->setChecked(true);
    b.store(same);
    // From the text above, the empty lines and the lines of blanks or a tab are dropped, and "
    // B()" loses its leading blanks, leaving three macros.
    QCOMPARE(same.ConfigMacros, (QByteArrayList{"A()", "B()", "C()"}));
    QCOMPARE(same.Compress, true);
}

void TestProjectBox::defaultHelpFileName_data()
{
    // A saved project without a help file shows the project's base name with .hlp, so guide.qlp
    // gives guide.hlp. An untitled project shows nothing.
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QByteArray>("helpFile");
    QTest::addColumn<QString>("shown");
    QTest::newRow("saved, none set")
        << QStringLiteral("/p/guide.qlp") << QByteArray() << QStringLiteral("guide.hlp");
    QTest::newRow("saved, set") << QStringLiteral("/p/guide.qlp") << QByteArray("x.hlp")
                                << QStringLiteral("x.hlp");
    QTest::newRow("untitled") << TProjectDocument::Untitled << QByteArray() << QString();
}

void TestProjectBox::defaultHelpFileName()
{
    QFETCH(QString, projectFile);
    QFETCH(QByteArray, helpFile);
    QFETCH(QString, shown);
    m_project.HelpFile = helpFile;
    TProjectBox& b = box(projectFile);
    QCOMPARE(b.helpfile->text(), shown);
    b.store(m_project);
    // Whatever the field shows is what store writes, so a default name becomes part of the
    // project.
    QCOMPARE(m_project.HelpFile.bytes(), shown.toLatin1());
}

void TestProjectBox::contentsFileReference_data()
{
    // Folders under the test's own: "proj" holds the project, "help" the
    // help file when its name has a folder.
    QTest::addColumn<QString>("helpFile"); // "@" stands for the test folder
    QTest::addColumn<QString>("chosenIn");
    // bare expects the box to keep only the file name. Otherwise it keeps the full chosen path.
    QTest::addColumn<bool>("bare");
    QTest::newRow("help file's folder")
        << QStringLiteral("@/help\\guide.hlp") << QStringLiteral("help") << true;
    // The help file lies in root/help, but the contents file is chosen in root/proj, so the full
    // path is kept.
    QTest::newRow("not the help file's folder")
        << QStringLiteral("@/help\\guide.hlp") << QStringLiteral("proj") << false;
    // A dot-relative help file name is resolved against the project folder, root/proj.
    QTest::newRow("dot: the project folder")
        << QStringLiteral(".\\guide.hlp") << QStringLiteral("proj") << true;
    // Here the help file resolves to root/proj/help, not root/help, so a file chosen in root/help
    // keeps its full path.
    QTest::newRow("dot: not the help folder")
        << QStringLiteral(".\\help\\guide.hlp") << QStringLiteral("help") << false;
    // A help file name with no folder also sits in the project folder.
    QTest::newRow("no folder: the project folder")
        << QStringLiteral("guide.hlp") << QStringLiteral("proj") << true;
}

void TestProjectBox::contentsFileReference()
{
    QFETCH(QString, helpFile);
    QFETCH(QString, chosenIn);
    QFETCH(bool, bare);
    QTemporaryDir dir;
    // cleanPath normalises the temporary path so it compares equal with the dialog's initial
    // folder and the stored reference.
    const QString root = QDir::cleanPath(dir.path());
    TProjectBox& b = box(root + QStringLiteral("/proj/guide.qlp"));
    // The "@" marker is swapped for the real root. The backslashes stay in place, so the box must
    // treat them as separators.
    b.helpfile->setText(QString(helpFile).replace(QLatin1Char('@'), root));
    const QString chosen = root + QLatin1Char('/') + chosenIn + QStringLiteral("/guide.cnt");
    // The answer is queued before the click that opens the dialog.
    m_prompter->answerOpenFile(chosen);
    b.BitBtn1->click();
    QCOMPARE(m_prompter->lastFileDialog().title, QStringLiteral("Find Contents File"));
    QCOMPARE(m_prompter->lastFileDialog().filter, QStringLiteral("Contents Files (*.cnt)|*.cnt"));
    // The dialog starts in the project folder, root/proj, whatever folder the help file has.
    QCOMPARE(m_prompter->lastFileDialog().initialDir, root + QStringLiteral("/proj"));
    QCOMPARE(b.cntfile->text(), bare ? QStringLiteral("guide.cnt") : chosen);

    // A cancelled dialog changes nothing.
    m_prompter->answerOpenFile(std::nullopt);
    b.BitBtn1->click();
    QCOMPARE(b.cntfile->text(), bare ? QStringLiteral("guide.cnt") : chosen);
}

void TestProjectBox::templateBrowse()
{
    TProjectBox& b = box();
    m_prompter->answerOpenFile(QStringLiteral("/t/new.rtf"));
    // The chosen path is kept whole in the template field.
    b.BitBtn2->click();
    QCOMPARE(m_prompter->lastFileDialog().title, QStringLiteral("Select RTF file"));
    QCOMPARE(m_prompter->lastFileDialog().initialDir, QString()); // never saved
    QCOMPARE(b.templ->text(), QStringLiteral("/t/new.rtf"));
}

void TestProjectBox::bitmapFolders()
{
    m_project.BitmapRoots = {"/img/a", "/img/b"};
    TProjectBox& b = box(QStringLiteral("/p/guide.qlp"));
    QComboBox* list = b.bitbox;
    // A duplicate in another case is not added; the last entry is selected.
    list->setCurrentIndex(0);
    // The folder match ignores case, so /IMG/A counts as /img/a and is not added. The click still
    // moves the selection from 0 to the last entry.
    m_prompter->answerFolder(QStringLiteral("/IMG/A"));
    b.AddBit->click();
    QCOMPARE(m_prompter->asked().last(), QStringLiteral("folder: Select Directory:"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentIndex(), 1);
    // Eight more folders bring the list to its cap of ten.
    for (int i = 2; i < 10; ++i)
        m_prompter->answerFolder(QStringLiteral("/img/%1").arg(i));
    for (int i = 2; i < 10; ++i)
        b.AddBit->click();
    QCOMPARE(list->count(), 10);
    QCOMPARE(list->currentIndex(), 9);
    b.AddBit->click(); // the eleventh is not asked for
    QCOMPARE(list->count(), 10);

    // Edit replaces the selected entry unless the new folder is listed.
    list->setCurrentIndex(3);
    // /img/B matches /img/b at index 1 when case is ignored, so entry 3 keeps /img/3.
    m_prompter->answerFolder(QStringLiteral("/img/B"));
    b.EditBit->click();
    QCOMPARE(list->itemText(3), QStringLiteral("/img/3"));
    m_prompter->answerFolder(QStringLiteral("/other"));
    b.EditBit->click();
    QCOMPARE(list->itemText(3), QStringLiteral("/other"));
    QCOMPARE(list->currentIndex(), 3);

    // Delete selects the entry now at the same place, or the new last one.
    b.DelBit->click();
    // Deleting /other at index 3 moves /img/4 up into index 3, which stays selected.
    QCOMPARE(list->count(), 9);
    QCOMPARE(list->currentIndex(), 3);
    QCOMPARE(list->currentText(), QStringLiteral("/img/4"));
    list->setCurrentIndex(8);
    // Deleting the last entry, at index 8, selects the new last one at 7.
    b.DelBit->click();
    QCOMPARE(list->currentIndex(), 7);
    while (list->count())
        b.DelBit->click();
    QCOMPARE(list->currentIndex(), -1);
    b.DelBit->click(); // nothing selected: nothing happens
    b.EditBit->click();
    // Deleting down to nothing stores an empty BitmapRoots.
    b.store(m_project);
    QVERIFY(m_project.BitmapRoots.isEmpty());
}

void TestProjectBox::rtfFiles()
{
    TProjectBox& b = box(QStringLiteral("/p/guide.qlp"));
    // The three queued answers serve the three add clicks in order. The second repeats the first
    // in another case and is dropped, leaving two entries.
    m_prompter->answerOpenFile(QStringLiteral("/r/one.rtf"))
        .answerOpenFile(QStringLiteral("/R/ONE.RTF"))
        .answerOpenFile(QStringLiteral("/r/two.rtf"));
    for (int i = 0; i < 3; ++i)
        b.addrtf->click();
    // Add dialogs open in the saved project's folder, /p.
    QCOMPARE(m_prompter->lastFileDialog().initialDir, QStringLiteral("/p"));
    QCOMPARE(b.rtfbox->count(), 2);
    QCOMPARE(b.rtfbox->currentIndex(), 1);
    b.rtfbox->setCurrentIndex(0);
    m_prompter->answerOpenFile(QStringLiteral("/r/three.rtf"));
    b.editrtf->click();
    // Edit opens the dialog on the selected entry, then replaces that entry in place with
    // three.rtf.
    QCOMPARE(m_prompter->lastFileDialog().initialName, QStringLiteral("/r/one.rtf"));
    QCOMPARE(b.rtfbox->currentIndex(), 0);
    // Deleting the replaced entry leaves only two.rtf to store.
    b.delrtff->click();
    b.store(m_project);
    QCOMPARE(m_project.RtfFiles, QByteArrayList{"/r/two.rtf"});
}

QTEST_MAIN(TestProjectBox)
#include "tst_projectbox.moc"
