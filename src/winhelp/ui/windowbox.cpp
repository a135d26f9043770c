/*
 * Edits the project's list of window definitions one at a time: the list on the left holds the
 * names, and the fields on the right show the chosen window. Definitions holds the stored byte
 * strings. loadWindow parses one of them into the fields, and StoreWindowDefinition encodes the
 * fields back into the slot at Current before another window is shown, a window is added or the
 * dialog closes. m_filling is set while the code itself fills the list or the fields, so the
 * list's row signal and the name field's change signal neither store nor rename partway through.
 * Colours are kept as 0x00BBGGRR numbers in m_scroll and m_fixed and shown on two sample panels;
 * the colour, sizer and buttons dialogs refuse to open while no window exists.
 */
#include "windowbox.h"

#include "controls/fields.h"
#include "document/windowdef.h"
#include "platform/ansicodec.h"
#include "platform/prompter.h"
#include "winhelp/ui/sizer.h"
#include "winhelp/ui/wbuttons.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace windowdef;

namespace
{

// Name of the dynamic property that holds a text field's length limit; eventFilter reads it back
// for the name and caption fields.
const char* const kLimit = "quillory_limit";

// 0x00BBGGRR, the form help project files give colours in.
QColor toColor(quint32 value)
{
    // The low byte becomes red, the next green and the third blue, and the top byte is ignored.
    // For example, 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 fromColor(const QColor& c)
{
    // Inverse of toColor: red goes to the low byte and blue to the third, so a colour survives the
    // round trip and alpha is dropped.
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

void paint(QFrame* panel, quint32 value)
{
    // Changes a copy of the palette and sets it back; the panel shows the colour only because the
    // constructor turns on autoFillBackground for both panels.
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, toColor(value));
    panel->setPalette(p);
}

int fieldValue(const QLineEdit* e, bool* ok)
{
    // Whole-number parse of the field text: *ok is false for empty or non-numeric text, and the
    // default "-1" gives -1 with *ok true.
    return e->text().toInt(ok);
}

} // namespace

TWindowBox::TWindowBox(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_scroll(White), m_fixed(White)
{
    setWindowTitle(QStringLiteral("Windows"));
    setProperty(HelpContextProperty, 80);
    // The colour dialog offers a pale yellow, the usual pop-up background.
    QColorDialog::setCustomColor(0, toColor(0xE2FFFF));
    // ScreenSize stays default-constructed when there is no primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        ScreenSize = screen->geometry().size();

    // Makes a line edit that eventFilter limits to the given number of characters, for example 8
    // for the name (MaxName).
    auto limited = [this](int limit) {
        auto* e = new QLineEdit(this);
        e->setProperty(kLimit, limit);
        e->installEventFilter(this);
        return e;
    };
    WindBox = new QListWidget(this);
    WindBox->setSelectionMode(QAbstractItemView::SingleSelection);
    WindBox->setFixedWidth(110);
    wName = limited(MaxName);
    wCaption = limited(MaxCaption);
    AddBtn = new QPushButton(QStringLiteral("Add"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);

    auto* colors = new QGroupBox(QStringLiteral("Colors"), this);
    FixedBtn = new QPushButton(QStringLiteral("Fixed"), colors);
    FixedBtn->setToolTip(QStringLiteral("Non-Scrolling"));
    ScrollBtn = new QPushButton(QStringLiteral("Scrolling"), colors);
    ScrollBtn->setToolTip(QStringLiteral("Scrolling"));
    // The sample: the scrolling region with the non-scrolling one at its top.
    sPanel = new QFrame(colors);
    sPanel->setFrameShape(QFrame::Box);
    sPanel->setAutoFillBackground(true);
    sPanel->setFixedSize(72, 52);
    fPanel = new QFrame(sPanel);
    fPanel->setFrameShape(QFrame::Box);
    fPanel->setAutoFillBackground(true);
    // Child geometry is relative to sPanel: full width, covering the top 16 of its 52 pixels.
    fPanel->setGeometry(0, 0, 72, 16);
    // Both panels are watched so that double-clicking one opens the matching colour choice, as
    // handled in eventFilter.
    sPanel->installEventFilter(this);
    fPanel->installEventFilter(this);
    {
        auto* g = new QGridLayout(colors);
        g->addWidget(FixedBtn, 0, 0);
        g->addWidget(ScrollBtn, 1, 0);
        g->addWidget(sPanel, 0, 1, 2, 1, Qt::AlignCenter);
    }

    auto* state = new QGroupBox(QStringLiteral("Window State"), this);
    // Read-only: the buttons value changes only through the Select and Default buttons or by
    // loading a window.
    wbuttons = new QLineEdit(QStringLiteral("0"), state);
    wbuttons->setReadOnly(true);
    wbuttons->setFixedWidth(60);
    wstayontop = new QCheckBox(QStringLiteral("Stay on top"), state);
    Buttons = new QPushButton(QStringLiteral("Select.."), state);
    DefButtons = new QPushButton(QStringLiteral("Default"), state);
    {
        auto* g = new QGridLayout(state);
        auto* l = new QLabel(QStringLiteral("&Buttons:"), state);
        l->setBuddy(wbuttons);
        g->addWidget(l, 0, 0);
        g->addWidget(wbuttons, 0, 1);
        g->addWidget(Buttons, 0, 2);
        g->addWidget(wstayontop, 1, 0, 1, 2);
        g->addWidget(DefButtons, 1, 2);
    }

    auto* place = new QGroupBox(QStringLiteral("Position && Size"), this);
    // Position fields start at "-1", and eventFilter lets only digits through from the keyboard.
    auto position = [this, place] {
        auto* e = new QLineEdit(QStringLiteral("-1"), place);
        e->setFixedWidth(48);
        e->installEventFilter(this);
        return e;
    };
    wx = position();
    wy = position();
    ww = position();
    wh = position();
    EasyBtn = new QPushButton(QStringLiteral("Easy Sizer"), place);
    DefaultBtn = new QPushButton(QStringLiteral("Default"), place);
    {
        auto* g = new QGridLayout(place);
        int column = 0;
        // Four label/field pairs fill a 2x2 grid of pairs: column/2 gives the row and (column%2)*2
        // the label's grid column. So X takes row 0, columns 0-1; Y row 0, columns 2-3; W row 1,
        // columns 0-1; H row 1, columns 2-3, which leaves column 4 for the two buttons.
        for (auto [caption, edit] : {std::pair{"X:", wx}, {"Y:", wy}, {"W:", ww}, {"H:", wh}}) {
            auto* l = new QLabel(QString::fromLatin1(caption), place);
            l->setBuddy(edit);
            g->addWidget(l, column / 2, (column % 2) * 2, Qt::AlignRight);
            g->addWidget(edit, column / 2, (column % 2) * 2 + 1);
            ++column;
        }
        g->addWidget(EasyBtn, 0, 4);
        g->addWidget(DefaultBtn, 1, 4);
    }

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Name:"), wName);
    fields->addRow(QStringLiteral("&Caption:"), wCaption);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(colors);
    right->addWidget(state);
    right->addWidget(place);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(AddBtn);
    listButtons->addWidget(DeleteBtn);
    auto* left = new QVBoxLayout;
    left->addWidget(WindBox, 1);
    left->addLayout(listButtons);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Paints both panels so they show White before any definition is loaded.
    setColors(White, White);

    // currentRowChanged also fires when the code itself changes the row; WindBoxClick returns
    // early while m_filling is set.
    connect(WindBox, &QListWidget::currentRowChanged, this, &TWindowBox::WindBoxClick);
    connect(AddBtn, &QPushButton::clicked, this, &TWindowBox::AddClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TWindowBox::RemoveClick);
    connect(wName, &QLineEdit::textChanged, this, &TWindowBox::NameChange);
    connect(DefaultBtn, &QPushButton::clicked, this, &TWindowBox::DefaultBtnClick);
    connect(DefButtons, &QPushButton::clicked, this, &TWindowBox::DefButtonsClick);
    connect(FixedBtn, &QPushButton::clicked, this, &TWindowBox::FixedBtnClick);
    connect(ScrollBtn, &QPushButton::clicked, this, &TWindowBox::ScrollBtnClick);
    connect(EasyBtn, &QPushButton::clicked, this, &TWindowBox::EasyBtnClick);
    connect(Buttons, &QPushButton::clicked, this, &TWindowBox::ButtonsClick);
    // Accept and reject both end in done(), which writes the current window back.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces the whole list. With no definitions Current is -1, so nothing is written back later and
// the fields keep what they showed.
void TWindowBox::load(const QByteArrayList& definitions)
{
    Definitions = definitions;
    fillNames();
    if (Definitions.isEmpty())
        Current = -1;
    else
        select(0);
}

void TWindowBox::fillNames()
{
    // clear() can emit currentRowChanged(-1); m_filling makes WindBoxClick ignore it, so nothing
    // is stored against a half-built list.
    m_filling = true;
    WindBox->clear();
    for (const QByteArray& def : Definitions)
        WindBox->addItem(ansi::decode(parseWindowDefinition(def).name));
    m_filling = false;
}

void TWindowBox::select(int row)
{
    // The row change is silenced and the window loaded directly, so the previous window is not
    // stored here; callers that need that store first.
    m_filling = true;
    WindBox->setCurrentRow(row);
    m_filling = false;
    loadWindow(row);
}

void TWindowBox::loadWindow(int row)
{
    // Precondition: row is a valid index into Definitions; every caller checks it or derives it
    // from the list size.
    const WindowRecord r = parseWindowDefinition(Definitions.at(row));
    const WindowFields f = fieldsOf(r);
    m_filling = true; // loading renames nothing
    wCaption->setText(ansi::decode(f.caption));
    wName->setText(ansi::decode(f.name));
    wbuttons->setText(ansi::decode(f.buttons));
    wstayontop->setChecked(f.onTop);
    wx->setText(ansi::decode(f.x));
    wy->setText(ansi::decode(f.y));
    ww->setText(ansi::decode(f.w));
    wh->setText(ansi::decode(f.h));
    // setColors also updates m_scroll and m_fixed, so fieldsDefinition sees the loaded colours.
    setColors(f.scrollColor, f.fixedColor);
    m_filling = false;
    Current = row;
    m_wellFormed = r.wellFormed;
    // Captured after the fields are filled, so it is this record as it reads once passed through
    // the fields; StoreWindowDefinition compares against it to tell whether anything changed.
    m_loadedFields = fieldsDefinition();
}

void TWindowBox::setColors(quint32 scroll, quint32 fixed)
{
    m_scroll = scroll;
    m_fixed = fixed;
    paint(sPanel, scroll);
    paint(fPanel, fixed);
}

// Encodes the current field texts and the two colour numbers into one definition; it reads only
// the widgets and the colour members, never Definitions.
QByteArray TWindowBox::fieldsDefinition() const
{
    WindowFields f;
    f.name = ansi::encode(wName->text());
    f.caption = ansi::encode(wCaption->text());
    f.x = ansi::encode(wx->text());
    f.y = ansi::encode(wy->text());
    f.w = ansi::encode(ww->text());
    f.h = ansi::encode(wh->text());
    f.buttons = ansi::encode(wbuttons->text());
    f.scrollColor = m_scroll;
    f.fixedColor = m_fixed;
    f.onTop = wstayontop->isChecked();
    return storeWindowDefinition(f);
}

void TWindowBox::StoreWindowDefinition()
{
    // There is nothing to store when no window is loaded, including right after RemoveClick sets
    // Current to -1.
    if (Current < 0 || Current >= Definitions.size())
        return;
    const QByteArray def = fieldsDefinition();
    // A hand-made definition stays as it was until the user changes it.
    if (!m_wellFormed && def == m_loadedFields)
        return;
    // A well-formed definition is replaced even when unchanged, so it takes the form the fields
    // give it.
    Definitions[Current] = def;
}

void TWindowBox::WindBoxClick(int row)
{
    if (m_filling)
        return;
    StoreWindowDefinition();
    // The store above runs before loading so the old row's edits land in its own slot; a row of -1
    // only stores.
    if (row >= 0 && row < Definitions.size())
        loadWindow(row);
}

void TWindowBox::AddClick()
{
    // At MaxWindows (50) the click does nothing and shows no message.
    if (Definitions.size() >= MaxWindows)
        return;
    StoreWindowDefinition();
    // The first window and later ones start from different template definitions.
    Definitions << QByteArray(Definitions.isEmpty() ? FirstWindow : FurtherWindow);
    fillNames();
    // Selecting the new last row loads it into the fields and makes it Current.
    select(int(Definitions.size()) - 1);
}

void TWindowBox::RemoveClick()
{
    const int row = WindBox->currentRow();
    if (row < 0 || row >= Definitions.size())
        return;
    Definitions.removeAt(row);
    // Clearing Current keeps the removed window's fields from being written into whichever
    // definition now sits at that index on the next store.
    Current = -1; // not written back
    fillNames();
    // Selects the row that took the removed one's place, or else the new last row: removing row 2
    // of 3 selects min(2, 1) = 1. With none left, the fields keep the removed window's values.
    if (!Definitions.isEmpty())
        select(std::min(row, int(Definitions.size()) - 1));
}

void TWindowBox::NameChange()
{
    if (m_filling || Current < 0)
        return;
    // Renames the list entry live while typing; the definition itself changes only on the next
    // store.
    if (QListWidgetItem* item = WindBox->item(Current))
        item->setText(wName->text());
}

void TWindowBox::DefaultBtnClick()
{
    // EasyBtnClick treats these -1 values as unset and keeps the sizer's own position and size.
    for (QLineEdit* e : {wx, wy, ww, wh})
        e->setText(QStringLiteral("-1"));
}

void TWindowBox::DefButtonsClick()
{
    wbuttons->setText(QStringLiteral("0"));
}

// Returns true, after telling the user, when there is no window to edit; each caller then returns.
bool TWindowBox::needsWindow()
{
    if (!Definitions.isEmpty())
        return false;
    m_prompter.message(QStringLiteral("Please add a window to the list first."), AppTitle,
                       Prompter::Ok, Prompter::Icon::None);
    return true;
}

void TWindowBox::FixedBtnClick()
{
    if (needsWindow())
        return;
    // A cancelled colour choice gives no value and leaves both colours as they were.
    if (const std::optional<QColor> c = m_prompter.chooseColor(toColor(m_fixed)))
        setColors(m_scroll, fromColor(*c));
}

void TWindowBox::ScrollBtnClick()
{
    if (needsWindow())
        return;
    if (const std::optional<QColor> c = m_prompter.chooseColor(toColor(m_scroll)))
        setColors(fromColor(*c), m_fixed);
}

void TWindowBox::EasyBtnClick()
{
    if (needsWindow())
        return;
    // Units are converted against ScreenSize, whatever screen the sizer ends up on.
    const int screenW = ScreenSize.width(), screenH = ScreenSize.height();
    TSizerBox sizer(this);
    sizer.setColors(toColor(m_scroll), toColor(m_fixed));
    bool okX, okY, okW, okH;
    const int x = fieldValue(wx, &okX), y = fieldValue(wy, &okY);
    const int w = fieldValue(ww, &okW), h = fieldValue(wh, &okH);
    // Starts from the sizer's own position and size and overrides only the parts whose field holds
    // a usable value. x and y must be 0 or more and width and height above 0, so "-1" keeps the
    // sizer's default.
    QPoint pos = sizer.pos();
    if (okX && x >= 0)
        pos.setX(unitsToPixels(x, screenW));
    if (okY && y >= 0)
        pos.setY(unitsToPixels(y, screenH));
    QSize size = sizer.size();
    if (okW && w > 0)
        size.setWidth(unitsToPixels(w, screenW));
    if (okH && h > 0)
        size.setHeight(unitsToPixels(h, screenH));
    // The fields change only when the sizer is accepted; cancelling leaves all four as they were.
    sizer.resize(size);
    sizer.move(pos);
    if (sizer.exec() != QDialog::Accepted)
        return;
    // All four values are written back, so a field that held -1 gets the sizer's default converted
    // to units.
    wx->setText(QString::number(pixelsToUnits(sizer.x(), screenW)));
    wy->setText(QString::number(pixelsToUnits(sizer.y(), screenH)));
    ww->setText(QString::number(pixelsToUnits(sizer.width(), screenW)));
    wh->setText(QString::number(pixelsToUnits(sizer.height(), screenH)));
}

void TWindowBox::ButtonsClick()
{
    if (needsWindow())
        return;
    TButtonsBox box(this);
    // The current buttons value and the window name both go to the buttons dialog as ANSI bytes,
    // and its result is read back as Latin-1 text.
    box.setValue(ansi::encode(wbuttons->text()), ansi::encode(wName->text()));
    if (box.exec() == QDialog::Accepted)
        wbuttons->setText(QString::fromLatin1(box.value()));
}

void TWindowBox::done(int result)
{
    // FormClose: the current window is written back, by OK or Cancel.
    StoreWindowDefinition();
    QDialog::done(result);
}

bool TWindowBox::eventFilter(QObject* watched, QEvent* event)
{
    // Double-clicks on the sample panels act like the colour buttons; the event is consumed so it
    // goes no further.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == fPanel) {
            FixedBtnClick();
            return true;
        }
        if (watched == sPanel) {
            ScrollBtnClick();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Only the first character of the key text decides; keys with no text, such as arrows, get
        // code 0 and pass.
        const uint code = typed.isEmpty() ? 0 : typed.at(0).unicode();
        if (watched == wx || watched == wy || watched == ww || watched == wh) {
            // Digits only among the printable ASCII characters.
            if ((code >= 32 && code <= 47) || (code >= 58 && code <= 126))
                return true;
        } else if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            // Once the text reaches the field's kLimit length, keys with codes above 28 are
            // swallowed, while editing keys with lower codes still work.
            if (code > 28 && line->text().size() >= line->property(kLimit).toInt())
                return true;
        }
    }
    // Every event not consumed above goes on to normal handling.
    return QDialog::eventFilter(watched, event);
}
