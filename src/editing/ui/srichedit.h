#pragma once

#include "document/markup.h"

#include <QByteArray>
#include <QColor>
#include <QMargins>
#include <QTextCursor>
#include <QTextEdit>

#include <vector>

// The rich-text editor control: a QTextEdit that loads and stores the
// editor's RTF, with the classic rich edit behaviour the editing commands
// rely on (selection margin, text limit, formatting rectangle, line and
// column of the caret, the selection's attributes in points and style bits)
// and a clipboard that carries RTF and plain text only.
//
// Positions are those of plainText(): a paragraph break counts as one
// character, so a position found in the plain text is a selection position.
class TSRichEdit : public QTextEdit
{
    Q_OBJECT
    Q_PROPERTY(bool SelectionBar READ SelectionBar WRITE setSelectionBar)

public:
    // Style bits of the selection's character attributes.
    enum StyleBit { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    // Paragraph alignment values.
    enum { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

    static constexpr int DefaultTextLimit = 200000;
    static constexpr int SelectionBarWidth = 8;

    explicit TSRichEdit(QWidget* parent = nullptr);

    // A left margin in which a click selects the line beside it, a double
    // click the paragraph and a drag whole lines. Off by default.
    bool SelectionBar() const { return m_selectionBar; }
    void setSelectionBar(bool on);

    // Zero-based visual line (wrapped lines count) of the selection start,
    // and the selection start's column in that line.
    int CurrentLine() const;
    int CurrentColumn() const;

    // The whole content as the editor's RTF, and loading it. Loading leaves
    // no undo step and clears the modified flag; it is never cut at the text
    // limit, so a longer stored topic keeps all of its text.
    QByteArray rtf() const;
    void setRtf(QByteArrayView rtf);
    QByteArray selectionRtf() const;
    // Empties the text, as loading an empty topic does: no undo step, and
    // the formatting rectangle stays.
    void clear();
    QString plainText() const { return toPlainText(); }

    bool isModified() const;
    void setModified(bool modified);
    bool canUndo() const;
    // Undoes the last step (as Ctrl+Z and the context menu do); a formatting
    // command's step selects again what the command changed, where Qt would
    // leave a caret at one end of it.
    void undo();
    // A formatting command between these two is one undo step.
    void beginFormatting();
    void endFormatting();

    // Typing and pasting that would make the text longer than this are refused.
    int textLimit() const { return m_textLimit; }
    void setTextLimit(int limit) { m_textLimit = limit; }
    int textLength() const;

    // Distance of the text from the left, top and right edges of the view
    // (the formatting rectangle); 4, 1 and 4 pixels unless set.
    QMargins formattingMargins() const { return m_margins; }
    void setFormattingMargins(const QMargins& margins);

    int selectionStart() const;
    int selectionLength() const;
    void setSelection(int start, int length);

    // Character attributes of the selection, or of the insertion point when
    // nothing is selected. A style bit is set when the whole selection has
    // it; size 0 and an empty font name mean mixed; an invalid colour means
    // mixed colours. Text without a colour of its own counts as black.
    int selectionStyle() const;
    void setSelectionStyle(int bits);
    QColor selectionColor() const;
    void setSelectionColor(const QColor& color);
    int selectionSize() const; // points
    // Help markup at the caret (at the end of any selection) in the given
    // colour; the insertion point keeps its colour. One edit block, so one
    // undo step.
    void insertMarkup(const QString& text, const QColor& colour);
    // A hotspot and its link marker, one undo step. The selection becomes
    // the hotspot: underlined for a pop-up, struck out and not underlined for
    // a jump, green unless the link has an appearance mark. With nothing
    // selected, `textWhenEmpty` is written at the caret as the hotspot (an
    // empty one writes the marker alone). The marker follows in the
    // highlight colour; typing goes on without the hotspot's style, in the
    // colour the text had.
    void insertLink(const markup::Link& link, const QString& textWhenEmpty,
                    const QColor& highlight);
    // Shows the end of the non-scrolling region: selects the first
    // "[keepn]", else the first "[endstatic]"; with neither, writes
    // "[endstatic]" at the caret (after any selection) in the highlight
    // colour, at 8 points where the text is larger than 12, one undo step.
    // Returns whether it wrote the marker.
    bool endRegion(const QColor& highlight);
    void setSelectionSize(int points);
    QString selectionFontName() const;
    void setSelectionFontName(const QString& name);

    // Paragraph attributes of the paragraph holding the selection start;
    // setting them changes every paragraph the selection touches. Indents in
    // points: the first indent is the first line's distance from the left
    // edge, the left indent that of the other lines measured from the first
    // line, the right indent the distance from the right edge.
    int paragraphAlignment() const;
    void setParagraphAlignment(int alignment);
    bool paragraphBullet() const;
    void setParagraphBullet(bool on);
    int firstIndent() const;
    void setFirstIndent(int points);
    int leftIndent() const;
    void setLeftIndent(int points);
    int rightIndent() const;
    void setRightIndent(int points);

Q_SIGNALS:
    void OnHScroll(QObject* sender);
    void OnVScroll(QObject* sender);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The selection of a formatting command, by the undo step it made.
    struct FormattingStep {
        int step;
        int anchor;
        int position;
    };

    void applyFormattingRect();
    bool inSelectionBar(const QPoint& viewportPos) const;
    QTextCursor lineAt(const QPoint& viewportPos) const;
    bool fits(qsizetype added, bool replacesSelection = true) const;
    template <typename F> void forEachSelectedBlock(F f);
    void mergeSelectionFormat(const QTextCharFormat& format);
    void setIndents(int firstTwips, int leftTwips, int mask);

    bool m_selectionBar = false;
    int m_textLimit = DefaultTextLimit;
    QMargins m_margins{4, 1, 4, 0};
    bool m_barDragging = false;
    int m_barAnchorStart = 0;
    int m_barAnchorEnd = 0;
    QTextCursor m_formatting;
    std::vector<FormattingStep> m_formattingSteps;
    bool m_stepAdded = false;
};
