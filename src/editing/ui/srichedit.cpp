/*
 * TSRichEdit is the topic editor. It stores text as RTF through rtf::write and rtf::read, and it
 * keeps typed, pasted and input-method text within the ANSI code page and a character limit.
 * Formatting commands run between beginFormatting() and endFormatting(); each one that makes an
 * undo step records that step's number with its selection, so undo() can restore the selection.
 * The selection getters combine the formats of every run selected, giving a "mixed" value when
 * they differ. An optional selection bar in the left margin selects lines and paragraphs with the
 * mouse.
 */
#include "editing/ui/srichedit.h"

#include "editing/rtfcommon.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"
#include "platform/ansicodec.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>

namespace
{

// The clipboard names of RTF: the usual MIME types, and the name Windows
// programs register ("Rich Text Format") as Qt spells a native format.
const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlt = QStringLiteral("application/rtf");
const QString kRtfWindows =
    QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"");

QByteArray rtfFrom(const QMimeData* source)
{
    // The types are tried in a fixed order and the first non-empty one wins; an empty result means
    // the source has no RTF.
    for (const QString& type : {kRtfMime, kRtfMimeAlt, kRtfWindows}) {
        if (source->hasFormat(type)) {
            const QByteArray data = source->data(type);
            if (!data.isEmpty())
                return data;
        }
    }
    return {};
}

// What the code page can hold of the text, as the stored topic will have it.
QString ansiText(const QString& text)
{
    return ansi::storable(text);
}

int twips(qreal pixels)
{
    return qRound(pixels * rtf::TwipsPerPixel);
}

int leftTwips(const QTextBlock& block, const QTextDocument* doc)
{
    const QTextBlockFormat f = block.blockFormat();
    // Both parts are pixels: the left margin plus Qt's indent level times the document's indent
    // width, so indent level 1 counts as one indent width further in.
    return twips(f.leftMargin() + f.indent() * doc->indentWidth());
}

// The first-line indent, relative to the left one.
int firstLineTwips(const QTextBlock& block)
{
    return twips(rtf::firstLineIndent(block.blockFormat(), block.textList() != nullptr));
}

} // namespace

TSRichEdit::TSRichEdit(QWidget* parent) : QTextEdit(parent)
{
    setFont(rtf::baseFont());
    // 720 twips, the \deftab720 of the stored RTF, converted to pixels.
    setTabStopDistance(720 / rtf::TwipsPerPixel);
    // Tab is text here, not a move to the next control.
    setTabChangesFocus(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    applyFormattingRect();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { Q_EMIT OnHScroll(this); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { Q_EMIT OnVScroll(this); });
    // A new step takes the place of every step undone before it.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] {
        m_stepAdded = true;
        // After an undo the step count drops, and a new step takes the next number, so any record
        // at or above the new count names a step that can no longer be redone. Example: with
        // records at steps 4 and 5, two undos bring the count to 3; a new edit makes it 4, and
        // both records are dropped.
        const int step = document()->availableUndoSteps();
        std::erase_if(m_formattingSteps, [step](const FormattingStep& s) { return s.step >= step; });
    });
}

void TSRichEdit::setSelectionBar(bool on)
{
    if (m_selectionBar == on)
        return;
    m_selectionBar = on;
    // Tracking turns on with the bar; turning the bar off leaves it as it was.
    viewport()->setMouseTracking(on || viewport()->hasMouseTracking());
    applyFormattingRect();
}

void TSRichEdit::setFormattingMargins(const QMargins& margins)
{
    m_margins = margins;
    applyFormattingRect();
}

// The root frame's margins stand for the formatting rectangle; the selection
// bar widens the left one.
void TSRichEdit::applyFormattingRect()
{
    QTextDocument* doc = document();
    // With the document margin at 0, only the root frame's margins place the text.
    doc->setDocumentMargin(0);
    QTextFrameFormat f = doc->rootFrame()->frameFormat();
    // inSelectionBar tests the same width, so clicks left of where the text starts fall in the
    // bar.
    f.setLeftMargin(m_margins.left() + (m_selectionBar ? SelectionBarWidth : 0));
    f.setTopMargin(m_margins.top());
    f.setRightMargin(m_margins.right());
    f.setBottomMargin(m_margins.bottom());
    doc->rootFrame()->setFrameFormat(f);
}

