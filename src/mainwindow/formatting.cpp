// The formatting side of the main window: style, paragraph and font
// controls that follow the selection, the clipboard and undo commands, the
// ruler coupling.

#include "main.h"

#include "controls/anlruler.h"
#include "controls/colorbox.h"
#include "editing/palette.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/actions.h"
#include "platform/prompter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCursor>
#include <QToolBar>
#include <functional>
#include <tuple>

namespace
{

// A formatting command is one edit block, hence one undo step, however many
// attributes it sets. The flag tells the refresh-after-undo to keep out.
class FormatBlock
{
public:
    // Sets the caller's flag before the editor opens its edit block; the destructor undoes both in
    // reverse order.
    FormatBlock(TSRichEdit* editor, bool& applying) : m_editor(editor), m_flag(applying)
    {
        m_flag = true;
        m_editor->beginFormatting();
    }
    ~FormatBlock()
    {
        // The block is ended while the flag is still set, so any change signal emitted as the
        // block closes still finds the flag on.
        m_editor->endFormatting();
        m_flag = false;
    }
    FormatBlock(const FormatBlock&) = delete;
    FormatBlock& operator=(const FormatBlock&) = delete;

private:
    TSRichEdit* m_editor;
    // Refers to the caller's flag, so the block must not outlive that flag.
    bool& m_flag;
};

// Runs a refresh whenever the watched widget changes size.
class ResizeWatcher : public QObject
{
public:
    ResizeWatcher(QWidget* watched, std::function<void()> onResize)
        : QObject(watched), m_onResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        // The event is passed on and never consumed, so the widget still resizes normally.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

} // namespace

void TMainForm::createFormatting()
{
    auto button = [this](const char* name, const char* iconName, const char* hint) {
        // For toolbar buttons the caption and the status-bar hint are the same text.
        QAction* a = makeAction(this, name, hint, hint, iconName);
        a->setCheckable(true);
        return a;
    };
    BoldBtn = button("BoldBtn", "bold", "Bold");
    ItalBtn = button("ItalBtn", "italic", "Italic");
    UndBtn = button("UndBtn", "underline", "Underline");
    StrikeBtn = button("StrikeBtn", "strike", "Strike");
    BulletBtn = button("BulletBtn", "bullets", "Bullets");
    LeftBtn = button("LeftBtn", "left", "Left");
    CenterBtn = button("CenterBtn", "center", "Center");
    RightBtn = button("RightBtn", "right", "Right");
    // The group makes the alignment buttons exclusive: checking one unchecks the other two. The
    // menu items get their own group below.
    auto* alignGroup = new QActionGroup(this);
    for (QAction* a : {LeftBtn, CenterBtn, RightBtn})
        alignGroup->addAction(a);

    auto item = [this](const char* name, const char* caption, const char* hint,
                       const QKeySequence& shortcut = {}) {
        QAction* a = makeAction(this, name, caption, hint, nullptr, shortcut);
        a->setCheckable(true);
        return a;
    };
    using Qt::CTRL, Qt::SHIFT;
    FontItem = makeAction(this, "FontItem", "&Font...", "Edit font attributes of current selection",
                          nullptr, QKeySequence(CTRL | Qt::Key_F));
    BoldItem = item("BoldItem", "&Bold", "Bold", QKeySequence(CTRL | Qt::Key_B));
    ItalicItem = item("ItalicItem", "&Italic", "Italic", QKeySequence(CTRL | Qt::Key_I));
    UnderlineItem =
        item("UnderlineItem", "&Underline", "Underline", QKeySequence(CTRL | Qt::Key_U));
    StrikeItem = item("StrikeItem", "&Strike Through", "Strike Through",
                      QKeySequence(CTRL | SHIFT | Qt::Key_S));
    BulletItem = item("BulletItem", "Bu&llet", "Bullet", QKeySequence(CTRL | SHIFT | Qt::Key_B));
    LeftItem = item("LeftItem", "&Left", "Align Left");
    CenterItem = item("CenterItem", "&Center", "Align Center");
    RightItem = item("RightItem", "&Right", "Align Right");
    auto* alignItems = new QActionGroup(this);
    for (QAction* a : {LeftItem, CenterItem, RightItem})
        alignItems->addAction(a);

    // Buttons apply their own state; menu items toggle their check, apply
    // it and put the button in step.
    const std::pair<QAction*, QAction*> styles[] = {{BoldBtn, BoldItem},
                                                    {ItalBtn, ItalicItem},
                                                    {UndBtn, UnderlineItem},
                                                    {StrikeBtn, StrikeItem}};
    // The bit follows the array order: Bold 1, Italic 2, Underline 4, Strike 8. These are the bits
    // applyStyle sets or clears in the selection's style.
    for (int i = 0; i < 4; ++i) {
        const int bit = 1 << i;
        QAction* btn = styles[i].first;
        QAction* menuItem = styles[i].second;
        connect(btn, &QAction::triggered, this, [this, bit](bool on) {
            // Ignored while SelectionChange is setting the controls from the selection.
            if (!m_refreshing)
                applyStyle(bit, on);
        });
        // The menu item has no refresh guard; it also checks the matching button so both show the
        // same state.
        connect(menuItem, &QAction::triggered, this, [this, bit, btn](bool on) {
            btn->setChecked(on);
            applyStyle(bit, on);
        });
    }
    connect(BulletBtn, &QAction::triggered, this, [this](bool on) {
        if (!m_refreshing)
            applyBullet(on);
    });
    connect(BulletItem, &QAction::triggered, this, [this](bool on) {
        BulletBtn->setChecked(on);
        applyBullet(on);
    });
    // Each entry pairs a button and a menu item with the editor's alignment value that both of
    // them apply.
    const std::tuple<QAction*, QAction*, int> aligns[] = {
        {LeftBtn, LeftItem, TSRichEdit::taLeftJustify},
        {RightBtn, RightItem, TSRichEdit::taRightJustify},
        {CenterBtn, CenterItem, TSRichEdit::taCenter}};
    for (const auto& align : aligns) {
        QAction* btn = std::get<0>(align);
        QAction* menuItem = std::get<1>(align);
        const int value = std::get<2>(align);
        connect(btn, &QAction::triggered, this, [this, value] {
            if (!m_refreshing)
                applyAlignment(value);
        });
        connect(menuItem, &QAction::triggered, this, [this, btn, value] {
            // Checking the button lets its group clear the other alignment buttons.
            btn->setChecked(true);
            applyAlignment(value);
        });
    }
    connect(FontItem, &QAction::triggered, this, &TMainForm::Font1Click);

    FontName = new QComboBox(this);
    FontName->setToolTip(QStringLiteral("Font Name"));
    FontName->setStatusTip(QStringLiteral("Font Name"));
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    FontName->addItems(families);
    {
        // Wide enough for the usual names ("Times New Roman", "DejaVu Sans
        // Mono") to show whole beside the arrow.
        QStyleOptionComboBox option;
        option.initFrom(FontName);
        const QFontMetrics metrics = FontName->fontMetrics();
        // The width of the sample name plus 8 pixels of room; sizeFromContents then adds the
        // style's frame and arrow.
        const QSize text(metrics.horizontalAdvance(QStringLiteral("DejaVu Sans Mono")) + 8,
                         metrics.height());
        FontName->setFixedWidth(FontName->style()
                                    ->sizeFromContents(QStyle::CT_ComboBox, &option, text, FontName)
                                    .width());
    }
    // The drop-down list may be wider than the box, so longer family names show whole in the list.
    FontName->view()->setMinimumWidth(180);
    connect(FontName, &QComboBox::activated, this, [this](int index) {
        // Only user choices arrive through activated, and an index of -1 is ignored.
        if (!m_refreshing && index >= 0) {
            RichEdit1->setSelectionFontName(FontName->itemText(index));
            RichEdit1->setFocus();
        }
    });
    FontSize = new QComboBox(this);
    FontSize->setToolTip(QStringLiteral("Font Size"));
    FontSize->setStatusTip(QStringLiteral("Font Size"));
    // A selection size missing from this list makes findText return -1 in SelectionChange, which
    // leaves the box empty.
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FontSize->addItem(QString::number(size));
    FontSize->setFixedWidth(40);
    connect(FontSize, &QComboBox::activated, this, [this](int index) {
        if (!m_refreshing && index >= 0 && !FontSize->itemText(index).isEmpty()) {
            RichEdit1->setSelectionSize(FontSize->itemText(index).toInt());
            RichEdit1->setFocus();
        }
    });
    // The colour box reports its hints through setHint. Its item index is mapped to a colour with
    // palette::color.
    cbcolor = new TColorSwatchBox([this](const QString& hint) { setHint(hint); }, AppTitle, this);
    cbcolor->setToolTip(QStringLiteral("Font Color"));
    cbcolor->setStatusTip(QStringLiteral("Font Color"));
    cbcolor->setFixedWidth(52);
    connect(cbcolor, &QComboBox::activated, this, [this](int index) {
        if (!m_refreshing && index >= 0) {
            RichEdit1->setSelectionColor(palette::color(index));
            RichEdit1->setFocus();
        }
    });

    // Toolbar and editor menu: to the editor.
    UndoBtn = makeAction(this, "UndoBtn", "Undo", "Undo", "undo");
    CutBtn = makeAction(this, "CutBtn", "Cut", "Cut", "cut");
    CopyBtn = makeAction(this, "CopyBtn", "Copy", "Copy", "copy");
    PasteBtn = makeAction(this, "PasteBtn", "Paste", "Paste", "paste");
    UndoItem = makeAction(this, "UndoItem", "&Undo", "Undo last editing action");
    CutItem = makeAction(this, "CutItem", "Cu&t", "Cut selected text to clipboard");
    CopyItem = makeAction(this, "CopyItem", "&Copy", "Copy selected text to clipboard");
    PasteItem = makeAction(this, "PasteItem", "&Paste", "Paste text from clipboard");
    SelectAllItem = makeAction(this, "SelectAllItem", "&Select All", "Select All");
    for (QAction* a : {UndoBtn, UndoItem})
        connect(a, &QAction::triggered, this, [this] {
            // After an undo the formatting controls are refreshed from the selection at once.
            RichEdit1->undo();
            SelectionChange();
        });
    for (QAction* a : {CutBtn, CutItem})
        connect(a, &QAction::triggered, RichEdit1, &TSRichEdit::cut);
    for (QAction* a : {CopyBtn, CopyItem})
        connect(a, &QAction::triggered, this, [this] {
            RichEdit1->copy();
            // Copying can change what is on the clipboard, so the Paste button is updated right
            // away.
            updatePasteButton();
        });
    for (QAction* a : {PasteBtn, PasteItem})
        connect(a, &QAction::triggered, RichEdit1, &TSRichEdit::paste);
    connect(SelectAllItem, &QAction::triggered, RichEdit1, &TSRichEdit::selectAll);
    EditorPopup = new QMenu(this);
    EditorPopup->addAction(UndoItem);
    EditorPopup->addSeparator();
    EditorPopup->addActions({CutItem, CopyItem, PasteItem});
    EditorPopup->addSeparator();
    EditorPopup->addAction(SelectAllItem);
    connect(EditorPopup, &QMenu::aboutToShow, this, &TMainForm::EditorPopupPopup);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { EditorPopup->popup(RichEdit1->viewport()->mapToGlobal(p)); });

