// The ruler: its setters and their rules, the geometry that painting and the
// mouse rely on, and drags as the author makes them.
#include "controls/anlruler.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace
{

// Setter calls of the table-driven tests: x names the setter, y the value.
enum Op {
    // Indent setters use 0 to 2, the margin setters 10 and 11 and the minimum distance 20; apply's
    // switch has no default, so a pair whose x is none of these is skipped without effect.
    opFirst = 0,
    opLeft = 1,
    opRight = 2,
    opMarginLeft = 10,
    opMarginRight = 11,
    opMinIndentDist = 20
};
using Ops = QList<QPoint>;

// Runs the calls in list order, because each setter checks its value against what the earlier
// calls left. A first-line value of 200 is accepted on a new ruler, but the same value is refused
// once the right marker sits at 240.
void apply(TanlRuler& r, const Ops& ops)
{
    for (const QPoint& op : ops) {
        switch (op.x()) {
        case opFirst:
            r.SetIndentFirst(op.y());
            break;
        case opLeft:
            r.SetIndentLeft(op.y());
            break;
        case opRight:
            r.SetIndentRight(op.y());
            break;
        case opMarginLeft:
            r.SetMarginLeft(op.y());
            break;
        case opMarginRight:
            r.SetMarginRight(op.y());
            break;
        case opMinIndentDist:
            r.setMinIndentDist(op.y());
            break;
        }
    }
}

// A ruler of the new-instance size above an editor that starts 10 pixels
// further right, so that the guide line's mapping is visible; every event is
// written to a log in the order it came.
struct Rig {
    // Parent of both widgets, so ruler and editor are deleted with the rig.
    QWidget window;
    // Left at the window's origin, so ruler coordinates are window coordinates; marginDrag's
    // mapping from the window relies on that.
    TanlRuler* ruler;
    QTextEdit* editor;
    QStringList log;

    // Passing false leaves the ruler with no editor, as dragMarker and snappingSteps use it.
    explicit Rig(bool linked = true)
    {
        window.resize(320, 240);
        ruler = new TanlRuler(&window);
        editor = new QTextEdit(&window);
        // Starting at x 10, a marker middle at ruler x 50 appears at editor x 40, so a guide line
        // drawn without the mapping would land in another column.
        editor->setGeometry(10, 25, 300, 200);
        editor->setFocusPolicy(Qt::NoFocus); // no blinking caret in its pictures
        if (linked)
            ruler->setRichedit(editor);
        // Builds one slot per signal name. Each call appends "name id", and also "wrong sender"
        // when the signal names an object other than the ruler, so any test that compares the
        // whole log fails on a wrong sender.
        const auto note = [this](const char* what) {
            return [this, what](QObject* sender, int id) {
                if (sender != ruler)
                    log << QStringLiteral("wrong sender");
                log << QString::fromLatin1(what) + u' ' + QString::number(id);
            };
        };
        QObject::connect(ruler, &TanlRuler::OnIndentClick, note("click"));
        QObject::connect(ruler, &TanlRuler::OnIndentDrag, note("drag"));
        QObject::connect(ruler, &TanlRuler::OnIndentChange, note("change"));
        QObject::connect(ruler, &TanlRuler::OnIndentDblClick, note("dblclick"));
        QObject::connect(ruler, &TanlRuler::OnMarginClick, note("mclick"));
        QObject::connect(ruler, &TanlRuler::OnMarginDrag, note("mdrag"));
        QObject::connect(ruler, &TanlRuler::OnMarginChange, note("mchange"));
        // Shown before any test sends mouse events or grabs pixels.
        window.show();
    }

    // Positions are in ruler coordinates, with no modifiers held.
    void press(int x, int y) { QTest::mousePress(ruler, Qt::LeftButton, {}, {x, y}); }
    void move(int x, int y) { QTest::mouseMove(ruler, {x, y}); }
    void release(int x, int y) { QTest::mouseRelease(ruler, Qt::LeftButton, {}, {x, y}); }
    // Moves one pixel at a time, as a slow hand does.
    void slide(int fromX, int toX, int y)
    {
        // Goes left when toX is smaller; with fromX equal to toX the loop does nothing and no move
        // is sent.
        const int step = fromX < toX ? 1 : -1;
        // Ends exactly on toX: slide(50, 47, y) moves to 49, 48 and 47.
        for (int x = fromX; x != toX; x += step)
            move(x + step, y);
    }
    // Press on a marker's middle, go dx further in one move or pixel by pixel, release.
    void drag(int id, int dx, bool slow)
    {
        // A marker is 9 pixels wide, so for one whose left edge is 46 the center is 50, 4 pixels
        // right of the edge.
        const QPoint at = ruler->markerRect(id).center();
        press(at.x(), at.y());
        if (slow)
            slide(at.x(), at.x() + dx, at.y());
        else
            move(at.x() + dx, at.y());
        // The release goes to the same place as the last move, so it adds no movement of its own.
        release(at.x() + dx, at.y());
    }
    QList<int> edges() const
    {
        // Same order as the edges column of dragMarker_data: first, left, right.
        return {ruler->GetIndentFirst(), ruler->GetIndentLeft(), ruler->GetIndentRight()};
    }
};

// Dark pixels of one column of a picture.
int darkPixels(const QImage& image, int x)
{
    // A pixel counts when its gray value is below 64, so a dark vertical line gives a count close
    // to the picture's height.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += qGray(image.pixel(x, y)) < 64;
    return n;
}

} // namespace

