/*
 * Checks the main window's settings object and recent-file list against a temporary settings
 * store, with no window involved. read is tested for the defaults an empty store gives and for how
 * each stored string is parsed into an integer or flag. write is tested for what it replaces and
 * what it leaves to other programs, depending on whether preferences were accepted and whether the
 * window was maximized. The recent list is tested for its length limit, for case-insensitive
 * duplicates and for a round trip through the store, with reopen between writing and reading so
 * values come back from storage.
 */
#include "mainwindow/mainsettings.h"
#include "mainwindow/recentfiles.h"
#include "scriptedprompter.h"

#include <QTest>

class TestMainSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultsFromEmptyStore();
    void readingRules_data();
    void readingRules();
    void writtenAtExit_data();
    void writtenAtExit();
    void recentFiles();
};

void TestMainSettings::defaultsFromEmptyStore()
{
    TempSettings settings;
    TMainSettings s;
    s.InsColor = 3; // read must overwrite everything
    s.read(settings.store());
    QCOMPARE(s.Top, 5);
    QCOMPARE(s.Left, 5);
    QCOMPARE(s.Height, 390);
    QCOMPARE(s.Width, 561);
    QVERIFY(!s.Maximized);
    QCOMPARE(s.GrabLeft, 107);
    QCOMPARE(QList<int>({s.Col0, s.Col1, s.Col2}), QList<int>({30, 95, 75}));
    QCOMPARE(s.GridFontName, QStringLiteral("MS Sans Serif"));
    QCOMPARE(s.GridFontSize, 8);
    QVERIFY(s.Status && s.Ruler && s.DelWarn);
    QVERIFY(!s.FocusGrid && !s.IdAsk);
    QCOMPARE(s.InsColor, 9);
    QCOMPARE(s.IdMode, 0);
    QCOMPARE(s.IdIncrement, 10);
    QVERIFY(s.CompilerPath.isEmpty());
    // The compiler path default comes from defaultHhcPath, so it is compared with that call rather
    // than with a fixed string.
    QCOMPARE(s.HhcPath, defaultHhcPath());
    QVERIFY(s.ToolList.isEmpty());
}

void TestMainSettings::readingRules_data()
{
    // Each row stores one string under Settings/<key> and names the integer the matching field
    // should hold after read.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "Top"
                             << "40" << 40;
    QTest::newRow("negative") << "Left"
                              << "-8" << -8;
    // Hexadecimal is accepted with either case of x: 0x2A0 is 2*256 + 10*16 = 672, and 0X10 is 16.
    QTest::newRow("hex") << "Width"
                         << "0x2A0" << 672;
    QTest::newRow("hex capital X") << "Height"
                                   << "0X10" << 16;
    // A prefix with no digits, a word or an empty string counts as no number, so the field keeps
    // its default: 390, 107 and 95 here.
    QTest::newRow("bare 0x is not a number") << "Height"
                                             << "0x" << 390;
    QTest::newRow("not a number") << "GrabLeft"
                                  << "wide" << 107;
    QTest::newRow("empty") << "Col1"
                           << "" << 95;
    // Stored 266 is read as 266 - 256 = 10.
    QTest::newRow("increment modulo 256") << "IDinc"
                                          << "266" << 10;
    // 0x10C is 268, and 268 - 256 = 12.
    QTest::newRow("colour modulo 256") << "InsColor"
                                       << "0x10C" << 12;
    // Flags read 0 as false and any other number as true; a value that is not a number leaves the
    // default, true.
    QTest::newRow("flag 0") << "Status"
                            << "0" << 0;
    QTest::newRow("flag any other number") << "DelWarn"
                                           << "7" << 1;
    QTest::newRow("flag not a number") << "Ruler"
                                       << "yes" << 1;
}

void TestMainSettings::readingRules()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, expected);
    TempSettings settings;
    settings.store().setValue(QStringLiteral("Settings/") + key, stored);
    TMainSettings s;
    s.read(settings.store());
    // Only the keys used by the data rows are mapped; at() throws for any other key, so a new row
    // needs an entry here too.
    const std::map<QString, int> got = {
        {QStringLiteral("Top"), s.Top},           {QStringLiteral("Left"), s.Left},
        {QStringLiteral("Width"), s.Width},       {QStringLiteral("Height"), s.Height},
        {QStringLiteral("GrabLeft"), s.GrabLeft}, {QStringLiteral("Col1"), s.Col1},
        {QStringLiteral("IDinc"), s.IdIncrement}, {QStringLiteral("InsColor"), s.InsColor},
        {QStringLiteral("Status"), s.Status},     {QStringLiteral("DelWarn"), s.DelWarn},
        {QStringLiteral("Ruler"), s.Ruler}};
    QCOMPARE(got.at(key), expected);
}