int TSRichEdit::CurrentLine() const
{
    // With a selection, the line is that of its start.
    const int pos = textCursor().selectionStart();
    const QTextDocument* doc = document();
    const QTextBlock block = doc->findBlock(pos);
    // Lays the document out up to this block, so that line counts are known.
    doc->documentLayout()->blockBoundingRect(block);
    int line = 0;
    for (QTextBlock b = doc->begin(); b.isValid() && b != block; b = b.next())
        line += qMax(1, b.layout()->lineCount());
    if (block.isValid()) {
        const QTextLine l = block.layout()->lineForTextPosition(pos - block.position());
        if (l.isValid())
            line += l.lineNumber();
    }
    return line;
}

int TSRichEdit::CurrentColumn() const
{
    const int pos = textCursor().selectionStart();
    const QTextDocument* doc = document();
    const QTextBlock block = doc->findBlock(pos);
    if (!block.isValid())
        return 0;
    doc->documentLayout()->blockBoundingRect(block);
    const QTextLine l = block.layout()->lineForTextPosition(pos - block.position());
    // Counted from the start of the visual line, from 0. Example: position 25 in a block starting
    // at 10, whose line starts at offset 12, gives 25 - 10 - 12 = 3.
    return pos - block.position() - (l.isValid() ? l.textStart() : 0);
}

QByteArray TSRichEdit::rtf() const
{
    return rtf::write(*document());
}

void TSRichEdit::setRtf(QByteArrayView data)
{
    // Loading is no edit: no undo step, not even for the margins.
    document()->setUndoRedoEnabled(false);
    rtf::read(data, document());
    // Reapplied after the read, still with undo off, so the formatting rectangle also holds for
    // the loaded document.
    applyFormattingRect();
    document()->setUndoRedoEnabled(true);
    QTextCursor c(document());
    // A fresh cursor puts the caret at the start and drops any old selection; the loaded text
    // counts as unmodified.
    setTextCursor(c);
    document()->setModified(false);
}

void TSRichEdit::clear()
{
    document()->setUndoRedoEnabled(false);
    QTextEdit::clear(); // a fresh document, without the margins
    // QTextEdit keeps the caret's character format across a clear: text typed
    // into an empty topic would take the look of where the caret was before.
    QTextCursor all(document());
    all.setBlockCharFormat(QTextCharFormat());
    setTextCursor(all);
    setCurrentCharFormat(QTextCharFormat());
    // The cleared document is new, so the margins have to be set on it again.
    applyFormattingRect();
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
}

QByteArray TSRichEdit::selectionRtf() const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return {};
    // Partial paragraphs follow the rtf::write rule: a last paragraph cut before its mark gets no
    // closing \par.
    return rtf::write(*document(), c.selectionStart(), c.selectionEnd());
}

bool TSRichEdit::isModified() const
{
    return document()->isModified();
}

void TSRichEdit::setModified(bool modified)
{
    document()->setModified(modified);
}

void TSRichEdit::undo()
{
    if (isReadOnly())
        return;
    // endFormatting records the step count as it is after the command, so the record whose step
    // equals the count before this undo belongs to the step being undone.
    const int step = document()->availableUndoSteps();
    QTextEdit::undo();
    for (const FormattingStep& s : m_formattingSteps) {
        if (s.step != step)
            continue;
        // characterCount includes the final paragraph mark, so last is the highest caret position;
        // the positions are clamped because the text may be shorter now.
        const int last = document()->characterCount() - 1;
        QTextCursor c(document());
        c.setPosition(std::clamp(s.anchor, 0, last));
        c.setPosition(std::clamp(s.position, 0, last), QTextCursor::KeepAnchor);
        setTextCursor(c);
        break;
    }
}

void TSRichEdit::beginFormatting()
{
    // The edit block belongs to the document, so every change made through any cursor until
    // endFormatting joins one undo step.
    m_formatting = textCursor();
    // Cleared here, so that only a step added by this command counts.
    m_stepAdded = false;
    m_formatting.beginEditBlock();
}

void TSRichEdit::endFormatting()
{
    m_formatting.endEditBlock();
    // Only a command that changed something made a step of its own.
    if (m_stepAdded)
        m_formattingSteps.push_back({document()->availableUndoSteps(), m_formatting.anchor(),
                                     m_formatting.position()});
    m_formatting = QTextCursor();
}

bool TSRichEdit::canUndo() const
{
    return document()->isUndoAvailable();
}

