// The link, image and button dialogs, driven like a user: what each choice
// writes into the topic.
#include "document/markup.h"
#include "document/project.h"
#include "editing/ui/imageb.h"
#include "editing/ui/linkdlg.h"
#include "scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace
{

// Picks a list item with the arrow keys, as a user with the keyboard does.
void choose(QComboBox* box, int index)
{
    // The box takes focus first so the key clicks reach it, and Home resets it to item 0, so the
    // number of Down presses always equals the target index whatever was selected before. For
    // example, index 2 is Home, then Down twice. If the list has fewer items, Down stops at the
    // last one and the comparison fails.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), index);
}

// Types the memo's lines, each ended by Enter but the last.
void typeLines(QPlainTextEdit* memo, const QStringList& lines)
{
    // The lines are joined by Return, so no empty line is left at the end. For example, {"Back()",
    // "Search()"} types "Back()", Return, "Search()". An empty list types nothing, and the memo
    // stays empty.
    memo->setFocus();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines[i]);
    }
}

// The OK button is clicked with the mouse, so the dialog closes through its own accept path, as it
// does for a user; the callers then check that the result is Accepted.
void clickOk(QDialogButtonBox* buttons)
{
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Two topics with numbers 10 and 120, added in that order. Row 1 of a topic list therefore means
// 120, as in the marker "[href=120]".
TTopicList twoTopics()
{
    TTopicList topics;
    for (const auto& [number, title] : {std::pair{10, "Welcome"}, {120, "Printing a report"}}) {
        auto t = std::make_unique<TTopic>();
        t->SetNumber(number);
        t->Title = title;
        topics.Add(std::move(t));
    }
    return topics;
}

} // namespace

class TestMarkupDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linkChoices_data();
    void linkChoices();
    void linkBoxOnOpen();
    void linkVisibility_data();
    void linkVisibility();
    void linkBrowse();
    void imageMarkup_data();
    void imageMarkup();
    void imageBrowseAddsFolderOnce();
    void buttonMarkup_data();
    void buttonMarkup();
};

// "appear", "location" and "topicRow" are list indexes chosen with choose(). "marker" is the
// expected linkMarker text, and an empty marker means box.link() must give no link. "popupLink" is
// the expected popup flag of the link.
void TestMarkupDialogs::linkChoices_data()
{
    QTest::addColumn<int>("appear");
    QTest::addColumn<int>("location");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<int>("topicRow");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("macros");
    QTest::addColumn<bool>("topics"); // the project has topics
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("popupLink");

    const QStringList none;
    // Topic location, topic row 1: the marker holds the second topic's number, 120, and no prefix
    // for appearance index 0.
    QTest::newRow("topic, default") << 0 << 0 << false << 1 << ""
                                    << ""
                                    << "" << none << true << "[href=120]" << false;
    // A checked pop-up adds "*" before the topic number, and the window adds ">proc4" after it.
    QTest::newRow("topic, underline only, window, popup")
        << 1 << 0 << true << 1 << ""
        << ""
        << "proc4" << none << true << "[href=*120>proc4]" << true;
    // Appearance index 2 puts "%" before the name. The rows that use index 0 have no prefix.
    QTest::newRow("anchor, no colour") << 2 << 1 << false << 0 << "step2"
                                       << ""
                                       << "" << none << true << "[link=%step2]" << false;
    // For the other-file location, the name and the file are joined by "@".
    QTest::newRow("another help file")
        << 0 << 2 << false << 0 << "setup"
        << "C:\\docs\\other.hlp"
        << "" << none << true << "[link=setup@C:\\docs\\other.hlp]" << false;
    // The window is written as typed; only letters and digits are valid there.
    QTest::newRow("window as typed") << 0 << 1 << true << 0 << "intro"
                                     << ""
                                     << "my win" << none << true << "[link=intro>my win]" << true;
    // A macro call is a jump without a window, whatever the other controls say.
    QTest::newRow("macros") << 0 << 3 << true << 0 << ""
                            << ""
                            << "main" << QStringList{"Back()", "Search()"} << true
                            << "[link=!Back();Search();]" << false;
    // The macro location with nothing typed in the memo gives no link at all.
    QTest::newRow("macro memo empty") << 0 << 3 << false << 0 << ""
                                      << ""
                                      << "" << none << true << "" << false;
    // With no topics the topic list is empty, so linkChoices skips choosing a row and the dialog
    // gives no link.
    QTest::newRow("no topics") << 0 << 0 << false << 0 << ""
                               << ""
                               << "" << none << false << "" << false;
}