class TestRuler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each _data slot fills the table that QTest runs its namesake against, one run per row.
    void newInstance();
    void setters_data();
    void setters();
    void marginsKeepIndentsInPlace();
    void rangedValues_data();
    void rangedValues();
    void markerTops_data();
    void markerTops();
    void hitTests_data();
    void hitTests();
    void marks_data();
    void marks();
    void painting();
    void dragMarker_data();
    void dragMarker();
    void snappingSteps();
    void guideLine();
    void doubleClick();
    void marginDrag_data();
    void marginDrag();
    void marginHandlersOff();
};

// Checks the defaults that every later test works from.
void TestRuler::newInstance()
{
    TanlRuler r;
    QCOMPARE(r.size(), QSize(300, 25));
    QCOMPARE(r.Richedit(), nullptr);
    QCOMPARE(r.RulerTab(), 10);
    QCOMPARE(r.MinIndentDist(), 50);
    QCOMPARE(r.Factor(), 1);
    QCOMPARE(r.TabDist(), 10);
    QCOMPARE(r.MarginLeft(), 30);
    QCOMPARE(r.MarginRight(), 20);
    QCOMPARE(QList<int>({r.BorderLeft(), r.BorderUp(), r.BorderDown(), r.BorderRight()}),
             QList<int>({5, 5, 5, 5}));
    // 45, 45 and 250 as set, read back as marker edges.
    QCOMPARE(r.GetIndentFirst(), 46);
    QCOMPARE(r.GetIndentLeft(), 46);
    QCOMPARE(r.GetIndentRight(), 251);
    // The block marker's left edge follows the left indent, and it does from the start.
    QCOMPARE(r.markerRect(TanlRuler::idBlock).left(), 46);
    QVERIFY(r.ShowSmallLines() && r.ShowLargeLines() && r.ShowIndents() && r.ShowNumbers() &&
            r.ShowMarginHandlers());
    QCOMPARE(r.font().family(), QStringLiteral("Small Fonts"));
    QCOMPARE(r.font().pointSize(), 7);
    // A new ruler starts outside any drag.
    QVERIFY(!r.isDragging());
}

void TestRuler::setters_data()
{
    QTest::addColumn<Ops>("ops");
    QTest::addColumn<QList<int>>("expected"); // first, left, right edges, left and right margins

    // From the new instance: edges 46, 46, 251 on a 300-pixel ruler, margins 30 and 20.
    QTest::newRow("first 45 reads 46")
        << Ops{{opFirst, 100}, {opFirst, 45}} << QList<int>{46, 46, 251, 30, 20};
    // The edge read back is the value plus one, but values 0 and 1 both read 2, so 2 is the lowest
    // edge.
    QTest::newRow("first 0 sits at 2") << Ops{{opFirst, 0}} << QList<int>{2, 46, 251, 30, 20};
    QTest::newRow("first 1 sits at 2") << Ops{{opFirst, 1}} << QList<int>{2, 46, 251, 30, 20};
    QTest::newRow("first 2 sits at 3") << Ops{{opFirst, 2}} << QList<int>{3, 46, 251, 30, 20};
    QTest::newRow("left 0 sits at 2") << Ops{{opLeft, 0}} << QList<int>{46, 2, 251, 30, 20};
    // Every negative value is refused, and each edge keeps its default.
    QTest::newRow("negative refused")
        << Ops{{opFirst, -1}, {opLeft, -5}, {opRight, -1}} << QList<int>{46, 46, 251, 30, 20};
    // A value equal to the current edge is refused: the edges stay at 46, 46 and 251 instead of
    // moving to 47 and 252.
    QTest::newRow("value equal to the edge refused")
        << Ops{{opFirst, 46}, {opLeft, 46}, {opRight, 251}} << QList<int>{46, 46, 251, 30, 20};
    // The right edge is 251 and the minimum distance 50. Value 200 leaves 51 pixels and is taken,
    // reading 201; value 201 leaves exactly 50 and is refused.
    QTest::newRow("first more than 50 left of right marker")
        << Ops{{opFirst, 200}} << QList<int>{201, 46, 251, 30, 20};
    QTest::newRow("first 50 left of right marker refused")
        << Ops{{opFirst, 201}} << QList<int>{46, 46, 251, 30, 20};
    QTest::newRow("left 50 left of right marker refused")
        << Ops{{opLeft, 201}} << QList<int>{46, 46, 251, 30, 20};
    // On the 300-pixel ruler a right value must be below 296: 295 reads 296, and 296 itself is
    // refused.
    QTest::newRow("right below width - 4")
        << Ops{{opRight, 295}} << QList<int>{46, 46, 296, 30, 20};
    QTest::newRow("right at width - 4 refused")
        << Ops{{opRight, 296}} << QList<int>{46, 46, 251, 30, 20};
    // A negative minimum distance removes the distance rule, so only the width bound is left:
    // first 296 is refused, while left 295 is taken and reads 296.
    QTest::newRow("first and left at width - 4 refused")
        << Ops{{opMinIndentDist, -100}, {opRight, 295}, {opFirst, 296}, {opLeft, 295}}
        << QList<int>{46, 296, 296, 30, 20};
    // The right value must be more than 50 past the first and left edges: 97 - 46 = 51 is taken
    // and reads 98, while 96 is refused.
    QTest::newRow("right more than 50 right of both")
        << Ops{{opRight, 97}} << QList<int>{46, 46, 98, 30, 20};
    QTest::newRow("right 50 right of both refused")
        << Ops{{opRight, 96}} << QList<int>{46, 46, 251, 30, 20};
    // Left reads 11 and first 101, so the larger of the two counts: right 152 is 51 past 101 and
    // is taken, then 151 is only 50 past it and is refused, leaving 153.
    QTest::newRow("right checked against first-line marker")
        << Ops{{opLeft, 10}, {opFirst, 100}, {opRight, 152}, {opRight, 151}}
        << QList<int>{101, 11, 153, 30, 20};
    QTest::newRow("right checked against left marker")
        << Ops{{opFirst, 10}, {opLeft, 100}, {opRight, 152}, {opRight, 151}}
        << QList<int>{11, 101, 153, 30, 20};
    // Widening the left margin from 30 to 40 moves both left-side edges by 10: first goes from 61
    // to 71 and left from 46 to 56.
    QTest::newRow("left margin moves first and left")
        << Ops{{opFirst, 60}, {opMarginLeft, 40}} << QList<int>{71, 56, 251, 40, 20};
    // Narrowing by 10 moves both left-side edges 10 pixels left, to 36.
    QTest::newRow("left margin narrower")
        << Ops{{opMarginLeft, 20}} << QList<int>{36, 36, 251, 20, 20};
    QTest::newRow("left margin negative refused")
        << Ops{{opMarginLeft, -1}} << QList<int>{46, 46, 251, 30, 20};
    // 300 - 20 - 5 - 5: the widest; the indents cannot follow that far.
    QTest::newRow("left margin at its widest")
        << Ops{{opMarginLeft, 270}} << QList<int>{46, 46, 251, 270, 20};
    // One pixel past the widest is refused, and the margin stays 30.
    QTest::newRow("left margin too wide")
        << Ops{{opMarginLeft, 271}} << QList<int>{46, 46, 251, 30, 20};
    // The right edge moves against the right margin: 10 more margin takes it from 251 to 241.
    QTest::newRow("right margin moves right")
        << Ops{{opMarginRight, 30}} << QList<int>{46, 46, 241, 30, 30};
    QTest::newRow("right margin narrower")
        << Ops{{opMarginRight, 0}} << QList<int>{46, 46, 271, 30, 0};
    QTest::newRow("right margin too wide")
        << Ops{{opMarginRight, 261}} << QList<int>{46, 46, 251, 30, 20};
    // Mirrors the left bound: 300 - 30 - 5 - 5 = 260, using the default left margin 30 and borders
    // of 5.
    QTest::newRow("right margin at its widest")
        << Ops{{opMarginRight, 260}} << QList<int>{46, 46, 251, 30, 260};
    // The main window's values set after its margins.
    QTest::newRow("main window")
        << Ops{{opMarginLeft, 0}, {opMarginRight, 0}, {opRight, 272}, {opFirst, 8}, {opLeft, 8}}
        << QList<int>{9, 9, 273, 0, 0};
}

