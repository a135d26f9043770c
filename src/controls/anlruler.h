#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class TGuideOverlay;

// A horizontal ruler for a rich-text editor: grey margins, a writing area,
// ticks and numbers, three indent markers (first line, left, right) and a
// block under the left marker that moves the first-line and left markers
// together, and optionally two draggable margin edges. While something is
// dragged a dotted guide line stands over the linked editor.
//
// Everything is in pixels from the ruler's left edge; turning positions
// into paragraph indents is the owner's business. A marker's position is
// its left edge; setting an indent v puts that edge at v + 1.
//
// The geometry (marker places, hit tests, snapping, tick places) is public
// and independent of painting, so that it can be checked without a screen.
class TanlRuler : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QWidget* Richedit READ Richedit WRITE setRichedit)
    Q_PROPERTY(int RulerTab READ RulerTab WRITE setRulerTab)
    Q_PROPERTY(int MinIndentDist READ MinIndentDist WRITE setMinIndentDist)
    Q_PROPERTY(int Factor READ Factor WRITE setFactor)
    Q_PROPERTY(int TabDist READ TabDist WRITE setTabDist)
    Q_PROPERTY(int MarginLeft READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(int MarginRight READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(int BorderLeft READ BorderLeft WRITE setBorderLeft)
    Q_PROPERTY(int BorderUp READ BorderUp WRITE setBorderUp)
    Q_PROPERTY(int BorderDown READ BorderDown WRITE setBorderDown)
    Q_PROPERTY(int BorderRight READ BorderRight WRITE setBorderRight)
    Q_PROPERTY(int IndentFirst READ GetIndentFirst WRITE SetIndentFirst)
    Q_PROPERTY(int IndentLeft READ GetIndentLeft WRITE SetIndentLeft)
    Q_PROPERTY(int IndentRight READ GetIndentRight WRITE SetIndentRight)
    Q_PROPERTY(bool ShowSmallLines READ ShowSmallLines WRITE setShowSmallLines)
    Q_PROPERTY(bool ShowLargeLines READ ShowLargeLines WRITE setShowLargeLines)
    Q_PROPERTY(bool ShowIndents READ ShowIndents WRITE setShowIndents)
    Q_PROPERTY(bool ShowNumbers READ ShowNumbers WRITE setShowNumbers)
    Q_PROPERTY(bool ShowMarginHandlers READ ShowMarginHandlers WRITE setShowMarginHandlers)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)

public:
    // IndentID values of the marker events.
    enum { idFirst = 0, idLeft = 1, idRight = 2, idBlock = 3 };
    // MarginID values of the margin events.
    enum { idMarginLeft = 0, idMarginRight = 1 };

    static constexpr int MarkerWidth = 9;
    static constexpr int MarkerHeight = 8;
    static constexpr int BlockHeight = 7;
    // How far from a margin edge a press still grabs it.
    static constexpr int MarginGrab = 2;

    explicit TanlRuler(QWidget* parent = nullptr);
    ~TanlRuler() override;

    QSize sizeHint() const override { return {300, 25}; }

    // The widget the guide line is drawn over (normally the editor), or none.
    QWidget* Richedit() const { return m_richedit; }
    void setRichedit(QWidget* editor);

    int GetIndentFirst() const { return m_left[idFirst]; }
    int GetIndentLeft() const { return m_left[idLeft]; }
    int GetIndentRight() const { return m_left[idRight]; }
    void SetIndentFirst(int v);
    void SetIndentLeft(int v);
    void SetIndentRight(int v);

    int MarginLeft() const { return m_marginLeft; }
    int MarginRight() const { return m_marginRight; }
    void SetMarginLeft(int v);
    void SetMarginRight(int v);

    // Values outside 1..255 (RulerTab) and 1..30000 (Factor, TabDist) are
    // refused: they are divisors.
    int RulerTab() const { return m_rulerTab; }
    void setRulerTab(int v);
    int MinIndentDist() const { return m_minIndentDist; }
    void setMinIndentDist(int v);
    int Factor() const { return m_factor; }
    void setFactor(int v);
    int TabDist() const { return m_tabDist; }
    void setTabDist(int v);

    int BorderLeft() const { return m_borderLeft; }
    void setBorderLeft(int v);
    int BorderUp() const { return m_borderUp; }
    void setBorderUp(int v);
    int BorderDown() const { return m_borderDown; }
    void setBorderDown(int v);
    int BorderRight() const { return m_borderRight; }
    void setBorderRight(int v);

    bool ShowSmallLines() const { return m_showSmallLines; }
    void setShowSmallLines(bool on);
    bool ShowLargeLines() const { return m_showLargeLines; }
    void setShowLargeLines(bool on);
    bool ShowIndents() const { return m_showIndents; }
    void setShowIndents(bool on);
    bool ShowNumbers() const { return m_showNumbers; }
    void setShowNumbers(bool on);
    bool ShowMarginHandlers() const { return m_showMarginHandlers; }
    void setShowMarginHandlers(bool on);

    // Colour of the writing area. The numbers use the widget's font and,
    // with the ticks, the palette's WindowText colour.
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);

    // --- Geometry, independent of painting ---

    // Tops of the markers for a ruler of the given height, by IndentID.
    struct MarkerTops {
        int first;
        int left; // also the right marker's
        int block;
    };
    static MarkerTops markerTops(int height, int borderUp, int borderDown);
    // A marker's area in ruler coordinates, by IndentID (the block's left
    // edge is the left marker's).
    QRect markerRect(int id) const;
    // The marker under a point, or -1 (also when the markers are hidden).
    int markerAt(const QPoint& pos) const;
    // Inner edges of the margins (x of the writing area's first column and of
    // the column right of its last).
    int marginLeftEdge() const { return m_borderLeft + m_marginLeft; }
    int marginRightEdge() const { return width() - m_marginRight - m_borderRight; }
    // The margin edge a press at x grabs, or -1 (always -1 without handlers).
    int marginEdgeAt(int x) const;
    // x rounded down to a multiple of RulerTab, toward zero for negatives.
    int snap(int x) const { return m_rulerTab * (x / m_rulerTab); }
    // Whether an indent setter would take v, leaving aside the
    // "same as the current edge" test.
    bool indentAccepted(int id, int v) const;

    // What the tick row shows, in ruler x.
    struct Number {
        int x;
        int value;
    };
    struct Marks {
        QList<Number> numbers;
        QList<int> largeLines;
        QList<int> smallLines;
    };
    Marks marks() const;

    // State of a drag, for the owner and for checks.
    bool isDragging() const { return m_drag != Drag::None; }
    int draggedMarker() const { return m_drag == Drag::Marker ? m_dragId : -1; }
    // x of the guide line in the Richedit's coordinates, or -1 when none is shown.
    int guideLineX() const;

