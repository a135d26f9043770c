// The formatting side of the main window: style, paragraph and font
// controls that follow the selection, the clipboard and undo commands, the
// ruler coupling and markup insertion.

#include "main.h"

#include "controls/anlruler.h"
#include "editing/palette.h"
#include "editing/srichedit.h"
#include "platform/prompter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>

namespace
{

// The swatch of a palette colour as the colour boxes draw it.
void drawSwatch(QPainter* p, const QRect& item, const QColor& color)
{
    p->fillRect(item, Qt::white);
    const QRect inner = item.adjusted(1, 1, -2, -2);
    p->fillRect(inner, color);
    p->setPen(QColor(0x80, 0x80, 0x80));
    p->drawLine(inner.topLeft(), inner.bottomLeft());
    p->setPen(QColor(0xC0, 0xC0, 0xC0));
    p->drawLine(inner.bottomLeft(), inner.bottomRight());
    p->drawLine(inner.bottomRight(), inner.topRight());
    p->setPen(QColor(0x80, 0x80, 0x80));
    p->drawLine(inner.topRight(), inner.topLeft());
}

class SwatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        p->save();
        drawSwatch(p, option.rect, palette::color(index.row()));
        if (option.state & QStyle::State_Selected) {
            p->setPen(QPen(option.palette.highlight(), 2));
            p->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        p->restore();
    }
};

// The colour box: swatches only, the name goes to the status bar while the
// box has the focus.
class ColorBox : public QComboBox
{
public:
    ColorBox(std::function<void(const QString&)> hint, QWidget* parent)
        : QComboBox(parent), m_hint(std::move(hint))
    {
        for (int i = 0; i < palette::Count; ++i)
            addItem(palette::name(i));
        setItemDelegate(new SwatchDelegate(this));
        connect(this, &QComboBox::highlighted, this, [this](int i) { m_hint(palette::name(i)); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        if (currentIndex() >= 0)
            drawSwatch(&p, field.adjusted(1, 2, -1, -2), palette::color(currentIndex()));
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QComboBox::focusInEvent(e);
        m_hint(palette::name(currentIndex()));
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QComboBox::focusOutEvent(e);
        if (!view()->isVisible())
            m_hint(QStringLiteral("Quillory"));
    }

private:
    std::function<void(const QString&)> m_hint;
};

QIcon icon(const char* name)
{
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name));
}

} // namespace

