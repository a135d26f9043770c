#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The help markup of topic text: plain bracket and brace text that the author
// can read and edit, translated by the WinHelp build and the HTML export. The
// keywords are written in lower case as here; the WinHelp build recognises
// them in any letter case, the HTML export only as written.
namespace markup
{

// Links and anchors: keyword, optional mark, target, optional ">" and window,
// then the closing bracket.
inline constexpr char TopicLink[] = "[href=";   // target: a topic ID in decimal
inline constexpr char GeneralLink[] = "[link="; // target: context string, anchor, file, macro
inline constexpr char Anchor[] = "[#=";         // a name defined inside the topic
inline constexpr char Close = ']';
inline constexpr char WindowSeparator = '>';
// Appearance marks right after the "=": underline only, or neither colour
// nor underline. No mark: the compiled help's green and underline.
inline constexpr char UnderlineOnly = '*';
inline constexpr char Plain = '%';
// A general link's target: "name@file" names another help file, "!macros" a
// macro call.
inline constexpr char FileSeparator = '@';
inline constexpr char MacroPrefix = '!';

// End of the non-scrolling region; "[keepn]" is recognised, never inserted.
inline constexpr char EndStatic[] = "[endstatic]";
inline constexpr char KeepN[] = "[keepn]";

// Brace commands of the help compiler, passed through by the WinHelp build.
inline constexpr char Image[] = "{bm";       // then l, c or r, optional t, blank, file, "}"
inline constexpr char Button[] = "{button "; // then caption, ", ", macros each with ";", "}"
inline constexpr char Media[] = "{mci";      // typed by the author only

// A link as the link commands describe it.
struct Link {
    bool topicLink = false; // "[href=" with a topic ID, else "[link="
    bool popup = false;     // the hotspot is underlined (pop-up), else struck out (jump)
    QString mark;           // empty, "*" or "%"
    QString target;
    QString window; // empty for the current window
};

// The marker of a link: keyword, mark, target, ">" and window when there is
// one, "]".
QString linkMarker(const Link& link);
// "[#=" name "]".
QString anchorMarker(const QString& name);
// A macro target: "!" and each macro followed by ";".
QString macroTarget(const QStringList& macros);

// The choices of the link dialog, and the link they make.
enum class LinkLocation { Topic, Anchor, OtherFile, Macro };
struct LinkChoices {
    int appearance = 0; // 0 default, 1 underline only, 2 neither colour nor underline
    LinkLocation location = LinkLocation::Topic;
    bool popup = false;
    QString topicItem; // the chosen "ID: Title" item; empty when the project has none
    QString name;      // anchor or context string
    QString file;      // the other help file
    QString window;
    QString macros; // the memo's text, one macro a line
};
// The link the choices describe, or nothing when there is nothing to link to
// (no topic item, an empty macro memo).
std::optional<Link> linkFromChoices(const LinkChoices& choices);
// A topic as the link dialog lists it: "120: Printing a report".
QString topicItem(qint32 number, const QString& title);
// The lines of a memo's text; a final line break ends the last line and
// starts no new one.
QStringList memoLines(const QString& text);

enum class ImageAlign { Left, Character, Right };
// "{bml", "{bmc" or "{bmr", "t" when transparent, blank, file, "}"; cut at
// 255 characters.
QString imageMarkup(ImageAlign align, bool transparent, const QString& file);
// "{button ", caption, ", ", each macro followed by ";", "}".
QString buttonMarkup(const QString& caption, const QStringList& macros);

} // namespace markup
