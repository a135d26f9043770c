/*
 * Qt Test cases for TTopic and TTopicList. They check a new topic's default fields and how
 * SetNumber rewrites the context string. They also check the 255-byte cap on ShortText fields and
 * the list's owning Add, Sort, Delete and Clear. Each slot builds its own topics and lists, so no
 * state carries between them and they can run in any order.
 */
#include "document/topic.h"

#include <QTest>

class TestTopic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newTopicDefaults();
    void setNumber_data();
    void setNumber();
    void shortTextCutsAt255();
    void listOwnsAndOrders();
    void lookups();
};

void TestTopic::newTopicDefaults()
{
    const TTopic t;
    QCOMPARE(t.Title.bytes(), QByteArray("[new topic]"));
    QCOMPARE(t.Comment.bytes(), QByteArray("Editing"));
    QCOMPARE(t.Number, 0);
    for (const ShortText* s : {&t.ContextString, &t.BrowseSeq, &t.Keywords, &t.AKeywords,
                               &t.BuildTag, &t.Window, &t.EntryMacro})
        QVERIFY(s->isEmpty());
    QVERIFY(t.Text.isEmpty());
}

void TestTopic::setNumber_data()
{
    // SetNumber changes ContextString only when it equals qlry followed by the old number exactly
    // as that number prints, with the same case. Typed names, other case and a leading zero all
    // stay as they are.
    QTest::addColumn<int>("from");
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("default form follows") << 7 << QByteArray("qlry7") << 8 << QByteArray("qlry8");
    QTest::newRow("same id changes nothing")
        << 8 << QByteArray("qlry7") << 8 << QByteArray("qlry7");
    QTest::newRow("typed name kept") << 7 << QByteArray("Intro") << 8 << QByteArray("Intro");
    QTest::newRow("case differs") << 7 << QByteArray("QLRY7") << 8 << QByteArray("QLRY7");
    // Here 7 prints as "7", so "qlry07" is not the default form and survives the renumbering.
    QTest::newRow("leading zero") << 7 << QByteArray("qlry07") << 8 << QByteArray("qlry07");
    QTest::newRow("empty stays empty") << 0 << QByteArray() << 5 << QByteArray();
    // Negative numbers print with their minus sign, both when writing the new form and when
    // matching the old one.
    QTest::newRow("negative") << 3 << QByteArray("qlry3") << -5 << QByteArray("qlry-5");
    QTest::newRow("from negative") << -5 << QByteArray("qlry-5") << 20 << QByteArray("qlry20");
}

void TestTopic::setNumber()
{
    QFETCH(int, from);
    QFETCH(QByteArray, context);
    QFETCH(int, to);
    QFETCH(QByteArray, expected);
    TTopic t;
    t.Number = from;
    t.ContextString = context;
    t.SetNumber(to);
    QCOMPARE(t.Number, to);
    QCOMPARE(t.ContextString.bytes(), expected);
}

void TestTopic::shortTextCutsAt255()
{
    TTopic t;
    // Assigning 300 bytes keeps the first 255. Exactly 255 passes through unchanged.
    t.Keywords = QByteArray(300, 'k');
    QCOMPARE(t.Keywords.size(), 255);
    t.Title = QByteArray(255, 't');
    QCOMPARE(t.Title.bytes(), QByteArray(255, 't'));
    // Characters are bytes of the code page: 255 accented letters fit exactly.
    t.Comment = QByteArray(256, '\xe9');
    QCOMPARE(t.Comment.bytes(), QByteArray(255, '\xe9'));
}

void TestTopic::listOwnsAndOrders()
{
    TTopicList list;
    for (int n : {30, 10, 20}) {
        auto t = std::make_unique<TTopic>();
        t->Number = n;
        list.Add(std::move(t));
    }
    QCOMPARE(list.Count(), 3);
    // The comparator returns a signed difference, negative when a goes first. For example, 10 - 30
    // = -20 puts 10 ahead of 30.
    list.Sort([](const TTopic& a, const TTopic& b) { return a.Number - b.Number; });
    QCOMPARE(list.Get(0)->Number, 10);
    QCOMPARE(list.Get(2)->Number, 30);
    // After sorting the order is 10, 20, 30, so index 1 removes 20 and 30 moves to index 1.
    list.Delete(1);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Get(1)->Number, 30);
    list.Clear();
    QCOMPARE(list.Count(), 0);
}

void TestTopic::lookups()
{
    TTopicList list;
    // An empty list reports 0 as its maximum and -1 for a number that is not found.
    QCOMPARE(list.MaxNumber(), 0);
    QCOMPARE(list.FindTopicByNumber(0), -1);
    for (auto [n, ctx] : {std::pair{-4, "Intro"}, {-9, "intro"}}) {
        auto t = std::make_unique<TTopic>();
        t->Number = n;
        t->ContextString = ctx;
        list.Add(std::move(t));
    }
    // MaxNumber never goes below 0, even when every ID is negative.
    QCOMPARE(list.MaxNumber(), 0); // every ID negative
    // Context lookup is case sensitive and returns the list index.
    QCOMPARE(list.FindTopicByContext("intro"), 1);
    QCOMPARE(list.FindTopicByContext("INTRO"), -1);
    for (int i = 0; i < 2; ++i) {
        auto t = std::make_unique<TTopic>();
        t->Number = 10;
        t->Title = QByteArray::number(i);
        list.Add(std::move(t));
    }
    // Two topics share ID 10 at indices 2 and 3, and the lookup returns the lower index.
    QCOMPARE(list.FindTopicByNumber(10), 2); // the first in list order
    QCOMPARE(list.MaxNumber(), 10);
}

QTEST_GUILESS_MAIN(TestTopic)
#include "tst_topic.moc"