void TestMarkupDialogs::linkChoices()
{
    QFETCH(int, appear);
    QFETCH(int, location);
    QFETCH(bool, popup);
    QFETCH(int, topicRow);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, window);
    QFETCH(QStringList, macros);
    QFETCH(bool, topics);
    QFETCH(QString, marker);
    QFETCH(bool, popupLink);

    // The prompter is passed to the box; this test asks it for no file dialog.
    ScriptedPrompter prompter;
    TLinkBox box(prompter);
    // The second argument chooses the topic that starts selected, as linkBoxOnOpen shows with 1.
    // choose() overrides it below when the topic list is shown.
    box.load(topics ? twoTopics() : TTopicList(), 0, {"main", "proc4"});
    box.show();
    choose(box.appear, appear);
    // Pop-up and window first: a location that has no use for them drops them.
    if (popup) {
        // Space toggles the focused check box, as a keyboard user does.
        box.pop->setFocus();
        QTest::keyClick(box.pop, Qt::Key_Space);
    }
    // The window box is edited through its line edit, so the text need not be one of the listed
    // names, for example "my win".
    QTest::keyClicks(box.awindow->lineEdit(), window);
    choose(box.loc, location);
    // Only shown controls are filled, so the typed values depend on the chosen location. The count
    // check keeps choose() from failing on an empty topic list.
    if (box.atopic->isVisible() && box.atopic->count() > 0)
        choose(box.atopic, topicRow);
    if (box.topicedit->isVisible())
        QTest::keyClicks(box.topicedit, name);
    if (box.filename->isVisible())
        QTest::keyClicks(box.filename, file);
    if (box.medit->isVisible())
        typeLines(box.medit, macros);
    clickOk(box.Buttons);
    QCOMPARE(box.result(), int(QDialog::Accepted));

    // box.link() holds a value exactly when the row expects a marker.
    const std::optional<markup::Link> link = box.link();
    QCOMPARE(link.has_value(), !marker.isEmpty());
    if (link) {
        QCOMPARE(markup::linkMarker(*link), marker);
        QCOMPARE(link->popup, popupLink);
        // topicLink is expected only for location 0.
        QCOMPARE(link->topicLink, location == 0);
    }
}