void TestRuler::setters()
{
    QFETCH(Ops, ops);
    QFETCH(QList<int>, expected);
    TanlRuler r;
    apply(r, ops);
    QCOMPARE(QList<int>({r.GetIndentFirst(), r.GetIndentLeft(), r.GetIndentRight(), r.MarginLeft(),
                         r.MarginRight()}),
             expected);
    // Whatever the row, the block marker's left edge ends on the left indent.
    QCOMPARE(r.markerRect(TanlRuler::idBlock).left(), r.GetIndentLeft());
}

// Margin changes there and back leave the indents where they were: they move
// by the margin's change and not a pixel more.
void TestRuler::marginsKeepIndentsInPlace()
{
    TanlRuler r;
    r.SetIndentFirst(60);
    // Both margins end where they started, 30 and 20, so any pixel lost or gained over the steps
    // would show in the final edges.
    for (const int m : {36, 42, 48, 54, 40, 30})
        r.SetMarginLeft(m);
    for (const int m : {26, 32, 38, 20})
        r.SetMarginRight(m);
    QCOMPARE(QList<int>({r.GetIndentFirst(), r.GetIndentLeft(), r.GetIndentRight()}),
             QList<int>({61, 46, 251}));
}

void TestRuler::rangedValues_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    // RulerTab accepts 1 to 255; the values outside that range leave the default 10 in place.
    QTest::newRow("RulerTab 1") << QByteArray("RulerTab") << 1 << 1;
    QTest::newRow("RulerTab 255") << QByteArray("RulerTab") << 255 << 255;
    QTest::newRow("RulerTab 0") << QByteArray("RulerTab") << 0 << 10;
    QTest::newRow("RulerTab 256") << QByteArray("RulerTab") << 256 << 10;
    QTest::newRow("TabDist 30000") << QByteArray("TabDist") << 30000 << 30000;
    QTest::newRow("TabDist 0") << QByteArray("TabDist") << 0 << 10;
    QTest::newRow("TabDist -4") << QByteArray("TabDist") << -4 << 10;
    // Both 0 and 30001 are refused, and Factor keeps 1.
    QTest::newRow("Factor 0") << QByteArray("Factor") << 0 << 1;
    QTest::newRow("Factor 30001") << QByteArray("Factor") << 30001 << 1;
    // MinIndentDist takes any value, 0 included.
    QTest::newRow("MinIndentDist any") << QByteArray("MinIndentDist") << 0 << 0;
}