    // Edit menu: to whichever control has the focus, so the grids' cell
    // editors are served as well as the editor.
    auto toFocus = [](const char* slot) {
        // Calls the slot of that name on the focused widget. invokeMethod returns false and does
        // nothing if the widget has no such slot, and no widget with the focus means no call.
        return [slot] {
            if (QWidget* w = QApplication::focusWidget())
                QMetaObject::invokeMethod(w, slot);
        };
    };
    connect(UndoAct, &QAction::triggered, this, toFocus("undo"));
    connect(CutAct, &QAction::triggered, this, toFocus("cut"));
    connect(CopyAct, &QAction::triggered, this, [this, toFocus] {
        toFocus("copy")();
        updatePasteButton();
    });
    connect(PasteAct, &QAction::triggered, this, toFocus("paste"));
    connect(SelectAllAct, &QAction::triggered, this, toFocus("selectAll"));

    connect(RichEdit1, &TSRichEdit::selectionChanged, this, &TMainForm::SelectionChange);
    connect(RichEdit1, &TSRichEdit::cursorPositionChanged, this, &TMainForm::SelectionChange);
    connect(RichEdit1->document(), &QTextDocument::contentsChanged, this,
            &TMainForm::RichEdit1Change);
    // An undo or redo of formatting moves no caret; the controls follow it
    // here, whichever way it was asked for (keyboard, Edit menu, toolbar).
    connect(RichEdit1->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) {
                // A change of formatting only keeps the character count, so removed equals added.
                // For example, undoing bold on five characters reports 5 and 5. Typing reports 0
                // and 1 and is left to the caret signals above.
                if (removed == added && !m_loading && !m_refreshing && !m_formatting)
                    SelectionChange();
            });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TMainForm::updatePasteButton);
    connect(Ruler, &TanlRuler::OnIndentChange, this, &TMainForm::RulerIndentChange);
    // The ruler is as wide as the editor: a window resize, a splitter drag or
    // a toolbar docked at the side moves its right marker at once.
    new ResizeWatcher(Ruler, [this] { SelectionChange(); });
}