void TMainForm::createFormatting()
{
    auto button = [this](const char* iconName, const char* hint) {
        auto* a = new QAction(icon(iconName), QString::fromUtf8(hint), this);
        a->setStatusTip(QString::fromUtf8(hint));
        a->setCheckable(true);
        return a;
    };
    BoldBtn = button("bold", "Bold");
    ItalBtn = button("italic", "Italic");
    UndBtn = button("underline", "Underline");
    StrikeBtn = button("strike", "Strike");
    BulletBtn = button("bullets", "Bullets");
    LeftBtn = button("left", "Left");
    CenterBtn = button("center", "Center");
    RightBtn = button("right", "Right");
    auto* alignGroup = new QActionGroup(this);
    for (QAction* a : {LeftBtn, CenterBtn, RightBtn})
        alignGroup->addAction(a);

    auto item = [this](const char* caption, const char* hint, QKeySequence shortcut = {}) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setStatusTip(QString::fromUtf8(hint));
        a->setShortcut(shortcut);
        a->setCheckable(true);
        return a;
    };
    FontItem = item("&Font...", "Edit font attributes of current selection",
                    QKeySequence(Qt::CTRL | Qt::Key_F));
    FontItem->setCheckable(false);
    BoldItem = item("&Bold", "Bold", QKeySequence(Qt::CTRL | Qt::Key_B));
    ItalicItem = item("&Italic", "Italic", QKeySequence(Qt::CTRL | Qt::Key_I));
    UnderlineItem = item("&Underline", "Underline", QKeySequence(Qt::CTRL | Qt::Key_U));
    StrikeItem =
        item("&Strike Through", "Strike Through", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    BulletItem = item("Bu&llet", "Bullet", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    LeftItem = item("&Left", "Align Left");
    CenterItem = item("&Center", "Align Center");
    RightItem = item("&Right", "Align Right");
    auto* alignItems = new QActionGroup(this);
    for (QAction* a : {LeftItem, CenterItem, RightItem})
        alignItems->addAction(a);

    // Buttons apply their own state; menu items toggle their check, apply
    // it and put the button in step.
    const std::pair<QAction*, QAction*> styles[] = {{BoldBtn, BoldItem},
                                                    {ItalBtn, ItalicItem},
                                                    {UndBtn, UnderlineItem},
                                                    {StrikeBtn, StrikeItem}};
    for (int i = 0; i < 4; ++i) {
        const int bit = 1 << i;
        // Plain names: clang 14 cannot capture structured bindings.
        QAction* const btn = styles[i].first;
        QAction* const menuItem = styles[i].second;
        connect(btn, &QAction::triggered, this, [this, bit](bool on) {
            if (!m_refreshing)
                applyStyle(bit, on);
        });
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
    const std::tuple<QAction*, QAction*, int> aligns[] = {
        {LeftBtn, LeftItem, TSRichEdit::taLeftJustify},
        {RightBtn, RightItem, TSRichEdit::taRightJustify},
        {CenterBtn, CenterItem, TSRichEdit::taCenter}};
    for (const auto& align : aligns) {
        QAction* const btn = std::get<0>(align);
        QAction* const menuItem = std::get<1>(align);
        const int value = std::get<2>(align);
        connect(btn, &QAction::triggered, this, [this, value] {
            if (!m_refreshing)
                applyAlignment(value);
        });
        connect(menuItem, &QAction::triggered, this, [this, btn, value] {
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
    FontName->setFixedWidth(96);
    FontName->view()->setMinimumWidth(180);
    connect(FontName, &QComboBox::activated, this, [this](int index) {
        if (!m_refreshing && index >= 0) {
            RichEdit1->setSelectionFontName(FontName->itemText(index));
            RichEdit1->setFocus();
        }
    });
    FontSize = new QComboBox(this);
    FontSize->setToolTip(QStringLiteral("Font Size"));
    FontSize->setStatusTip(QStringLiteral("Font Size"));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FontSize->addItem(QString::number(size));
    FontSize->setFixedWidth(40);
    connect(FontSize, &QComboBox::activated, this, [this](int index) {
        if (!m_refreshing && index >= 0 && !FontSize->itemText(index).isEmpty()) {
            RichEdit1->setSelectionSize(FontSize->itemText(index).toInt());
            RichEdit1->setFocus();
        }
    });
    cbcolor = new ColorBox([this](const QString& hint) { setHint(hint); }, this);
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
    auto editorAction = [this](const char* caption, const char* hint, const char* iconName) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setStatusTip(QString::fromUtf8(hint));
        if (iconName)
            a->setIcon(icon(iconName));
        return a;
    };
    UndoBtn = editorAction("Undo", "Undo", "undo");
    CutBtn = editorAction("Cut", "Cut", "cut");
    CopyBtn = editorAction("Copy", "Copy", "copy");
    PasteBtn = editorAction("Paste", "Paste", "paste");
    UndoItem = editorAction("&Undo", "Undo last editing action", nullptr);
    CutItem = editorAction("Cu&t", "Cut selected text to clipboard", nullptr);
    CopyItem = editorAction("&Copy", "Copy selected text to clipboard", nullptr);
    PasteItem = editorAction("&Paste", "Paste text from clipboard", nullptr);
    SelectAllItem = editorAction("&Select All", "Select All", nullptr);
    for (QAction* a : {UndoBtn, UndoItem})
        connect(a, &QAction::triggered, this, [this] {
            RichEdit1->undo();
            SelectionChange();
        });
    for (QAction* a : {CutBtn, CutItem})
        connect(a, &QAction::triggered, RichEdit1, &TSRichEdit::cut);
    for (QAction* a : {CopyBtn, CopyItem})
        connect(a, &QAction::triggered, this, [this] {
            RichEdit1->copy();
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
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TMainForm::updatePasteButton);
    connect(Ruler, &TanlRuler::OnIndentChange, this, &TMainForm::RulerIndentChange);
}

void TMainForm::updatePasteButton()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    PasteBtn->setEnabled(data && data->hasText());
}

void TMainForm::applyStyle(int bit, bool on)
{
    const int style = RichEdit1->selectionStyle();
    RichEdit1->setSelectionStyle(on ? style | bit : style & ~bit);
}

void TMainForm::applyBullet(bool on)
{
    RichEdit1->setParagraphBullet(on);
    if (!on)
        RichEdit1->setLeftIndent(0);
    else if (RichEdit1->leftIndent() < 10)
        RichEdit1->setLeftIndent(10);
    SelectionChange();
}

void TMainForm::applyAlignment(int alignment)
{
    RichEdit1->setParagraphAlignment(alignment);
}

void TMainForm::SelectionChange()
{
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_refreshing);

    const int fi = RichEdit1->firstIndent();
    const int li = RichEdit1->leftIndent();
    const int ri = RichEdit1->rightIndent();
    const int right = Ruler->width() - 6 - (ri + 4) * 4 / 3;
    // Right first and last, so that neither inner marker is refused against
    // the old right marker.
    Ruler->SetIndentRight(right);
    Ruler->SetIndentFirst(fi * 4 / 3);
    Ruler->SetIndentLeft((li + fi) * 4 / 3);
    Ruler->SetIndentRight(right);

    // The Text menu's checks follow as well, so that its shortcuts toggle
    // from the selection's state even when the menu was not opened.
    Text1Click();
    checkSelectionState(
        {BoldBtn, ItalBtn, UndBtn, StrikeBtn, BulletBtn, LeftBtn, RightBtn, CenterBtn});
    cbcolor->setCurrentIndex(palette::indexOf(RichEdit1->selectionColor()));
    FontSize->setCurrentIndex(FontSize->findText(QString::number(RichEdit1->selectionSize())));
    FontName->setCurrentIndex(FontName->findText(RichEdit1->selectionFontName()));
    StatusPanel[0]->setText(
        QStringLiteral("%1: %2").arg(RichEdit1->CurrentLine()).arg(RichEdit1->CurrentColumn()));
    const bool selected = RichEdit1->textCursor().hasSelection();
    CutBtn->setEnabled(selected);
    CopyBtn->setEnabled(selected);
}

void TMainForm::RichEdit1Change()
{
    if (m_loading)
        return;
    Doc.SetModified(true);
    updatePasteButton();
    UndoBtn->setEnabled(RichEdit1->canUndo());
}

void TMainForm::RulerIndentChange(QObject*, int indentId)
{
    // Pixels to points, as the paragraph keeps them.
    const int w = Ruler->width();
    if (indentId == 0 || indentId == 3) {
        RichEdit1->setFirstIndent(Ruler->GetIndentFirst() * 3 / 4);
        indentId = 1;
    }
    if (indentId == 1)
        RichEdit1->setLeftIndent(Ruler->GetIndentLeft() * 3 / 4 - RichEdit1->firstIndent());
    else if (indentId == 2)
        RichEdit1->setRightIndent((w - Ruler->GetIndentRight() - 10) * 3 / 4 - 1);
}

void TMainForm::InsertMarkup(const QString& markup)
{
    QTextCursor cursor = RichEdit1->textCursor();
    if (cursor.hasSelection()) {
        cursor.setPosition(cursor.selectionEnd());
        RichEdit1->setTextCursor(cursor);
    }
    const QColor before = RichEdit1->selectionColor();
    RichEdit1->setSelectionColor(palette::color(Prefs.InsColor));
    RichEdit1->insertPlainText(markup);
    RichEdit1->setSelectionColor(before);
    SelectionChange();
}

void TMainForm::Font1Click()
{
    QFont initial(RichEdit1->selectionFontName());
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
    RichEdit1->setSelectionFontName(chosen->family());
    RichEdit1->setSelectionSize(qBound(6, chosen->pointSize(), 72));
    RichEdit1->setSelectionStyle((chosen->bold() ? TSRichEdit::fsBold : 0) |
                                 (chosen->italic() ? TSRichEdit::fsItalic : 0) |
                                 (chosen->underline() ? TSRichEdit::fsUnderline : 0) |
                                 (chosen->strikeOut() ? TSRichEdit::fsStrikeOut : 0));
    SelectionChange();
}

void TMainForm::Text1Click()
{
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
    const bool selected = RichEdit1->textCursor().hasSelection();
    CutItem->setEnabled(selected);
    CopyItem->setEnabled(selected);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    PasteItem->setEnabled(data && data->hasText());
    UndoItem->setEnabled(RichEdit1->canUndo());
}