int TSRichEdit::textLength() const
{
    // characterCount counts the final paragraph mark, so an empty document has length 0.
    return document()->characterCount() - 1;
}

bool TSRichEdit::fits(qsizetype added, bool replacesSelection) const
{
    const qsizetype removed = replacesSelection ? selectionLength() : 0;
    // Example: with a limit of 100 and 98 characters, replacing a 5-character selection by 7 gives
    // 98 - 5 + 7 = 100, which fits.
    return textLength() - removed + added <= m_textLimit;
}

int TSRichEdit::selectionStart() const
{
    return textCursor().selectionStart();
}

int TSRichEdit::selectionLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TSRichEdit::setSelection(int start, int length)
{
    const int last = textLength();
    QTextCursor c = textCursor();
    // Both ends are clamped to 0..textLength(); a length running past the end stops there, and a
    // negative length selects backwards from start.
    c.setPosition(qBound(0, start, last));
    c.setPosition(qBound(0, start + length, last), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// ------------------------------------------------------------ attributes

namespace
{

// Calls f for the format of every run the selection covers, or for the
// insertion format when nothing is selected.
template <typename F> void forEachSelectedFormat(const QTextCursor& c, F f)
{
    // With no selection the format is the insertion one, the format typing would use.
    if (!c.hasSelection()) {
        f(c.charFormat());
        return;
    }
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    bool any = false;
    for (QTextBlock b = c.document()->findBlock(start); b.isValid() && b.position() < end;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Fragments that end at or before the start, or begin at or after the end, lie outside
            // the selection.
            if (fr.position() + fr.length() <= start || fr.position() >= end)
                continue;
            f(fr.charFormat());
            any = true;
        }
    }
    // A selection of paragraph marks only has no fragments, and falls back to the cursor's format.
    if (!any)
        f(c.charFormat());
}

} // namespace

int TSRichEdit::selectionStyle() const
{
    // Every bit starts set and each run ANDs its own in, so a style survives only if every run has
    // it. Example: runs with bold and italic and with bold alone give fsBold.
    int common = fsBold | fsItalic | fsUnderline | fsStrikeOut;
    const QFont defaults = document()->defaultFont();
    forEachSelectedFormat(textCursor(), [&](const QTextCharFormat& f) {
        const rtf::CharAttributes a = rtf::charAttributes(f, defaults);
        int bits = 0;
        bits |= a.bold ? fsBold : 0;
        bits |= a.italic ? fsItalic : 0;
        bits |= a.underline ? fsUnderline : 0;
        bits |= a.strike ? fsStrikeOut : 0;
        common &= bits;
    });
    return common;
}

QColor TSRichEdit::selectionColor() const
{
    QColor result;
    bool first = true;
    const QFont defaults = document()->defaultFont();
    forEachSelectedFormat(textCursor(), [&](const QTextCharFormat& f) {
        const QColor a = rtf::charAttributes(f, defaults).color;
        // An unset colour counts as black, colour 0 of the stored RTF.
        const QColor c = a.isValid() ? a : QColor(Qt::black);
        if (first)
            result = c;
        else if (result.isValid() && result.rgb() != c.rgb())
            result = QColor();
        first = false;
    });
    return result;
}

int TSRichEdit::selectionSize() const
{
    int result = -1;
    const QFont defaults = document()->defaultFont();
    forEachSelectedFormat(textCursor(), [&](const QTextCharFormat& f) {
        const int points = int(rtf::charAttributes(f, defaults).points);
        // -1 means no run seen yet and 0 means mixed; sizes are truncated, so 10.5 points counts
        // as 10.
        if (result == -1)
            result = points;
        else if (result != points)
            result = 0;
    });
    return qMax(0, result);
}

QString TSRichEdit::selectionFontName() const
{
    QString result;
    bool first = true;
    bool mixed = false;
    const QFont defaults = document()->defaultFont();
    forEachSelectedFormat(textCursor(), [&](const QTextCharFormat& f) {
        const QString name = rtf::charAttributes(f, defaults).family;
        if (first)
            result = name;
        else if (result.compare(name, Qt::CaseInsensitive) != 0)
            mixed = true;
        first = false;
    });
    return mixed ? QString() : result;
}

void TSRichEdit::mergeSelectionFormat(const QTextCharFormat& format)
{
    mergeCurrentCharFormat(format);
}

void TSRichEdit::setSelectionStyle(int bits)
{
    QTextCharFormat f;
    // All four styles are set every time, so a cleared bit switches that style off across the
    // whole selection.
    f.setFontWeight(bits & fsBold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(bits & fsItalic);
    f.setFontUnderline(bits & fsUnderline);
    f.setFontStrikeOut(bits & fsStrikeOut);
    mergeSelectionFormat(f);
}

void TSRichEdit::setSelectionColor(const QColor& color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeSelectionFormat(f);
}

void TSRichEdit::insertMarkup(const QString& text, const QColor& colour)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        // The selection collapses to its end, so the markup goes after the selected text instead
        // of replacing it.
        cursor.setPosition(cursor.selectionEnd());
        setTextCursor(cursor);
    }
    // Read after the collapse, so it is the typing colour at the insertion point; an unset colour
    // comes back as explicit black.
    const QColor before = selectionColor();
    cursor.beginEditBlock();
    setSelectionColor(colour);
    insertPlainText(text);
    // The text is inserted in the markup colour, and typing afterwards goes on in the colour from
    // before; both changes make one undo step.
    setSelectionColor(before);
    cursor.endEditBlock();
}