// Ruler tab and tick unit are divisors: a zero must never get in.
void TestRuler::rangedValues()
{
    QFETCH(QByteArray, property);
    QFETCH(int, value);
    QFETCH(int, expected);
    TanlRuler r;
    // setProperty returns true even when the setter refuses the value, because it is a declared
    // property; a name that is not declared would make it false.
    QVERIFY(r.setProperty(property, value));
    QCOMPARE(r.property(property).toInt(), expected);
    // Ticks are counted in TabDist units, so numbers are missing only when one unit is wider than
    // the 300-pixel ruler.
    QVERIFY(!r.marks().numbers.isEmpty() || r.TabDist() > 300);
    // After any accepted tab, snapping never carries 25 to the right.
    QVERIFY(r.snap(25) <= 25);
}

void TestRuler::markerTops_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("borderUp");
    QTest::addColumn<int>("borderDown");
    // In every row the left top is the height minus 13, held at 0, and the block's top is 8 below
    // it; the right marker shares the left top.
    QTest::addColumn<QList<int>>("tops"); // first, left and right, block

    QTest::newRow("new instance") << 25 << 5 << 5 << QList<int>{2, 12, 20};
    QTest::newRow("main window") << 24 << 5 << 5 << QList<int>{2, 11, 19};
    QTest::newRow("no borders") << 24 << 0 << 0 << QList<int>{0, 11, 19};
    QTest::newRow("deep top border") << 24 << 30 << 5 << QList<int>{16, 11, 19};
    QTest::newRow("tall") << 40 << 20 << 5 << QList<int>{17, 27, 35};
    // Height 10 would put the left marker at -3, so it is held at 0, and the block stays 8 below
    // it at 8.
    QTest::newRow("too low for markers") << 10 << 5 << 5 << QList<int>{2, 0, 8};
}

void TestRuler::markerTops()
{
    QFETCH(int, height);
    QFETCH(int, borderUp);
    QFETCH(int, borderDown);
    QFETCH(QList<int>, tops);
    // The static function and the widget's marker rectangles must agree, because painting and hit
    // tests both work from those rectangles.
    const auto t = TanlRuler::markerTops(height, borderUp, borderDown);
    QCOMPARE(QList<int>({t.first, t.left, t.block}), tops);

    TanlRuler r;
    r.resize(300, height);
    r.setBorderUp(borderUp);
    r.setBorderDown(borderDown);
    // Indent markers are 9 by 8 and the block 9 by 7; the x values are the default edges 46 and
    // 251.
    QCOMPARE(r.markerRect(TanlRuler::idFirst), QRect(46, t.first, 9, 8));
    QCOMPARE(r.markerRect(TanlRuler::idLeft), QRect(46, t.left, 9, 8));
    QCOMPARE(r.markerRect(TanlRuler::idRight), QRect(251, t.left, 9, 8));
    QCOMPARE(r.markerRect(TanlRuler::idBlock), QRect(46, t.block, 9, 7));
}

void TestRuler::hitTests_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("marker");
    // Marker ids: 0 first line, 1 left, 2 right, 3 block, -1 none. Margin edges: 0 left, 1 right,
    // -1 none. The left edge is 5 + 30 = 35 and the right edge 300 - 5 - 20 = 275.
    QTest::addColumn<int>("margin"); // the margin edge a press at at.x() grabs

    // New instance: first-line marker 46..54 x 2..9, left 46..54 x 12..19,
    // block 46..54 x 20..26, right 251..259 x 12..19; margin edges at 35 and 275.
    QTest::newRow("first top left") << QPoint(46, 2) << 0 << -1;
    QTest::newRow("first bottom right") << QPoint(54, 9) << 0 << -1;
    // x 55 is one pixel past the 9-pixel marker that spans 46 to 54.
    QTest::newRow("right of first") << QPoint(55, 5) << -1 << -1;
    // Rows 10 and 11 lie between the first-line marker, which ends at 9, and the left one, which
    // starts at 12.
    QTest::newRow("between first and left") << QPoint(50, 10) << -1 << -1;
    QTest::newRow("left") << QPoint(50, 12) << 1 << -1;
    QTest::newRow("left bottom") << QPoint(50, 19) << 1 << -1;
    // The block starts on row 20, directly under the left marker's last row, 19.
    QTest::newRow("block") << QPoint(50, 20) << 3 << -1;
    QTest::newRow("block bottom") << QPoint(54, 24) << 3 << -1;
    QTest::newRow("right") << QPoint(255, 15) << 2 << -1;
    QTest::newRow("writing area") << QPoint(150, 15) << -1 << -1;
    // A margin edge grabs 2 pixels either side, 33 to 37 here; these rows test both ends of that
    // zone.
    QTest::newRow("left edge - 3") << QPoint(32, 15) << -1 << -1;
    QTest::newRow("left edge - 2") << QPoint(33, 15) << -1 << 0;
    QTest::newRow("left edge") << QPoint(35, 15) << -1 << 0;
    QTest::newRow("left edge + 2") << QPoint(37, 15) << -1 << 0;
    QTest::newRow("left edge + 3") << QPoint(38, 15) << -1 << -1;
    // The right edge zone is 273 to 277.
    QTest::newRow("right edge - 2") << QPoint(273, 15) << -1 << 1;
    QTest::newRow("right edge + 2") << QPoint(277, 15) << -1 << 1;
    QTest::newRow("right edge + 3") << QPoint(278, 15) << -1 << -1;
}

void TestRuler::hitTests()
{
    QFETCH(QPoint, at);
    QFETCH(int, marker);
    QFETCH(int, margin);
    TanlRuler r;
    QCOMPARE(r.markerAt(at), marker);
    QCOMPARE(r.marginEdgeAt(at.x()), margin);

    // Hiding the indents turns off marker hits only; margin edges still hit until their handlers
    // are switched off on the next lines.
    r.setShowIndents(false);
    QCOMPARE(r.markerAt(at), -1);
    r.setShowMarginHandlers(false);
    QCOMPARE(r.marginEdgeAt(at.x()), -1);
}

