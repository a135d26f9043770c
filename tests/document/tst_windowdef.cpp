/*
 * Qt Test cases for the windowdef reader, writer and screen-unit conversion. The parse rows feed
 * name="caption",(position),buttons,(rN),(rN),onTop strings to parseWindowDefinition. They expect
 * wellFormed only for that exact layout; for any other input, the fields read before the fault are
 * kept. The store rows build WindowFields and pin the bytes storeWindowDefinition writes,
 * including when the position is left out. storedFormReadsBack joins the two through fieldsOf, and
 * screenUnits checks that unitsToPixels and pixelsToUnits scale between a 1024 basis and a given
 * screen size, rounding halves to even.
 */
#include "document/windowdef.h"

#include <QTest>

using namespace windowdef;

class TestWindowDef : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void store_data();
    void store();
    void storedFormReadsBack();
    void screenUnits_data();
    void screenUnits();
};

namespace
{
// name | caption | position | buttons | scroll | fixed | onTop | well formed
using Fields =
    std::tuple<QByteArray, QByteArray, QByteArray, QByteArray, QByteArray, QByteArray, int, bool>;

// Packs the record in the column order of Fields, so one QCOMPARE covers every field and prints
// the whole tuple on failure.
Fields tupleOf(const WindowRecord& r)
{
    return {r.name,        r.caption,    r.position, r.buttons,
            r.scrollColor, r.fixedColor, r.onTop,    r.wellFormed};
}
} // namespace

void TestWindowDef::parse_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<Fields>("expected");
    // The FirstWindow constant reads as "main" with onTop 0, and FurtherWindow as "new" with onTop
    // 1. Both have all four position values at -1 and white colours.
    QTest::newRow("first new window")
        << QByteArray(FirstWindow)
        << Fields{"main", "", "-1,-1,-1,-1", "0", "16777215", "16777215", 0, true};
    QTest::newRow("further new window")
        << QByteArray(FurtherWindow)
        << Fields{"new", "", "-1,-1,-1,-1", "0", "16777215", "16777215", 1, true};
    // The parentheses and the r prefix are stripped, so position, scroll and fixed colours are
    // kept as bare text.
    QTest::newRow("full")
        << QByteArray("proc4=\"Procedures\",(653,102,360,600),18436,(r14876671),(r255),1")
        << Fields{"proc4", "Procedures", "653,102,360,600", "18436", "14876671", "255", 1, true};
    QTest::newRow("empty position")
        << QByteArray("main=\"Guide\",,3076,(r16777215),(r12632256),0")
        << Fields{"main", "Guide", "", "3076", "16777215", "12632256", 0, true};
    // Inside the quotes, commas and parentheses are part of the caption and do not split fields.
    QTest::newRow("caption with comma and parentheses")
        << QByteArray("w=\"a, (b),\",(0,0,10,10),0,(r1),(r2),0")
        << Fields{"w", "a, (b),", "0,0,10,10", "0", "1", "2", 0, true};
    QTest::newRow("negative x") << QByteArray("w=\"\",(-1,5,10,10),0,(r1),(r2),0")
                                << Fields{"w", "", "-1,5,10,10", "0", "1", "2", 0, true};
    // Hand-made strings: whatever can be read is, nothing more.
    QTest::newRow("no equals sign")
        << QByteArray("main") << Fields{"main", "", "", "", "", "", 0, false};
    QTest::newRow("empty") << QByteArray() << Fields{"", "", "", "", "", "", 0, false};
    QTest::newRow("name only") << QByteArray("main=")
                               << Fields{"main", "", "", "", "", "", 0, false};
    QTest::newRow("unclosed caption")
        << QByteArray("main=\"Guide") << Fields{"main", "Guide", "", "", "", "", 0, false};
    QTest::newRow("unclosed position")
        << QByteArray("main=\"\",(1,2,3") << Fields{"main", "", "1,2,3", "", "", "", 0, false};
    QTest::newRow("caption only") << QByteArray("sec=\"Second\"")
                                  << Fields{"sec", "Second", "", "", "", "", 0, false};
    // Blanks break the layout. The name keeps its trailing space, and the odd partial fields pin
    // exactly what the reader takes.
    QTest::newRow("blanks between fields") << QByteArray("main = \"Guide\", (1,2,3,4), 0")
                                           << Fields{"main ", "", "", "i", "", "", 0, false};
    QTest::newRow("colour without r")
        << QByteArray("w=\"\",,0,(255),(0),1") << Fields{"w", "", "", "0", "255", "0", 1, false};
    // The expected value keeps only the digits, "25", and marks the row not well formed.
    QTest::newRow("colour with letters")
        << QByteArray("w=\"\",,0,(r2x5),(r0),1") << Fields{"w", "", "", "0", "25", "0", 1, false};
    // The digits are kept as text, but a value above 24 bits is not well formed.
    QTest::newRow("colour above 24 bits") << QByteArray("w=\"\",,0,(r4294967295),(r0),1")
                                          << Fields{"w", "", "", "0", "4294967295", "0", 1, false};
    // A leading zero keeps the digits as text but marks the row not well formed.
    QTest::newRow("colour with a leading zero") << QByteArray("w=\"\",,0,(r1),(r0255),1")
                                                << Fields{"w", "", "", "0", "1", "0255", 1, false};
    QTest::newRow("position not numbers") << QByteArray("w=\"\",(a,b,c,d),0,(r1),(r2),0")
                                          << Fields{"w", "", "a,b,c,d", "0", "1", "2", 0, false};
    // A letter gives onTop 0, while 5 is read as 5. Neither is well formed.
    QTest::newRow("on-top letter")
        << QByteArray("w=\"\",,0,(r1),(r2),x") << Fields{"w", "", "", "0", "1", "2", 0, false};
    QTest::newRow("on-top 5") << QByteArray("w=\"\",,0,(r1),(r2),5")
                              << Fields{"w", "", "", "0", "1", "2", 5, false};
    QTest::newRow("trailing text")
        << QByteArray("w=\"\",,0,(r1),(r2),0;more") << Fields{"w", "", "", "0", "1", "2", 0, false};
    // Reading stops after buttons; the missing colours and onTop stay empty or 0.
    QTest::newRow("ends after buttons")
        << QByteArray("w=\"\",,12") << Fields{"w", "", "", "12", "", "", 0, false};
    QTest::newRow("only quotes") << QByteArray("=\"\"\"\"")
                                 << Fields{"", "", "", "", "", "", 0, false};
}