void TSRichEdit::insertLink(const markup::Link& link, const QString& textWhenEmpty,
                            const QColor& highlight)
{
    static const QColor green(0x00, 0x80, 0x00);
    QTextCursor c = textCursor();
    // The colour typing had at the end of the selection comes back after
    // the marker; a selection of mixed colours gives its last one.
    QTextCursor end(document());
    end.setPosition(c.selectionEnd());
    const QTextCharFormat before = c.hasSelection() ? end.charFormat() : c.charFormat();

    QTextCharFormat hotspot;
    if (link.popup) {
        hotspot.setFontUnderline(true);
    } else {
        // A jump carries no underline, also where only part of it had one:
        // the help compiler would read that part as a pop-up.
        hotspot.setFontStrikeOut(true);
        hotspot.setFontUnderline(false);
    }
    // Only a link without a mark gets the green hotspot colour.
    if (link.mark.isEmpty())
        hotspot.setForeground(green);

    c.beginEditBlock();
    if (c.hasSelection()) {
        c.mergeCharFormat(hotspot);
        // Collapsed to the end of the hotspot, so the marker follows it.
        c.setPosition(c.selectionEnd());
    } else {
        QTextCharFormat f = c.charFormat();
        f.merge(hotspot);
        // With no selection and no text to insert, only the typing format changes, so the next
        // characters typed form the hotspot.
        if (!textWhenEmpty.isEmpty())
            c.insertText(ansiText(textWhenEmpty), f);
        else
            c.setCharFormat(f);
    }
    // The marker keeps the hotspot's format but drops its hotspot attribute and takes the
    // highlight colour, so it is not part of the hotspot.
    QTextCharFormat marker = c.charFormat();
    if (link.popup)
        marker.setFontUnderline(false);
    else
        marker.setFontStrikeOut(false);
    marker.setForeground(highlight);
    c.insertText(ansiText(markup::linkMarker(link)), marker);
    // Typing after the marker gets back the colour it had at the end of the selection, or no
    // colour if it had none.
    if (before.hasProperty(QTextFormat::ForegroundBrush))
        marker.setForeground(before.foreground());
    else
        marker.clearForeground();
    c.setCharFormat(marker);
    c.endEditBlock();
    setTextCursor(c);
}

bool TSRichEdit::endRegion(const QColor& highlight)
{
    const QString text = toPlainText();
    // If either marker text already appears anywhere, KeepN being checked first, that first
    // occurrence is selected, nothing is inserted, and false is returned.
    for (const QLatin1String found :
         {QLatin1String(markup::KeepN), QLatin1String(markup::EndStatic)}) {
        const qsizetype at = text.indexOf(found);
        if (at >= 0) {
            setSelection(int(at), int(found.size()));
            return false;
        }
    }
    QTextCursor c = textCursor();
    c.setPosition(c.selectionEnd());
    const QTextCharFormat before = c.charFormat();
    QTextCharFormat f = before;
    f.setForeground(highlight);
    // Next to text above 12 points the marker is set at 8 points; otherwise it keeps the
    // surrounding size. Example: in 14-point text the marker is 8 points.
    if (rtf::charAttributes(before, document()->defaultFont()).points > 12)
        f.setFontPointSize(8);
    c.beginEditBlock();
    c.insertText(QLatin1String(markup::EndStatic), f);
    // Typing after the marker continues in the format the caret had before it.
    c.setCharFormat(before);
    c.endEditBlock();
    setTextCursor(c);
    return true;
}