void TestRuler::marks_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tabDist");
    QTest::addColumn<int>("marginLeft");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QList<bool>>("show"); // numbers, large lines, small lines
    QTest::addColumn<QList<int>>("numberX");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QList<int>>("large");
    // From the margin edge, small lines stand at odd multiples of the tick unit, large lines at
    // odd multiples of twice the unit, and numbers at multiples of four units, worth k times
    // Factor. In the main window row the edge is 5 and the unit 12, so small lines fall at 17,
    // large ones at 29 and number 1 at 53.
    QTest::addColumn<QList<int>>("small");

    // Columns 5..114 with the left margin edge at 55: numbers 40 pixels
    // either side of it, never at the edge itself.
    const QList<bool> all{true, true, true};
    // With a unit of 10, number 1 stands 40 pixels either side of the edge, at 15 and 95, and
    // replaces the large line there.
    QTest::newRow("both sides of the margin edge")
        << 120 << 10 << 50 << 1 << all << QList<int>{15, 95} << QList<int>{1, 1}
        << QList<int>{35, 75} << QList<int>{5, 25, 45, 65, 85, 105};
    // Factor 5 multiplies the value of each number and moves nothing.
    QTest::newRow("factor") << 120 << 10 << 50 << 5 << all << QList<int>{15, 95} << QList<int>{5, 5}
                            << QList<int>{35, 75} << QList<int>{5, 25, 45, 65, 85, 105};
    // With numbers off, large lines fill their places, the edge at 55 included.
    QTest::newRow("large lines at the number places without numbers")
        << 120 << 10 << 50 << 1 << QList<bool>{false, true, true} << QList<int>{} << QList<int>{}
        << QList<int>{15, 35, 55, 75, 95} << QList<int>{5, 25, 45, 65, 85, 105};
    QTest::newRow("nothing large")
        << 120 << 10 << 50 << 1 << QList<bool>{false, false, true} << QList<int>{} << QList<int>{}
        << QList<int>{} << QList<int>{5, 25, 45, 65, 85, 105};
    QTest::newRow("numbers only") << 120 << 10 << 50 << 1 << QList<bool>{true, false, false}
                                  << QList<int>{15, 95} << QList<int>{1, 1} << QList<int>{}
                                  << QList<int>{};
    // The main window: tick unit 12, no margin; numbers every 48 pixels from 5.
    QTest::newRow("main window") << 300 << 12 << 0 << 1 << all
                                 << QList<int>{53, 101, 149, 197, 245, 293}
                                 << QList<int>{1, 2, 3, 4, 5, 6}
                                 << QList<int>{29, 77, 125, 173, 221, 269}
                                 << QList<int>{17,  41,  65,  89,  113, 137,
                                               161, 185, 209, 233, 257, 281};
}

void TestRuler::marks()
{
    QFETCH(int, width);
    QFETCH(int, tabDist);
    QFETCH(int, marginLeft);
    QFETCH(int, factor);
    QFETCH(QList<bool>, show);
    QFETCH(QList<int>, numberX);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, large);
    QFETCH(QList<int>, small);

    TanlRuler r;
    // Height 24, the same as the main window's ruler.
    r.resize(width, 24);
    r.setTabDist(tabDist);
    // Marks are measured with no right margin; the right margin is set before the left one.
    r.SetMarginRight(0);
    r.SetMarginLeft(marginLeft);
    r.setFactor(factor);
    r.setShowNumbers(show[0]);
    r.setShowLargeLines(show[1]);
    r.setShowSmallLines(show[2]);
    // The marks are computed without painting, so this test needs no window.
    const TanlRuler::Marks m = r.marks();
    QList<int> xs, values;
    for (const auto& n : m.numbers) {
        xs << n.x;
        values << n.value;
    }
    QCOMPARE(xs, numberX);
    QCOMPARE(values, numbers);
    QCOMPARE(m.largeLines, large);
    QCOMPARE(m.smallLines, small);
}