void TestMarkupDialogs::linkBoxOnOpen()
{
    ScriptedPrompter prompter;
    TLinkBox box(prompter);
    // Index 1 preselects the second topic, "120: Printing a report".
    box.load(twoTopics(), 1, {"main", "proc4"});
    box.show();
    QCOMPARE(box.windowTitle(), QStringLiteral("Special Link"));
    QCOMPARE(box.appear->currentIndex(), 0);
    QCOMPARE(box.loc->currentIndex(), 0);
    QVERIFY(!box.pop->isChecked());
    // The topics in list order as "ID: Title", the grid's topic chosen.
    QCOMPARE(box.atopic->count(), 2);
    QCOMPARE(box.atopic->itemText(0), QStringLiteral("10: Welcome"));
    QCOMPARE(box.atopic->currentText(), QStringLiteral("120: Printing a report"));
    // The window names to choose from; no window unless one is chosen.
    QCOMPARE(box.awindow->count(), 2);
    QCOMPARE(box.awindow->itemText(1), QStringLiteral("proc4"));
    // Two window names are listed, but the current text stays empty until one is chosen.
    QCOMPARE(box.awindow->currentText(), QString());
    // Cancel makes nothing.
    QTest::mouseClick(box.Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(box.result(), int(QDialog::Rejected));
}

void TestMarkupDialogs::linkVisibility_data()
{
    QTest::addColumn<int>("location");
    // topic list, name edit, file row, memo, topic label and window, popup enabled
    QTest::addColumn<QList<bool>>("shown");
    // The entries follow the order of "now" in linkVisibility: topic list, name edit, file row,
    // memo, topic label and window, pop-up enabled.
    QTest::newRow("topic") << 0 << QList<bool>{true, false, false, false, true, true};
    QTest::newRow("anchor") << 1 << QList<bool>{false, true, false, false, true, true};
    QTest::newRow("other file") << 2 << QList<bool>{false, true, true, false, true, true};
    QTest::newRow("macro") << 3 << QList<bool>{false, false, false, true, false, false};
}

void TestMarkupDialogs::linkVisibility()
{
    QFETCH(int, location);
    QFETCH(QList<bool>, shown);
    ScriptedPrompter prompter;
    TLinkBox box(prompter);
    box.load(twoTopics(), 0, {});
    box.show();
    choose(box.loc, location);
    // The file-row entry and the label/window entry are true only when all three of their widgets
    // are visible, so one hidden widget makes the whole entry false.
    const QList<bool> now{
        box.atopic->isVisible(),
        box.topicedit->isVisible(),
        box.filename->isVisible() && box.fileLabel->isVisible() && box.BitBtn1->isVisible(),
        box.medit->isVisible(),
        box.topicLabel->isVisible() && box.awindow->isVisible() && box.windowLabel->isVisible(),
        box.pop->isEnabled()};
    QCOMPARE(now, shown);
    // The controls of the other locations are hidden, not merely empty.
    QCOMPARE(box.fileLabel->isVisible(), location == 2);
}

void TestMarkupDialogs::linkBrowse()
{
    ScriptedPrompter prompter;
    // The answers are used in order: the first browse click gets the path, and the second gets no
    // file, as Cancel would.
    prompter.answerOpenFile(QStringLiteral("/docs/other.hlp")).answerOpenFile(std::nullopt);
    TLinkBox box(prompter);
    box.load(twoTopics(), 0, {});
    box.show();
    choose(box.loc, 2);
    QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
    // lastFileDialog() records the request the box made for its latest browse click.
    QCOMPARE(prompter.lastFileDialog().title, QStringLiteral("Find Help File"));
    QCOMPARE(prompter.lastFileDialog().filter, QStringLiteral("Help Files|*.hlp"));
    QVERIFY(prompter.lastFileDialog().mustExist);
    // On the first click the file field is still empty, so no start folder is given.
    QCOMPARE(prompter.lastFileDialog().initialDir, QString());
    QCOMPARE(box.filename->text(), QStringLiteral("/docs/other.hlp"));
    // The second time it starts in the file's folder; Cancel keeps the path.
    QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
    // The expected folder goes through QDir::cleanPath, so it is compared in Qt's normal form.
    QCOMPARE(prompter.lastFileDialog().initialDir, QDir::cleanPath(QStringLiteral("/docs")));
    QCOMPARE(box.filename->text(), QStringLiteral("/docs/other.hlp"));
}

void TestMarkupDialogs::imageMarkup_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("markup");
    // Prefixes as the rows show: "bml" for left, "bmc" for character, "bmr" for right, with "t"
    // added for transparent.
    QTest::newRow("left") << 0 << false << "logo.bmp"
                          << "{bml logo.bmp}";
    QTest::newRow("character, transparent") << 1 << true << "arrow.bmp"
                                            << "{bmct arrow.bmp}";
    QTest::newRow("right") << 2 << false << "pic.shg"
                           << "{bmr pic.shg}";
    // The whole markup is cut at 255 characters, the closing brace first.
    const QString longName = QString(260, QLatin1Char('a'));
    // Worked count: "{bml " is 5 characters, the name is 260 and the brace is 1, 266 in all. Cut
    // to 255, it keeps 5 + 250 letters, and the brace is gone.
    QTest::newRow("cut at 255") << 0 << false << longName
                                << QStringLiteral("{bml ") + QString(250, QLatin1Char('a'));
}

void TestMarkupDialogs::imageMarkup()
{
    QFETCH(int, alignment);
    QFETCH(bool, transparent);
    QFETCH(QString, file);
    QFETCH(QString, markup);
    ScriptedPrompter prompter;
    TImageBox box(prompter);
    // An untitled project with no bitmap folders, so browsing is not part of this test.
    box.load(TProjectDocument::Untitled, {});
    box.show();
    QCOMPARE(box.windowTitle(), QStringLiteral("Image"));
    QVERIFY(box.alignLeft->isChecked());
    // OK only with a file name.
    QVERIFY(!box.okEnabled());
    QTest::keyClicks(box.image, file);
    QVERIFY(box.okEnabled());
    // The array order matches the "alignment" column: 0 left, 1 character, 2 right.
    QRadioButton* const sides[] = {box.alignLeft, box.alignCharacter, box.alignRight};
    QTest::mouseClick(sides[alignment], Qt::LeftButton);
    if (transparent)
        QTest::mouseClick(box.trans, Qt::LeftButton);
    clickOk(box.Buttons);
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QCOMPARE(box.markup(), markup);
    // Whatever the name's length, the markup never passes 255 characters.
    QCOMPARE(box.markup().size(), qMin<qsizetype>(markup.size(), 255));
    // Emptied again, OK is off.
    box.image->selectAll();
    QTest::keyClick(box.image, Qt::Key_Delete);
    QVERIFY(!box.okEnabled());
}