void TSRichEdit::setSelectionSize(int points)
{
    // Zero, which selectionSize() gives for a mixed selection, and negative sizes change nothing.
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeSelectionFormat(f);
}

void TSRichEdit::setSelectionFontName(const QString& name)
{
    if (name.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({name});
    // The style hint comes from the font's RTF family word, so that Qt can match a similar font
    // where the named one is missing.
    const QByteArray word = rtf::familyWord(name, {}, QFont::AnyStyle);
    f.setFontStyleHint(word == "swiss"    ? QFont::SansSerif
                       : word == "roman"  ? QFont::Serif
                       : word == "modern" ? QFont::TypeWriter
                       : word == "script" ? QFont::Cursive
                                          : QFont::AnyStyle);
    mergeSelectionFormat(f);
}

template <typename F> void TSRichEdit::forEachSelectedBlock(F f)
{
    // Every block from the one holding the selection's start to the one holding its end, both
    // included, is visited; with no selection only the caret's block. The single edit block makes
    // the whole command one undo step.
    const QTextCursor c = textCursor();
    QTextCursor edit(document());
    edit.beginEditBlock();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        f(b);
        if (b == last)
            break;
    }
    edit.endEditBlock();
}

int TSRichEdit::paragraphAlignment() const
{
    const QTextBlock b = document()->findBlock(selectionStart());
    const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Only the horizontal bits count; justified text is reported as left.
    if (a & Qt::AlignHCenter)
        return taCenter;
    if (a & Qt::AlignRight)
        return taRightJustify;
    return taLeftJustify;
}

void TSRichEdit::setParagraphAlignment(int alignment)
{
    QTextBlockFormat f;
    f.setAlignment(alignment == taCenter         ? Qt::AlignHCenter
                   : alignment == taRightJustify ? Qt::AlignRight
                                                 : Qt::AlignLeft);
    QTextCursor c = textCursor();
    // mergeBlockFormat changes only the alignment, in every paragraph the selection touches.
    c.mergeBlockFormat(f);
}

bool TSRichEdit::paragraphBullet() const
{
    // Only the first selected paragraph decides.
    return document()->findBlock(selectionStart()).textList() != nullptr;
}

void TSRichEdit::setParagraphBullet(bool on)
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    if (on) {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        lf.setIndent(0); // the paragraph's indents place the text, as in the file
        // Qt touches every item of a list when one is added: at most 64 a list.
        QTextList* list = nullptr;
        int items = 0;
        for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
            if (!b.textList()) {
                // The first line moves in to the left indent, the bullet
                // before it; the first-line indent is kept for the file.
                QTextBlockFormat f = b.blockFormat();
                rtf::setFirstLineIndent(f, f.textIndent(), true);
                QTextCursor(b).setBlockFormat(f);
            }
            // A paragraph already in a list ends the current run, so the next plain paragraph
            // starts a new list rather than joining one across it.
            if (b.textList()) {
                list = nullptr;
            } else if (list && items < 64) {
                list->add(b);
                ++items;
            } else {
                list = QTextCursor(b).createList(lf);
                items = 1;
            }
            if (b == last)
                break;
        }
    } else {
        for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
            if (QTextList* list = b.textList()) {
                // Removing the block from the list keeps its text in place.
                list->remove(b);
                // The list's own indent is only how bullets show; the text
                // stays where the paragraph's indents put it, the first line
                // where its first-line indent does.
                QTextBlockFormat f = b.blockFormat();
                f.setIndent(0);
                rtf::setFirstLineIndent(f, rtf::firstLineIndent(f, true), false);
                QTextCursor(b).setBlockFormat(f);
            }
            if (b == last)
                break;
        }
    }
    c.endEditBlock();
}

int TSRichEdit::firstIndent() const
{
    const QTextBlock b = document()->findBlock(selectionStart());
    // The absolute start of the first line in points, truncated by the integer division.
    return (leftTwips(b, document()) + firstLineTwips(b)) / 20;
}

int TSRichEdit::leftIndent() const
{
    const QTextBlock b = document()->findBlock(selectionStart());
    // Where the other lines start, relative to the first line. Example: a first line hanging out
    // by 360 twips gives 18 points.
    return -firstLineTwips(b) / 20;
}