// A few pixels of each painted part of a new ruler.
void TestRuler::painting()
{
    Rig rig;
    TanlRuler& r = *rig.ruler;
    // A light yellow paper color, so the writing area can be told apart from the palette colors.
    r.setColor(QColor(255, 255, 224));
    const QRgb face = r.palette().color(QPalette::Button).rgb();
    const QRgb shadow = r.palette().color(QPalette::Dark).rgb();
    const QRgb light = r.palette().color(QPalette::Light).rgb();
    const QRgb ink = r.palette().color(QPalette::WindowText).rgb();
    const QRgb paper = r.Color().rgb();
    const QRgb black = qRgb(0, 0, 0);
    // Unless these colors differ, the pixel checks below could pass while the wrong part is
    // painted.
    QVERIFY(face != shadow && face != paper && light != face);
    // Each call grabs a new picture, so every check sees the ruler's present state.
    const auto pixel = [&r](int x, int y) { return r.grab().toImage().pixel(x, y); };
    QCOMPARE(pixel(1, 1), face);     // frame
    QCOMPARE(pixel(298, 23), face);  // frame
    QCOMPARE(pixel(6, 6), shadow);   // left margin
    QCOMPARE(pixel(290, 6), shadow); // right margin
    QCOMPARE(pixel(34, 6), face);    // the left margin's handler, 34..35
    QCOMPARE(pixel(36, 6), paper);   // writing area
    QCOMPARE(pixel(45, 11), ink);    // small line 10 pixels from the margin edge
    QCOMPARE(pixel(45, 10), paper);
    QCOMPARE(pixel(55, 10), ink); // large line at 20
    QCOMPARE(pixel(55, 14), ink);
    QCOMPARE(pixel(55, 15), paper);
    QCOMPARE(pixel(46, 2), black);   // first-line marker's corner
    QCOMPARE(pixel(50, 9), black);   // its point
    QCOMPARE(pixel(50, 5), face);    // its inside
    QCOMPARE(pixel(255, 12), black); // right marker's point
    QCOMPARE(pixel(46, 24), black);  // block's lower corner
    QCOMPARE(pixel(50, 20), light);  // block's lit top
    int digit = 0;                   // the number 1, 40 pixels right of the margin edge
    // Rows 5 to 19 only. The number's dark pixels are counted in columns 70 to 80, around 35 + 40
    // = 75.
    const QImage band = r.grab().toImage().copy(0, 5, 300, 15);
    for (int x = 70; x <= 80; ++x)
        digit += darkPixels(band, x);
    QVERIFY(digit > 3);

    // With the handlers off, the left margin's shadow reaches x 34.
    r.setShowMarginHandlers(false);
    QCOMPARE(pixel(34, 6), shadow);

    // While dragging, the start place shows the marker's outline only.
    rig.press(50, 5);
    // A 30-pixel move, which is enough to start a drag of the first-line marker.
    rig.move(80, 5);
    QCOMPARE(pixel(46, 2), shadow);
    QCOMPARE(pixel(50, 5), paper);
    rig.release(80, 5);
    // After the release the outline is gone, and y 2 lies in the top border, so the face color
    // shows.
    QCOMPARE(pixel(46, 2), face);
}

void TestRuler::dragMarker_data()
{
    QTest::addColumn<int>("rulerTab");
    QTest::addColumn<Ops>("setup");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("slow");
    QTest::addColumn<QList<int>>("edges"); // first, left, right afterwards
    // An empty log cell means that only the first and last entries are checked.
    QTest::addColumn<QStringList>("log");  // checked when given

    // Markers grabbed in their middle, 4 pixels right of their edge.
    QTest::newRow("first right") << 10 << Ops{} << 0 << 20 << false << QList<int>{61, 46, 251}
                                 << QStringList{"click 0", "drag 0", "change 0"};
    // Slowly, step by step, the first-line marker reaches the lowest edge, 2.
    QTest::newRow("first to the far left")
        << 10 << Ops{} << 0 << -60 << true << QList<int>{2, 46, 251} << QStringList{};
    // A single jump past the marker's range is refused as a whole: the marker stays at 46, and no
    // drag event is logged.
    QTest::newRow("first too far in one move")
        << 10 << Ops{} << 0 << -60 << false << QList<int>{46, 46, 251}
        << QStringList{"click 0", "change 0"};
    // The marker stops on 201, which is 251 - 50.
    QTest::newRow("left stops 50 before the right marker")
        << 10 << Ops{} << 1 << 240 << true << QList<int>{46, 201, 251} << QStringList{};
    // The marker stops on 101, the first place it reaches that lies more than 50 past the
    // left-side edges at 46.
    QTest::newRow("right stops 50 after the others")
        << 10 << Ops{} << 2 << -240 << true << QList<int>{46, 46, 101} << QStringList{};
    QTest::newRow("right as far as the width allows")
        << 10 << Ops{} << 2 << 60 << true << QList<int>{46, 46, 291} << QStringList{};
    // A block drag reports the left marker and then the first-line marker, and its click and
    // change carry the block's id 3.
    QTest::newRow("block moves both") << 10 << Ops{} << 3 << 30 << false << QList<int>{71, 71, 251}
                                      << QStringList{"click 3", "drag 1", "drag 0", "change 3"};
    // Off the snapping grid: the left marker snaps, the first-line marker
    // goes the same way and stays 25 pixels to its left.
    QTest::newRow("block keeps an odd distance")
        << 10 << Ops{{opFirst, 20}} << 3 << 30 << false << QList<int>{46, 71, 251} << QStringList{};
    QTest::newRow("block stops with the first-line marker at the left")
        << 10 << Ops{{opFirst, 25}, {opLeft, 50}} << 3 << -40 << true << QList<int>{6, 31, 251}
        << QStringList{};
    // First 101 and left 61 move together until first reaches 201, the limit 50 before the right
    // marker; left keeps its 40-pixel gap and ends at 161.
    QTest::newRow("block stops with the first-line marker near the right")
        << 10 << Ops{{opFirst, 100}, {opLeft, 60}} << 3 << 140 << true << QList<int>{201, 161, 251}
        << QStringList{};
    // With a tab of 6, the 13-pixel move puts the left marker on 19.
    QTest::newRow("main window step") << 6 << Ops{{opFirst, 8}, {opLeft, 8}} << 1 << 13 << false
                                      << QList<int>{9, 19, 251} << QStringList{};
}

