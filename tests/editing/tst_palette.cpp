/*
 * Checks the editor palette both ways. Each index 0..15 gives its name and colour, and that colour
 * leads back to the index. Indices outside that range give white, and colours not in the table map
 * to index 0. The _data slots feed their rows through QFETCH.
 */
#include "editing/palette.h"

#include <QTest>

class TestPalette : public QObject
{
    Q_OBJECT
private slots:
    void entries_data();
    void entries();
    void indexToColorOutsideRange();
    void colorToIndexOfOtherColors_data();
    void colorToIndexOfOtherColors();
};

void TestPalette::entries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("windowsValue"); // 0x00BBGGRR
    const std::pair<const char*, uint> table[] = {
        {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
        {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
        {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
        {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
    };
    int i = 0;
    for (const auto& [name, value] : table) {
        QTest::addRow("%d %s", i, name) << i << QString::fromLatin1(name) << value;
        ++i;
    }
}

void TestPalette::entries()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(uint, windowsValue);
    // The value's low byte is red, then green, then blue: Maroon 0x000080 gives QColor(128, 0, 0)
    // and Navy 0x800000 gives QColor(0, 0, 128).
    const QColor expected(int(windowsValue & 0xFF), int((windowsValue >> 8) & 0xFF),
                          int((windowsValue >> 16) & 0xFF));
    QCOMPARE(palette::name(index), name);
    QCOMPARE(palette::color(index), expected);
    QCOMPARE(palette::indexOf(expected), index);
}

void TestPalette::indexToColorOutsideRange()
{
    for (int index : {-1, 16, 255, 1000})
        QCOMPARE(palette::color(index), QColor(Qt::white));
}

void TestPalette::colorToIndexOfOtherColors_data()
{
    QTest::addColumn<QColor>("color");
    QTest::newRow("invalid") << QColor();
    // Only exact matches count: (254, 0, 0) is one step from Red at index 9 yet still expects 0,
    // as an invalid colour does.
    QTest::newRow("near red") << QColor(254, 0, 0);
    QTest::newRow("dark blue") << QColor(0x00, 0x00, 0x8B);
}

void TestPalette::colorToIndexOfOtherColors()
{
    QFETCH(QColor, color);
    QCOMPARE(palette::indexOf(color), 0);
}

QTEST_GUILESS_MAIN(TestPalette)
#include "tst_palette.moc"