Q_SIGNALS:
    void OnIndentChange(QObject* sender, int IndentID);
    void OnIndentDrag(QObject* sender, int IndentID);
    void OnIndentClick(QObject* sender, int IndentID);
    void OnIndentDblClick(QObject* sender, int IndentID);
    void OnMarginChange(QObject* sender, int MarginID);
    void OnMarginDrag(QObject* sender, int MarginID);
    void OnMarginClick(QObject* sender, int MarginID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Drag { None, Marker, MarginLeft, MarginRight };

    void placeIndent(int id, int v);
    void moveBlock(int v);
    void paintMarker(QPainter& p, int id, int left, bool ghost) const;
    // Ruler x to the Richedit's x.
    int toEditorX(int rulerX) const;
    void showGuide(int rulerX);
    void hideGuide();
    void endDrag();
    void setIntValue(int& field, int v);
    void setFlag(bool& field, bool on);

    QPointer<QWidget> m_richedit;
    QPointer<TGuideOverlay> m_overlay;

    int m_rulerTab = 10;
    int m_minIndentDist = 50;
    int m_factor = 1;
    int m_tabDist = 10;
    int m_marginLeft = 30;
    int m_marginRight = 20;
    int m_borderLeft = 5;
    int m_borderUp = 5;
    int m_borderDown = 5;
    int m_borderRight = 5;
    bool m_showSmallLines = true;
    bool m_showLargeLines = true;
    bool m_showIndents = true;
    bool m_showNumbers = true;
    bool m_showMarginHandlers = true;
    QColor m_color;

    // Left edges by IndentID; the block's always equals the left marker's.
    int m_left[4] = {0, 0, 0, 0};

    Drag m_drag = Drag::None;
    int m_dragId = -1;
    int m_grabX = 0;
    int m_guideX = -1; // ruler x of the guide line, -1 when none
    int m_startLeft[4] = {0, 0, 0, 0};
    bool m_dblClicked = false;
};