void TestRuler::dragMarker()
{
    QFETCH(int, rulerTab);
    QFETCH(Ops, setup);
    QFETCH(int, marker);
    QFETCH(int, dx);
    QFETCH(bool, slow);
    QFETCH(QList<int>, edges);
    QFETCH(QStringList, log);

    // Unlinked, so these drags draw no guide line over an editor.
    Rig rig(false);
    rig.ruler->setRulerTab(rulerTab);
    apply(*rig.ruler, setup);
    rig.drag(marker, dx, slow);
    QCOMPARE(rig.edges(), edges);
    // The block marker follows the left marker after every drag.
    QCOMPARE(rig.ruler->markerRect(TanlRuler::idBlock).left(), rig.ruler->GetIndentLeft());
    QVERIFY(!rig.ruler->isDragging());
    if (!log.isEmpty())
        QCOMPARE(rig.log, log);
    // Every drag begins with a click and ends with a change for the grabbed id, even when the
    // marker did not move.
    QCOMPARE(rig.log.first(), QStringLiteral("click %1").arg(marker));
    QCOMPARE(rig.log.last(), QStringLiteral("change %1").arg(marker));
}

// With the main window's tab of 6 a marker only ever moves by 6 pixels.
void TestRuler::snappingSteps()
{
    Rig rig(false);
    TanlRuler& r = *rig.ruler;
    r.setRulerTab(6);
    // Reads 13, so a press at x 17 grabs the marker 4 pixels right of its edge.
    r.SetIndentFirst(12);
    QList<int> places{r.GetIndentFirst()};
    rig.press(17, 5);
    // One pixel at a time up to 60 and back down to 20; only changes of place are recorded, so a
    // step that is not 6 would appear in the list.
    for (int x = 18; x <= 60; ++x) {
        rig.move(x, 5);
        if (r.GetIndentFirst() != places.last())
            places << r.GetIndentFirst();
    }
    for (int x = 59; x >= 20; --x) {
        rig.move(x, 5);
        if (r.GetIndentFirst() != places.last())
            places << r.GetIndentFirst();
    }
    rig.release(20, 5);
    // From 13 up to 55 and back, always 6 pixels at a time.
    QCOMPARE(places, QList<int>({13, 19, 25, 31, 37, 43, 49, 55, 49, 43, 37, 31, 25, 19, 13}));
}

// The guide line stands over the editor at the dragged marker's middle (or at
// the margin edge) and leaves nothing behind.
void TestRuler::guideLine()
{
    Rig rig;
    TanlRuler& r = *rig.ruler;
    // Waits until the window is on screen, so the editor grabs show its real painting.
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    const QImage before = rig.editor->grab().toImage();
    // -1 means that no guide line is drawn.
    QCOMPARE(r.guideLineX(), -1);

    rig.press(50, 5); // first-line marker at 46; the editor starts at 10
    QCOMPARE(r.guideLineX(), 40);
    // The editor is 200 pixels tall, and more than 40 dark pixels in the column shows a line drawn
    // there.
    QVERIFY(darkPixels(rig.editor->grab().toImage(), 40) > 40);
    rig.move(70, 5);
    QCOMPARE(r.GetIndentFirst(), 61);
    // Marker edge 61, whose middle is 65, minus the editor's offset of 10.
    QCOMPARE(r.guideLineX(), 55);
    const QImage during = rig.editor->grab().toImage();
    QVERIFY(darkPixels(during, 55) > 40);
    // The old column is back to its earlier pixels, so the line moved without leaving a trace.
    QCOMPARE(darkPixels(during, 40), darkPixels(before, 40));
    rig.release(70, 5);
    QCOMPARE(r.guideLineX(), -1);
    QCOMPARE(rig.editor->grab().toImage(), before);

    rig.press(36, 15); // left margin edge at 35, no offset
    // The margin edge 35 minus the offset of 10, without the 4-pixel middle used for markers.
    QCOMPARE(r.guideLineX(), 25);
    rig.release(36, 15);
    QCOMPARE(rig.editor->grab().toImage(), before);

    // Hiding the ruler in the middle of a drag ends it like a release.
    rig.log.clear();
    rig.press(65, 5); // the first-line marker now at 61
    rig.move(95, 5);
    r.hide();
    QCOMPARE(r.guideLineX(), -1);
    QVERIFY(!r.isDragging());
    // The hide produced the change event that a release would give.
    QCOMPARE(rig.log.last(), QStringLiteral("change 0"));
    QCOMPARE(rig.editor->grab().toImage(), before);
    r.show();
    // The drag already ended at the hide, so this release changes nothing and the edge keeps the
    // 91 set by the last move.
    rig.release(95, 5);
    QCOMPARE(r.GetIndentFirst(), 91);

    // Another editor mid-drag: the line moves there; none: the drag goes on.
    rig.press(95, 5);
    rig.move(115, 5);
    QTextEdit other(&rig.window);
    other.setGeometry(0, 100, 300, 100);
    other.show();
    // The old editor's picture is restored, and the new editor starts at x 0, so the line stands
    // at the marker middle 115 itself.
    r.setRichedit(&other);
    QCOMPARE(rig.editor->grab().toImage(), before);
    QCOMPARE(r.guideLineX(), 115);
    r.setRichedit(nullptr);
    QCOMPARE(r.guideLineX(), -1);
    // With no editor the drag goes on: a move to 135 puts the edge at 131.
    rig.move(135, 5);
    rig.release(135, 5);
    QCOMPARE(r.GetIndentFirst(), 131);
}