void TMainForm::updatePasteButton()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Enabled only when the clipboard holds text; a null mimeData counts as empty.
    PasteBtn->setEnabled(data && data->hasText());
}

void TMainForm::applyStyle(int bit, bool on)
{
    // Read, then changed: a style of 3 (bold and italic) with bit 4 turned on becomes 7, and with
    // bit 1 turned off becomes 2.
    const int style = RichEdit1->selectionStyle();
    RichEdit1->setSelectionStyle(on ? style | bit : style & ~bit);
}

void TMainForm::applyBullet(bool on)
{
    // The bullet and its indent change in one undo step.
    FormatBlock block(RichEdit1, m_formatting);
    RichEdit1->setParagraphBullet(on);
    // Removing the bullet clears the left indent. Adding one raises the left indent to at least 10
    // points so the bullet has room, while a larger indent is kept.
    if (!on)
        RichEdit1->setLeftIndent(0);
    else if (RichEdit1->leftIndent() < 10)
        RichEdit1->setLeftIndent(10);
    // The indent may have moved, so the ruler markers and the controls are refreshed.
    SelectionChange();
}

void TMainForm::applyAlignment(int alignment)
{
    RichEdit1->setParagraphAlignment(alignment);
}

void TMainForm::SelectionChange()
{
    // m_refreshing stays set for the whole refresh and is cleared on every way out, which keeps
    // the control handlers from writing back to the editor.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_refreshing);

    const int fi = RichEdit1->firstIndent();
    const int li = RichEdit1->leftIndent();
    const int ri = RichEdit1->rightIndent();
    // Points become pixels by multiplying by 4/3. For a 400-pixel ruler and a right indent of 30
    // points: 400 - 6 - 34*4/3 = 400 - 6 - 45 = 349.
    const int right = Ruler->width() - 6 - (ri + 4) * 4 / 3;
    // Right first and last, so that neither inner marker is refused against
    // the old right marker.
    Ruler->SetIndentRight(right);
    Ruler->SetIndentFirst(fi * 4 / 3);
    // The left indent is kept relative to the first indent, so the left marker sits at their sum.
    // A first indent of 15 and a left indent of 30 points place the markers at 20 and 60 pixels.
    Ruler->SetIndentLeft((li + fi) * 4 / 3);
    Ruler->SetIndentRight(right);

    // The Text menu's checks follow as well, so that its shortcuts toggle
    // from the selection's state even when the menu was not opened.
    Text1Click();
    checkSelectionState(
        {BoldBtn, ItalBtn, UndBtn, StrikeBtn, BulletBtn, LeftBtn, RightBtn, CenterBtn});
    cbcolor->setCurrentIndex(palette::indexOf(RichEdit1->selectionColor()));
    // A size missing from the list gives -1, which empties the box.
    FontSize->setCurrentIndex(FontSize->findText(QString::number(RichEdit1->selectionSize())));
    // A font this system lacks (Arial, often, off Windows) still shows its
    // name, greyed as a placeholder, rather than an empty box.
    const QString fontName = RichEdit1->selectionFontName();
    FontName->setPlaceholderText(fontName);
    // An index of -1 from findText leaves the box empty, so the placeholder with the font's name
    // shows.
    FontName->setCurrentIndex(FontName->findText(fontName));
    // Shows the caret position as line and column, separated by a colon.
    StatusPanel[0]->setText(
        QStringLiteral("%1: %2").arg(RichEdit1->CurrentLine()).arg(RichEdit1->CurrentColumn()));
    const bool selected = RichEdit1->textCursor().hasSelection();
    CutBtn->setEnabled(selected);
    CopyBtn->setEnabled(selected);
}