int TSRichEdit::rightIndent() const
{
    const QTextBlock b = document()->findBlock(selectionStart());
    return twips(b.blockFormat().rightMargin()) / 20;
}

// mask 1: a new first indent (start of the first line, absolute); mask 2: a
// new left indent (the other lines, relative to the first). What is not
// changed keeps its value in each paragraph.
void TSRichEdit::setIndents(int firstTwips, int leftTwips_, int mask)
{
    forEachSelectedBlock([&](const QTextBlock& b) {
        const int li = leftTwips(b, document());
        const int fi = firstLineTwips(b);
        int start = li + fi; // first line, absolute
        // Both values are in twips and start from the paragraph's current ones, so a part left out
        // of mask keeps its value.
        int offset = -fi;    // other lines, from the first
        if (mask & 1)
            start = firstTwips;
        if (mask & 2)
            offset = leftTwips_;
        QTextBlockFormat f = b.blockFormat();
        // The indent level goes to 0, so the left margin alone carries the left indent from now
        // on.
        f.setIndent(0);
        f.setLeftMargin((start + offset) / rtf::TwipsPerPixel);
        rtf::setFirstLineIndent(f, -offset / rtf::TwipsPerPixel, b.textList() != nullptr);
        QTextCursor(b).setBlockFormat(f);
    });
}

void TSRichEdit::setFirstIndent(int points)
{
    // Mask 1 changes only the first line, so the 0 passed for the left indent is ignored.
    setIndents(points * 20, 0, 1);
}

void TSRichEdit::setLeftIndent(int points)
{
    setIndents(0, points * 20, 2);
}

void TSRichEdit::setRightIndent(int points)
{
    forEachSelectedBlock([&](const QTextBlock& b) {
        QTextBlockFormat f;
        f.setRightMargin(points * 20 / rtf::TwipsPerPixel);
        // The merge changes the right margin alone.
        QTextCursor(b).mergeBlockFormat(f);
    });
}

// ------------------------------------------------------------ clipboard

QMimeData* TSRichEdit::createMimeDataFromSelection() const
{
    const QTextCursor c = textCursor();
    auto* data = new QMimeData;
    // With no selection the data carries no formats at all.
    if (!c.hasSelection())
        return data;
    const QByteArray rtf = selectionRtf();
    // The same bytes go under all three names, so that both the MIME names and the Windows format
    // name can find the RTF.
    data->setData(kRtfMime, rtf);
    data->setData(kRtfMimeAlt, rtf);
    data->setData(kRtfWindows, rtf);
    // The plain text is also reduced to what the code page can hold.
    data->setText(ansiText(c.selection().toPlainText()));
    return data;
}

bool TSRichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // Plain text alone is enough to accept a paste.
    return !rtfFrom(source).isEmpty() || source->hasText();
}

void TSRichEdit::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly())
        return;
    const QByteArray rtf = rtfFrom(source);
    if (!rtf.isEmpty()) {
        // When both are offered, RTF takes priority over plain text; a piece that would go past
        // the limit only beeps, and nothing is inserted.
        const QTextDocumentFragment piece = rtf::fragment(rtf);
        if (!fits(piece.toPlainText().size())) {
            QApplication::beep();
            return;
        }
        QTextCursor c = textCursor();
        c.insertFragment(piece);
        setTextCursor(c);
        ensureCursorVisible();
        return;
    }
    if (!source->hasText())
        return;
    QString text = source->text();
    // CR LF has to become LF before lone CRs do, otherwise each CR LF would turn into two
    // paragraph breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The text is mapped before the size check, because the mapping can change its length.
    text = ansiText(text);
    if (!fits(text.size())) {
        QApplication::beep();
        return;
    }
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
    ensureCursorVisible();
}

// ------------------------------------------------------------ typing

void TSRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    // The menu's Undo goes the editor's way too.
    if (auto* undoAction = menu->findChild<QAction*>(QStringLiteral("edit-undo"))) {
        // Qt's own handler is disconnected, so the menu's Undo also runs this class's undo(),
        // which restores the formatting selections.
        disconnect(undoAction, &QAction::triggered, nullptr, nullptr);
        connect(undoAction, &QAction::triggered, this, &TSRichEdit::undo);
    }
    menu->exec(event->globalPos());
    // The menu is created for this one use and deleted once exec() returns.
    delete menu;
}

