#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

// Help window definitions as the project stores them, one string per window:
//   name="caption",(X,Y,W,H),buttons,(rSCROLL),(rFIXED),ONTOP
// with the position in 1/1024 of the screen (empty when not set), the
// buttons as a sum of flags and the colours as decimal 0x00BBGGRR values.
namespace windowdef
{

// The window's name: the text before the first "=" (all of it when there is
// none).
QByteArray windowName(QByteArrayView definition);
// The names of every definition, in list order.
QByteArrayList windowNames(const QByteArrayList& definitions);

// The entries the window list adds: "main" for the first window, not on
// top; "new" for every further one, on top.
inline constexpr char FirstWindow[] = "main=\"\",(-1,-1,-1,-1),0,(r16777215),(r16777215),0";
inline constexpr char FurtherWindow[] = "new=\"\",(-1,-1,-1,-1),0,(r16777215),(r16777215),1";
// A position that is not set.
inline constexpr char UnsetPosition[] = "-1,-1,-1,-1";
inline constexpr quint32 White = 16777215;

// The buttons value's flags.
enum ButtonFlag : int {
    Maximized = 1,
    NoDefaultButtons = 4,
    OptionsButton = 256,
    BrowseButtons = 512,
    ContentsButton = 1024,
    IndexButton = 2048,
    HelpTopicsButton = 4096,
    PrintButton = 8192,
    BackButton = 16384,
    FindButton = 32768,
};

// One definition's fields as text, the way the window list shows them.
struct WindowRecord {
    QByteArray name;
    QByteArray caption;
    QByteArray position; // the text between the parentheses; empty when none
    QByteArray buttons;
    QByteArray scrollColor; // digits only
    QByteArray fixedColor;  // digits only
    int onTop = 0;          // the flag's digit value
    // Whether the string had exactly the stored form, so that writing the
    // record back loses nothing.
    bool wellFormed = false;
};

// Reads a definition field by field. Any text is accepted: what does not
// follow the stored form gives empty or partial fields and wellFormed false.
WindowRecord parseWindowDefinition(QByteArrayView definition);

// The fields of the window dialog.
struct WindowFields {
    QByteArray name;
    QByteArray caption;
    QByteArray x, y, w, h;
    QByteArray buttons;
    quint32 scrollColor = White;
    quint32 fixedColor = White;
    bool onTop = false;
};

// The fields of a record as the dialog shows them: an empty position as
// "-1" four times, else three values up to a comma and the fourth to the end.
WindowFields fieldsOf(const WindowRecord& record);

// The definition string of the fields. The position is written only when
// all four values are integers, Y is 0 or more and W and H are positive; X
// may be -1.
QByteArray storeWindowDefinition(const WindowFields& fields);

// A colour field's number as 0x00BBGGRR; white when it holds no number.
quint32 colorValue(QByteArrayView digits);

// Screen units (1/1024 of the screen's width or height) to pixels and back,
// rounded to the nearest whole number, halves to the even one.
int unitsToPixels(int units, int screenPixels);
int pixelsToUnits(int pixels, int screenPixels);

} // namespace windowdef