void TestMainSettings::writtenAtExit_data()
{
    // Three cases: preferences accepted or not with a normal window, and a maximized window
    // without accepted preferences.
    QTest::addColumn<bool>("prefsAccepted");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal, preferences not accepted") << false << false;
    QTest::newRow("normal, preferences accepted") << true << false;
    QTest::newRow("maximized") << false << true;
}

void TestMainSettings::writtenAtExit()
{
    QFETCH(bool, prefsAccepted);
    QFETCH(bool, maximized);
    TempSettings settings;
    SettingsStore& store = settings.store();
    // Values another program left behind.
    store.setValue(QStringLiteral("Settings/Col0"), QStringLiteral("44"));
    store.setValue(QStringLiteral("Settings/gfont"), QStringLiteral("Tahoma"));
    store.setValue(QStringLiteral("Settings/Top"), QStringLiteral("77"));
    // Two old tool entries, so a replaced list of one can be told apart from the kept list.
    store.setValue(QStringLiteral("Tools/F0"), QStringLiteral("old tool"));
    store.setValue(QStringLiteral("Tools/F1"), QStringLiteral("older tool"));

    TMainSettings s;
    s.Top = 11;
    s.Maximized = maximized;
    s.Col0 = 31;
    s.Col1 = 96;
    s.GridFontName = QStringLiteral("Arial");
    s.IdIncrement = 5;
    s.ToolList = {QStringLiteral("new tool")};
    s.write(store, prefsAccepted);
    // reopen makes the checks read what reached storage rather than what is held in memory.
    settings.reopen();
    const SettingsStore& back = settings.store();

    QCOMPARE(back.value(QStringLiteral("Settings/WindowState")),
             maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    // A maximized window leaves Top as it was stored, 77, so the normal position survives;
    // otherwise Top becomes 11.
    QCOMPARE(back.value(QStringLiteral("Settings/Top")),
             maximized ? QStringLiteral("77") : QStringLiteral("11"));
    // Column 1's width and the ruler flag are written whether or not preferences were accepted.
    QCOMPARE(back.value(QStringLiteral("Settings/Col1")), QStringLiteral("96"));
    QCOMPARE(back.value(QStringLiteral("Settings/Ruler")), QStringLiteral("1"));
    // Col0, the grid font, the ID increment and the tool list are written only when preferences
    // were accepted; otherwise the earlier values remain and IDinc is never created.
    QCOMPARE(back.value(QStringLiteral("Settings/Col0")),
             prefsAccepted ? QStringLiteral("31") : QStringLiteral("44"));
    QCOMPARE(back.value(QStringLiteral("Settings/gfont")),
             prefsAccepted ? QStringLiteral("Arial") : QStringLiteral("Tahoma"));
    QCOMPARE(back.contains(QStringLiteral("Settings/IDinc")), prefsAccepted);
    // Accepted preferences replace the Tools group as a whole: two old names become one.
    QCOMPARE(back.valueNames(QStringLiteral("Tools")).size(), prefsAccepted ? 1 : 2);
    QCOMPARE(back.value(QStringLiteral("Tools/F0")),
             prefsAccepted ? QStringLiteral("new tool") : QStringLiteral("old tool"));
}

void TestMainSettings::recentFiles()
{
    TempSettings settings;
    TRecentFiles recent;
    // Six files go into a list that keeps five, newest first, so a.qlp falls off the end.
    for (const char* f : {"/p/a.qlp", "/p/b.qlp", "/p/c.qlp", "/p/d.qlp", "/p/e.qlp", "/p/f.qlp"})
        recent.add(QString::fromLatin1(f));
    QCOMPARE(recent.files(),
             QStringList({"/p/f.qlp", "/p/e.qlp", "/p/d.qlp", "/p/c.qlp", "/p/b.qlp"}));
    recent.add(QStringLiteral("/P/C.QLP")); // same file, other case: moves to the front
    QCOMPARE(recent.files(),
             QStringList({"/P/C.QLP", "/p/f.qlp", "/p/e.qlp", "/p/d.qlp", "/p/b.qlp"}));
    // After writing and reopening, a second list read from the store must match in content and
    // order.
    recent.write(settings.store());
    settings.reopen();
    TRecentFiles again;
    again.read(settings.store());
    QCOMPARE(again.files(), recent.files());
    // F0 holds the front of the list.
    QCOMPARE(settings.store().value(QStringLiteral("RecentFiles/F0")), QStringLiteral("/P/C.QLP"));
}

QTEST_GUILESS_MAIN(TestMainSettings)
#include "tst_mainsettings.moc"