void TestMarkupDialogs::imageBrowseAddsFolderOnce()
{
    const QString sep = QDir::separator();
    const QString project = QDir::toNativeSeparators(QStringLiteral("/work/help/guide.qlp"));
    const QString own = QDir::toNativeSeparators(QStringLiteral("/work/help/logo.bmp"));
    const QString other = QDir::toNativeSeparators(QStringLiteral("/work/art/arrow.bmp"));
    const QString otherUpper = QDir::toNativeSeparators(QStringLiteral("/WORK/ART/arrow.bmp"));
    ScriptedPrompter prompter;
    // Five answers for five browse clicks: one for the project's folder, three for the other
    // folder (the last in upper case), then a cancel.
    prompter.answerOpenFile(own)
        .answerOpenFile(other)
        .answerOpenFile(other)
        .answerOpenFile(otherUpper)
        .answerOpenFile(std::nullopt);
    TImageBox box(prompter);
    // The box starts with one bitmap folder, "C:\pics\", and the project path.
    box.load(project, {"C:\\pics\\"});
    box.show();
    // The window must be active before the later hasFocus() check can pass.
    QVERIFY(QTest::qWaitForWindowActive(&box));

    // The project's own folder adds nothing; the dialog starts there and
    // offers all image kinds first.
    QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
    const Prompter::FileDialog& d = prompter.lastFileDialog();
    QCOMPARE(d.title, QStringLiteral("Find Image"));
    QCOMPARE(d.filter, QStringLiteral("Bitmaps  (*.bmp)|*.bmp|SHG files  (*.shg)|*.shg|"
                                      "MetaFiles  (*.wmf)|*.wmf|All Images|*.bmp;*.shg;*.wmf"));
    QCOMPARE(d.filterIndex, 3);
    QVERIFY(d.mustExist);
    QCOMPARE(d.initialDir, QStringLiteral("/work/help"));
    // The field shows only the file name, not its folder.
    QCOMPARE(box.image->text(), QStringLiteral("logo.bmp"));
    QVERIFY(box.image->hasFocus());
    QVERIFY(!box.bitmapRootsChanged());

    // Another folder, once, however often and in whatever letter case.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
    QCOMPARE(box.image->text(), QStringLiteral("arrow.bmp"));
    QVERIFY(box.bitmapRootsChanged());
    // The expected entry is the folder in native separators, with a trailing separator, as Latin-1
    // bytes. It is appended after the existing root.
    const QByteArray added =
        QDir::toNativeSeparators(QStringLiteral("/work/art")).toLatin1() + sep.toLatin1();
    QCOMPARE(box.bitmapRoots(), QByteArrayList({"C:\\pics\\", added}));

    // Cancel keeps the name.
    QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
    QCOMPARE(box.image->text(), QStringLiteral("arrow.bmp"));

    // The rule itself: exact text for the project's folder, any case for the list.
    QByteArrayList roots{"C:\\Pics\\"};
    // "c:\pics\" differs from "C:\Pics\" only in case, so nothing is added.
    QVERIFY(!addBitmapFolder(roots, "c:\\pics\\", "D:\\help\\"));
    // The exact text of the project's folder is not added.
    QVERIFY(!addBitmapFolder(roots, "D:\\help\\", "D:\\help\\"));
    // The same folder in another case counts as new when compared with the project's folder, so it
    // is appended and the call returns true.
    QVERIFY(addBitmapFolder(roots, "d:\\HELP\\", "D:\\help\\"));
    QCOMPARE(roots, QByteArrayList({"C:\\Pics\\", "d:\\HELP\\"}));
}

void TestMarkupDialogs::buttonMarkup_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("macros");
    QTest::addColumn<QString>("markup");
    // The markup is "{button " plus the caption, ", ", then each macro followed by ";".
    QTest::newRow("one macro") << "Contents" << QStringList{"Contents()"}
                               << "{button Contents, Contents();}";
    QTest::newRow("two macros") << "Go" << QStringList{"Back()", "Search()"}
                                << "{button Go, Back();Search();}";
    // With no caption and no macros, the separators remain: "{button , }".
    QTest::newRow("nothing checked") << "" << QStringList{} << "{button , }";
}

void TestMarkupDialogs::buttonMarkup()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, macros);
    QFETCH(QString, markup);
    // This box takes no prompter; it has no browse button in this test.
    TButtonBox box;
    box.show();
    QCOMPARE(box.windowTitle(), QStringLiteral("Button"));
    QTest::keyClicks(box.cap, caption);
    typeLines(box.macro, macros);
    QCOMPARE(box.macro->lineWrapMode(), QPlainTextEdit::NoWrap);
    clickOk(box.Buttons);
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QCOMPARE(box.markup(), markup);
}

QTEST_MAIN(TestMarkupDialogs)
#include "tst_markupdialogs.moc"