// A double click fires its event; its second press starts no drag, the
// next press does.
void TestRuler::doubleClick()
{
    Rig rig;
    TanlRuler& r = *rig.ruler;
    // Press and release without a move logs a click and a change for the left marker, and no drag.
    rig.press(50, 15);
    rig.release(50, 15);
    QTest::mouseDClick(&r, Qt::LeftButton, {}, {50, 15});
    QVERIFY(!r.isDragging());
    QCOMPARE(r.guideLineX(), -1);
    // After the double click the move carries nothing, so the left marker stays at 46.
    rig.move(80, 15);
    rig.release(80, 15);
    QCOMPARE(r.GetIndentLeft(), 46);
    QCOMPARE(rig.log, QStringList({"click 1", "change 1", "dblclick 1"}));

    rig.log.clear();
    // The next ordinary press drags again: 30 pixels takes the edge from 46 to 71.
    rig.press(50, 15);
    rig.move(80, 15);
    rig.release(80, 15);
    QCOMPARE(r.GetIndentLeft(), 71);
    QCOMPARE(rig.log, QStringList({"click 1", "drag 1", "change 1"}));

    // Off the markers a double click is a press like any other.
    rig.log.clear();
    // At the left margin edge, 35, a double click begins a margin drag the same way a press does.
    QTest::mouseDClick(&r, Qt::LeftButton, {}, {35, 15});
    QVERIFY(r.isDragging());
    rig.release(35, 15);
    QCOMPARE(rig.log, QStringList({"mclick 0", "mchange 0"}));
}

void TestRuler::marginDrag_data()
{
    QTest::addColumn<int>("pressX");
    QTest::addColumn<int>("toX");
    QTest::addColumn<QList<int>>("expected"); // margins left, right; edges first, left, right
    QTest::addColumn<QStringList>("log");

    // Pressed inside the 33 to 37 zone and moved 16 pixels, the left margin goes from 30 to 40,
    // and the left-side edges shift by the same 10, to 56.
    QTest::newRow("left wider") << 36 << 52 << QList<int>{40, 20, 56, 56, 251}
                                << QStringList{"mclick 0", "mdrag 0", "mchange 0"};
    // Down to a margin of 0, the edges move 30 left to 16; the slow slide logs three margin drag
    // events on the way.
    QTest::newRow("left to nothing")
        << 34 << 0 << QList<int>{0, 20, 16, 16, 251}
        << QStringList{"mclick 0", "mdrag 0", "mdrag 0", "mdrag 0", "mchange 0"};
    // Moving the right edge 13 pixels left widens the right margin to 30 and pulls the right
    // indent back to 241.
    QTest::newRow("right wider") << 275 << 262 << QList<int>{30, 30, 46, 46, 241}
                                 << QStringList{"mclick 1", "mdrag 1", "mchange 1"};
    // A 4-pixel move changes nothing and logs no drag event, but click and change are still
    // logged.
    QTest::newRow("held but not moved far enough")
        << 275 << 271 << QList<int>{30, 20, 46, 46, 251} << QStringList{"mclick 1", "mchange 1"};
}

void TestRuler::marginDrag()
{
    QFETCH(int, pressX);
    QFETCH(int, toX);
    QFETCH(QList<int>, expected);
    QFETCH(QStringList, log);

    Rig rig;
    TanlRuler& r = *rig.ruler;
    rig.press(pressX, 15);
    QVERIFY(r.isDragging());
    // A margin drag has no dragged marker.
    QCOMPARE(r.draggedMarker(), -1);
    rig.slide(pressX, toX, 15);
    // x 150 separates the two cases, choosing the edge the row dragged; the window is mapped
    // through because the ruler sits at the window's origin.
    QCOMPARE(
        r.guideLineX(),
        rig.editor
            ->mapFrom(&rig.window, QPoint(toX < 150 ? r.marginLeftEdge() : r.marginRightEdge(), 0))
            .x());
    rig.release(toX, 15);
    QCOMPARE(QList<int>({r.MarginLeft(), r.MarginRight(), r.GetIndentFirst(), r.GetIndentLeft(),
                         r.GetIndentRight()}),
             expected);
    QCOMPARE(rig.log, log);
    QCOMPARE(r.guideLineX(), -1);
}

void TestRuler::marginHandlersOff()
{
    Rig rig;
    TanlRuler& r = *rig.ruler;
    // Sends a move with no button held and reads the cursor only if the ruler set one of its own;
    // otherwise it returns the default arrow.
    const auto hover = [&r](int x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 15), r.mapToGlobal(QPointF(x, 15)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&r, &move);
        return r.testAttribute(Qt::WA_SetCursor) ? r.cursor().shape() : Qt::ArrowCursor;
    };
    QCOMPARE(hover(35), Qt::SizeHorCursor);
    QCOMPARE(hover(100), Qt::ArrowCursor);
    // x 276 lies inside the right edge's zone, 273 to 277.
    QCOMPARE(hover(276), Qt::SizeHorCursor);
    QCOMPARE(hover(50), Qt::ArrowCursor); // over the left marker
    QCOMPARE(hover(35), Qt::SizeHorCursor);

    // Turning the handlers off clears the ruler's own cursor at once, not at the next mouse move.
    r.setShowMarginHandlers(false);
    QVERIFY(!r.testAttribute(Qt::WA_SetCursor));
    QCOMPARE(hover(35), Qt::ArrowCursor);
    QVERIFY(!r.testAttribute(Qt::WA_SetCursor));
    // With the handlers off, a press at the edge starts no drag, and nothing at all is logged.
    rig.press(35, 15);
    QVERIFY(!r.isDragging());
    rig.move(60, 15);
    rig.release(60, 15);
    QCOMPARE(r.MarginLeft(), 30);
    QVERIFY(rig.log.isEmpty());
}

// A full application, because the tests create and paint widgets.
QTEST_MAIN(TestRuler)
#include "tst_ruler.moc"