void TSRichEdit::keyPressEvent(QKeyEvent* event)
{
    // The Undo shortcut is routed through undo() for the same reason.
    if (event == QKeySequence::Undo) {
        undo();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool command =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!isReadOnly() && !command) {
        const QString text = event->text();
        const bool inserts = enter || (!text.isEmpty() && (text[0].isPrint() || text[0] == u'\t'));
        // Enter counts as one character, the new paragraph mark.
        if (inserts && !fits(enter ? 1 : text.size())) {
            QApplication::beep();
            event->accept();
            return;
        }
        if (enter && (event->modifiers() & Qt::ShiftModifier)) {
            // No line breaks inside a paragraph: the stored RTF has none.
            QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text(),
                            event->isAutoRepeat(), ushort(event->count()));
            QTextEdit::keyPressEvent(&plain);
            event->setAccepted(plain.isAccepted());
            return;
        }
        // Only a Tab without modifiers is inserted; Shift+Tab falls through to QTextEdit.
        if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
            // A tab is text, also at the start of a bullet item (no list levels).
            textCursor().insertText(QStringLiteral("\t"));
            ensureCursorVisible();
            event->accept();
            return;
        }
        if (!enter && inserts) {
            const QString mapped = ansiText(text);
            // When the mapping changes nothing, the key is handled in the normal way.
            if (mapped != text) {
                // Characters the code page cannot hold show as they will be stored.
                textCursor().insertText(mapped);
                ensureCursorVisible();
                event->accept();
                return;
            }
        }
    }
    QTextEdit::keyPressEvent(event);
}

void TSRichEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is checked against the limit; preedit text passes.
    if (!event->commitString().isEmpty() && !fits(event->commitString().size())) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

// ------------------------------------------------------------ selection bar

bool TSRichEdit::inSelectionBar(const QPoint& pos) const
{
    // x is in viewport coordinates; the bar takes the left margin plus its own width.
    return m_selectionBar && pos.x() < m_margins.left() + SelectionBarWidth;
}

// The visual line at the height of the point, as a selection from its start
// to its end; the paragraph mark belongs to the last line of a paragraph.
QTextCursor TSRichEdit::lineAt(const QPoint& pos) const
{
    // A point just past the bar lands in the text of the line at that height.
    QTextCursor c = cursorForPosition(QPoint(m_margins.left() + SelectionBarWidth + 1, pos.y()));
    c.movePosition(QTextCursor::StartOfLine);
    c.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    // The line takes its paragraph mark when it ends the paragraph, except in the last paragraph,
    // which has no mark to take.
    if (c.atBlockEnd() && c.block().next().isValid())
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return c;
}

void TSRichEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && inSelectionBar(event->position().toPoint())) {
        const QTextCursor line = lineAt(event->position().toPoint());
        // The pressed line is kept as the drag's anchor.
        m_barAnchorStart = line.selectionStart();
        m_barAnchorEnd = line.selectionEnd();
        m_barDragging = true;
        setTextCursor(line);
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void TSRichEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_barDragging) {
        const QTextCursor line = lineAt(pos);
        QTextCursor c(document());
        // Dragging upwards selects from the end of the anchor line back to the start of the
        // current line, and dragging downwards the other way round, so the anchor line stays
        // selected in both directions.
        if (line.selectionStart() < m_barAnchorStart) {
            c.setPosition(m_barAnchorEnd);
            c.setPosition(line.selectionStart(), QTextCursor::KeepAnchor);
        } else {
            c.setPosition(m_barAnchorStart);
            c.setPosition(line.selectionEnd(), QTextCursor::KeepAnchor);
        }
        setTextCursor(c);
        event->accept();
        return;
    }
    if (m_selectionBar)
        viewport()->setCursor(inSelectionBar(pos) ? Qt::ArrowCursor : Qt::IBeamCursor);
    QTextEdit::mouseMoveEvent(event);
}

void TSRichEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_barDragging) {
        // The release that ends a bar drag is consumed, so QTextEdit sees no release without a
        // press.
        m_barDragging = false;
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void TSRichEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && inSelectionBar(event->position().toPoint())) {
        QTextCursor c = lineAt(event->position().toPoint());
        // A double click widens the line to its whole paragraph, including its mark unless it is
        // the last paragraph.
        c.setPosition(c.selectionStart());
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        if (c.block().next().isValid())
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        setTextCursor(c);
        event->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}