void TMainForm::RichEdit1Change()
{
    // Changes made while a topic is being loaded do not mark the project modified.
    if (m_loading)
        return;
    Doc.SetModified(true);
    updatePasteButton();
    // The Undo button follows the editor's undo history after each change.
    UndoBtn->setEnabled(RichEdit1->canUndo());
}

void TMainForm::RulerIndentChange(QObject*, int indentId)
{
    // Pixels to points, as the paragraph keeps them.
    FormatBlock block(RichEdit1, m_formatting);
    const int w = Ruler->width();
    // Moving the first-indent marker also shifts the stored left indent, because that indent is
    // relative to it, so the left indent is recomputed next.
    if (indentId == 0 || indentId == 3) {
        RichEdit1->setFirstIndent(Ruler->GetIndentFirst() * 3 / 4);
        indentId = 1;
    }
    if (indentId == 1)
        RichEdit1->setLeftIndent(Ruler->GetIndentLeft() * 3 / 4 - RichEdit1->firstIndent());
    else if (indentId == 2)
        RichEdit1->setRightIndent((w - Ruler->GetIndentRight() - 10) * 3 / 4 - 1);
}

void TMainForm::Font1Click()
{
    QFont initial(RichEdit1->selectionFontName());
    // A size of zero or less leaves the dialog's font at its default size.
    if (RichEdit1->selectionSize() > 0)
        initial.setPointSize(RichEdit1->selectionSize());
    const int style = RichEdit1->selectionStyle();
    initial.setBold(style & TSRichEdit::fsBold);
    initial.setItalic(style & TSRichEdit::fsItalic);
    initial.setUnderline(style & TSRichEdit::fsUnderline);
    initial.setStrikeOut(style & TSRichEdit::fsStrikeOut);
    const auto chosen = m_prompter.chooseFont(initial);
    if (!chosen)
        return;
    {
        FormatBlock block(RichEdit1, m_formatting);
        RichEdit1->setSelectionFontName(chosen->family());
        // The size is clamped to 6 through 72. A choice of 100 gives 72, and a pixel-sized font,
        // whose pointSize is -1, gives 6.
        RichEdit1->setSelectionSize(qBound(6, chosen->pointSize(), 72));
        // The style is replaced as a whole from the dialog's choice, not merged with the old one.
        RichEdit1->setSelectionStyle((chosen->bold() ? TSRichEdit::fsBold : 0) |
                                     (chosen->italic() ? TSRichEdit::fsItalic : 0) |
                                     (chosen->underline() ? TSRichEdit::fsUnderline : 0) |
                                     (chosen->strikeOut() ? TSRichEdit::fsStrikeOut : 0));
    }
    // Refreshed only after the block has closed, so the controls read the finished formatting.
    SelectionChange();
}