void TestWindowDef::parse()
{
    QFETCH(QByteArray, definition);
    QFETCH(Fields, expected);
    QCOMPARE(tupleOf(parseWindowDefinition(definition)), expected);
}

void TestWindowDef::store_data()
{
    QTest::addColumn<QByteArray>("x");
    QTest::addColumn<QByteArray>("y");
    QTest::addColumn<QByteArray>("w");
    QTest::addColumn<QByteArray>("h");
    QTest::addColumn<QByteArray>("expected");
    // The shared tail shows how the other fields are written. The buttons text comes first, the
    // colours follow as decimal r values (White is 16777215), and true onTop becomes 1.
    const QByteArray tail = ",2048,(r255),(r16777215),1";
    QTest::newRow("placed") << QByteArray("10") << QByteArray("20") << QByteArray("300")
                            << QByteArray("400") << "w=\"Cap\",(10,20,300,400)" + tail;
    // When all four values are -1, the position is omitted and leaves an empty field between the
    // commas.
    QTest::newRow("not set") << QByteArray("-1") << QByteArray("-1") << QByteArray("-1")
                             << QByteArray("-1") << "w=\"Cap\"," + tail;
    // A single -1 among set values is written as it stands.
    QTest::newRow("x not set") << QByteArray("-1") << QByteArray("0") << QByteArray("5")
                               << QByteArray("6") << "w=\"Cap\",(-1,0,5,6)" + tail;
    // A zero width, an empty field or a non-numeric value also drops the whole position.
    QTest::newRow("zero width") << QByteArray("1") << QByteArray("2") << QByteArray("0")
                                << QByteArray("6") << "w=\"Cap\"," + tail;
    QTest::newRow("empty field") << QByteArray("") << QByteArray("2") << QByteArray("5")
                                 << QByteArray("6") << "w=\"Cap\"," + tail;
    QTest::newRow("x not a number") << QByteArray("1\xe9") << QByteArray("2") << QByteArray("5")
                                    << QByteArray("6") << "w=\"Cap\"," + tail;
}

void TestWindowDef::store()
{
    QFETCH(QByteArray, x);
    QFETCH(QByteArray, y);
    QFETCH(QByteArray, w);
    QFETCH(QByteArray, h);
    QFETCH(QByteArray, expected);
    WindowFields f;
    f.name = "w";
    f.caption = "Cap";
    f.x = x;
    f.y = y;
    f.w = w;
    f.h = h;
    f.buttons = "2048";
    f.scrollColor = 255;
    f.fixedColor = White;
    f.onTop = true;
    QCOMPARE(storeWindowDefinition(f), expected);
}

void TestWindowDef::storedFormReadsBack()
{
    // Every string the writer produces reads back to the same fields and
    // writes again to the same bytes.
    for (const QByteArray& def :
         {QByteArray("main=\"Guide\",(0,0,1023,1023),0,(r16777215),(r16777215),0"),
          QByteArray("proc4=\"\",,18436,(r14876671),(r0),1"),
          QByteArray("x=\"a=b\",(-1,0,1,1),4100,(r1),(r2),0")}) {
        const WindowRecord r = parseWindowDefinition(def);
        QVERIFY2(r.wellFormed, def.constData());
        // Writing the parsed fields must give back the exact input bytes.
        QCOMPARE(storeWindowDefinition(fieldsOf(r)), def);
    }
}

void TestWindowDef::screenUnits_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("back");
    QTest::newRow("1024 pixels: the same") << 653 << 1024 << 653 << 653;
    // 512 * 1280 / 1024 = 640, and 640 * 1024 / 1280 = 512 gives back the start.
    QTest::newRow("1280 wide") << 512 << 1280 << 640 << 512;
    QTest::newRow("half up to even") << 1 << 512 << 0 << 0;   // 0.5 -> 0
    // 3 * 512 / 1024 = 1.5, which rounds to 2, and 2 * 1024 / 512 = 4. A round trip can drift when
    // halves round.
    QTest::newRow("half to even, odd") << 3 << 512 << 2 << 4; // 1.5 -> 2, 2*2 = 4
    // 100 * 800 / 1024 = 78.125, which rounds to 78, and 78 * 1024 / 800 = 99.84, which rounds
    // back to 100.
    QTest::newRow("800 high") << 100 << 800 << 78 << 100;     // 78.125; 99.84
}

void TestWindowDef::screenUnits()
{
    QFETCH(int, units);
    QFETCH(int, screen);
    QFETCH(int, pixels);
    QFETCH(int, back);
    QCOMPARE(unitsToPixels(units, screen), pixels);
    QCOMPARE(pixelsToUnits(pixels, screen), back);
}

QTEST_APPLESS_MAIN(TestWindowDef)
#include "tst_windowdef.moc"