void TMainForm::Text1Click()
{
    // The order must match the bindings in checkSelectionState: bold, italic, underline, strike,
    // bullet, left, right, center.
    checkSelectionState({BoldItem, ItalicItem, UnderlineItem, StrikeItem, BulletItem, LeftItem,
                         RightItem, CenterItem});
}

void TMainForm::checkSelectionState(const std::array<QAction*, 8>& controls)
{
    const auto [bold, italic, underline, strike, bullet, left, right, center] = controls;
    const int style = RichEdit1->selectionStyle();
    bold->setChecked(style & TSRichEdit::fsBold);
    italic->setChecked(style & TSRichEdit::fsItalic);
    underline->setChecked(style & TSRichEdit::fsUnderline);
    strike->setChecked(style & TSRichEdit::fsStrikeOut);
    bullet->setChecked(RichEdit1->paragraphBullet());
    // Any alignment other than right or center checks left. The action groups clear the other two
    // checks.
    switch (RichEdit1->paragraphAlignment()) {
    case TSRichEdit::taRightJustify:
        right->setChecked(true);
        break;
    case TSRichEdit::taCenter:
        center->setChecked(true);
        break;
    default:
        left->setChecked(true);
        break;
    }
}

void TMainForm::EditorPopupPopup()
{
    // The items' states are set each time the menu is about to open, so they match the selection,
    // clipboard and undo history of that moment.
    const bool selected = RichEdit1->textCursor().hasSelection();
    CutItem->setEnabled(selected);
    CopyItem->setEnabled(selected);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    PasteItem->setEnabled(data && data->hasText());
    UndoItem->setEnabled(RichEdit1->canUndo());
}
