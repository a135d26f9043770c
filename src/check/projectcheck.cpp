/*
 * Finds, without building, the problems a project would meet in the help compiler or the HTML
 * export, and formats them one per line. checkProject makes a Checker whose run keeps a fixed
 * order: it indexes topic IDs and context strings, scans every topic's plain text for link,
 * anchor, image and button markup, and only then resolves the kept items, since a link may name an
 * anchor of a later topic. The default topic and the contents file are resolved next, and each
 * resolve marks its target topic reached, so the per-topic pass that warns of unreached topics
 * comes last. Problems are gathered per topic, for the project and for the contents file, and
 * collect orders and counts them.
 */
#include "projectcheck.h"

#include "check/topictext.h"
#include "contents/contents.h"
#include "document/markup.h"
#include "document/windowdef.h"
#include "html/htmlpage.h"
#include "html/htmlproject.h"
#include "platform/ansicodec.h"
#include "winhelp/helpproject.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

namespace check
{
namespace
{

// ASCII only: a byte of 0x80 or above is not counted as a letter, so accented names fail.
bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The help compiler takes letters, digits, periods and underscores.
bool isValidContextString(QByteArrayView s)
{
    // An empty string fails; "Intro_2.a" passes, "my-topic" fails at the "-".
    return !s.isEmpty() && std::all_of(s.begin(), s.end(),
                                       [](char c) { return isAlnum(c) || c == '.' || c == '_'; });
}

// A hotspot's window part is read as letters and digits up to the "]".
bool isValidWindowPart(QByteArrayView s)
{
    // Stricter than a context string: "w_1" fails at the "_".
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), isAlnum);
}

QByteArray lower(QByteArrayView s)
{
    return s.toByteArray().toLower();
}

// Adds double quotes around the text for messages without escaping any quote inside it.
QByteArray quoted(QByteArrayView s)
{
    return '"' + s.toByteArray() + '"';
}

QByteArray trimmed(QByteArrayView s)
{
    return s.toByteArray().trimmed();
}

// Markup recognised in any letter case, as the WinHelp build does; `close`
// ends it within its paragraph.
struct Keyword {
    const char* text;
    char close;
};
enum KeywordId { KTopicLink, KGeneralLink, KAnchor, KImage, KButton, KMedia, KEndStatic, KKeepN };
// keywordAt tries these in order and takes the first match, and the KeywordId values are indexes
// into this table, so the two must keep the same order.
constexpr Keyword kKeywords[] = {{markup::TopicLink, markup::Close},
                                 {markup::GeneralLink, markup::Close},
                                 {markup::Anchor, markup::Close},
                                 {markup::Image, '}'},
                                 {markup::Button, '}'},
                                 {markup::Media, '}'},
                                 {markup::EndStatic, 0},
                                 {markup::KeepN, 0}};

// The length check comes first so the comparison never reads past the end of the text.
bool startsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    return at + word.size() <= text.size() &&
           qstrnicmp(text.data() + at, word.data(), word.size()) == 0;
}

// Returns the index of the keyword starting at `at`, or -1.
int keywordAt(QByteArrayView text, qsizetype at)
{
    for (int k = 0; k < int(std::size(kKeywords)); ++k) {
        if (!startsWithNoCase(text, at, kKeywords[k].text))
            continue;
        if (k == KImage) {
            // "{bm" and an alignment letter; anything else is not an image.
            const qsizetype n = at + 3;
            // A recognised image keyword followed by any other letter, say "x", returns -1 at once
            // instead of trying the later entries.
            if (n >= text.size() || !QByteArrayView("lcrLCR").contains(text[n]))
                return -1;
        }
        return k;
    }
    return -1;
}

// The macros of a list ("A(x);B(`y', z)"), split at the semicolons that
// stand outside quotes and parentheses.
QByteArrayList splitMacros(QByteArrayView macros)
{
    // Example: "A(x);B(`y', z)" gives "A(x)" and "B(`y', z)"; an empty list gives one empty entry
    // and a trailing ";" a trailing empty one.
    QByteArrayList out;
    int depth = 0;
    char quote = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < macros.size(); ++i) {
        const char c = macros[i];
        if (quote) {
            // A backquote is closed by an apostrophe, any other quote by the same character; an
            // unclosed quote runs to the end.
            if (c == quote || (quote == '`' && c == '\''))
                quote = 0;
        } else if (c == '"' || c == '`' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // A stray ")" leaves the depth at 0 rather than negative, so later semicolons still
            // split.
            depth = std::max(0, depth - 1);
        } else if (c == ';' && depth == 0) {
            out << macros.sliced(start, i - start).toByteArray();
            start = i + 1;
        }
    }
    out << macros.sliced(start).toByteArray();
    return out;
}

// The arguments of one macro call, without their quotes and outer blanks.
QByteArrayList macroArguments(QByteArrayView call)
{
    // Example: JumpID(`help.hlp', "intro") gives "help.hlp" and "intro"; a call without "(" gives
    // no arguments, and "F()" one empty argument.
    QByteArrayList args;
    const qsizetype open = call.indexOf('(');
    if (open < 0)
        return args;
    QByteArray current;
    char quote = 0;
    for (qsizetype i = open + 1; i < call.size(); ++i) {
        const char c = call[i];
        if (quote) {
            // Quote characters are dropped from the argument, and commas or ")" inside quotes are
            // kept as text.
            if (c == quote || (quote == '`' && c == '\''))
                quote = 0;
            else
                current += c;
        } else if (c == '"' || c == '`' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            args << current.trimmed();
            current.clear();
        } else if (c == ')') {
            // The first ")" outside quotes ends the list; parentheses are not counted here.
            break;
        } else {
            current += c;
        }
    }
    args << current.trimmed();
    return args;
}

// A link, image or button of a topic, kept from the scan of the texts until
// every anchor is known.
struct Item {
    int kind = KTopicLink;
    // The markup's byte offset in the topic's plain text, used to order problems and by
    // markupOccurrence.
    qsizetype offset = 0;
    // The whole markup, opener to closer, quoted in messages.
    QByteArray markup;
    QByteArray target; // the ID, the link target, the image file or the button's macros
    // Filled only for links, and cleared when it holds other characters than letters and digits.
    QByteArray window;
};

class Checker
{
public:
    // The per-topic vectors are sized by topic count so a topic index addresses them directly.
    Checker(const TProjectData& project, const QString& projectFileName)
        : m_project(project), m_fileName(QFileInfo(projectFileName).fileName()),
          m_projectPath(projectFileName), m_topicProblems(size_t(project.Topics.Count())),
          m_items(size_t(project.Topics.Count())), m_reached(size_t(project.Topics.Count()), 0)
    {
        // An untitled project has no folder, so image lookups get an empty one.
        if (projectFileName != TProjectDocument::Untitled)
            m_projectFolder = QFileInfo(projectFileName).absolutePath();
        // Without a help file name the project's base name is used: "Manual.qlp" gives
        // "manual.hlp" after lowering.
        QByteArray help = fileNamePart(project.HelpFile.bytes());
        if (help.isEmpty())
            help = ansi::encode(QFileInfo(projectFileName).completeBaseName()) + ".hlp";
        m_helpFile = lower(help);
        // Window names are kept in lower case, so windowDefined matches them in any case.
        for (const QByteArray& name : windowdef::windowNames(project.WindowDefs))
            m_windows.insert(lower(name));
    }

    Result run()
    {
        indexTopics();
        // Every topic is scanned before any is resolved, because an anchor may be defined in a
        // topic after the one that links to it.
        for (int i = 0; i < m_project.Topics.Count(); ++i)
            scanText(i);
        for (int i = 0; i < m_project.Topics.Count(); ++i)
            resolveItems(i);
        // These resolve names too and mark topics reached, so they must precede checkProperties,
        // which reads m_reached.
        checkDefaultTopic();
        checkContents();
        for (int i = 0; i < m_project.Topics.Count(); ++i)
            checkProperties(i);
        return collect();
    }

private:
    enum class Found { Yes, OtherCase, No };

    const TTopic& topic(int i) const { return *m_project.Topics.Get(i); }

    static QByteArray contextOf(const TTopic& t)
    {
        // A topic with no context string of its own gets the default one of its number, so every
        // topic has one.
        return t.ContextString.isEmpty() ? defaultContextString(t.Number) : t.ContextString.bytes();
    }

    void addTopicProblem(int i, Severity severity, const QByteArray& message,
                         const QByteArray& markupText = {}, qsizetype offset = -1)
    {
        Problem p;
        p.severity = severity;
        p.file = m_fileName;
        // The topic's number stands in the line field, so problemLine prints it as "file:number".
        p.line = topic(i).Number;
        p.topic = i;
        p.title = topic(i).Title.bytes();
        p.message = message;
        p.markup = markupText;
        // Property problems keep -1, which sorts them before the markup problems in collect.
        p.offset = offset;
        m_topicProblems[size_t(i)].push_back(std::move(p));
    }

    void indexTopics()
    {
        for (int i = 0; i < m_project.Topics.Count(); ++i) {
            const TTopic& t = topic(i);
            // The first topic with an ID keeps it; each later one gets an error naming the first
            // one's title.
            if (const auto first = m_ids.constFind(t.Number); first != m_ids.cend())
                addTopicProblem(i, Severity::Error,
                                "topic ID already used by the topic " +
                                    quoted(topic(*first).Title.bytes()));
            else
                m_ids.insert(t.Number, i);
            const QByteArray context = contextOf(t);
            if (!isValidContextString(context))
                addTopicProblem(i, Severity::Error,
                                "context string " + quoted(context) +
                                    " holds characters the help compiler refuses (letters, "
                                    "digits, \".\" and \"_\" only)");
            // The exact-case map keeps the first topic; later duplicates are reported just below.
            if (!m_contexts.contains(context))
                m_contexts.insert(context, i);
            const QByteArray key = lower(context);
            // "Intro" followed by "INTRO" or by "Intro" again both share the key "intro", so the
            // later topic gets an error naming the first's number.
            if (const auto first = m_contextsNoCase.constFind(key);
                first != m_contextsNoCase.cend())
                addTopicProblem(i, Severity::Error,
                                "context string " + quoted(context) + " already used by topic " +
                                    QByteArray::number(topic(*first).Number));
            else
                m_contextsNoCase.insert(key, i);
        }
    }

    void scanText(int i)
    {
        const QByteArray text = topicPlainText(topic(i).Text);
        // closeAt's positions refer to one text, so they are reset for each topic.
        m_paraEnd = m_nextBracket = m_nextBrace = -1;
        const char* const data = text.constData();
        qsizetype at = 0;
        while (at < text.size()) {
            // Markup starts with "[" or "{": jump from one to the next.
            const char* open = data + at;
            const char* const end = data + text.size();
            while (open < end && *open != '[' && *open != '{')
                ++open;
            if (open == end)
                break;
            at = open - data;
            const int k = keywordAt(text, at);
            if (k < 0) {
                // A "[" or "{" that starts no keyword is stepped over by one byte.
                ++at;
                continue;
            }
            const QByteArrayView word(kKeywords[k].text);
            const QByteArray typed = text.mid(at, word.size());
            // Recognised in any case, but only the exact spelling is taken by the HTML export,
            // hence a warning and not an error.
            if (typed != word.toByteArray())
                addTopicProblem(i, Severity::Warning,
                                quoted(typed) +
                                    " in other letter case: the HTML export leaves it as text",
                                typed, at);
            if (kKeywords[k].close == 0) {
                // Markers without a closer have no content to read; scanning resumes after them.
                at += word.size();
                continue;
            }
            const qsizetype from = at + word.size();
            const qsizetype close = closeAt(text, kKeywords[k].close, from);
            if (close < 0) {
                addTopicProblem(i, Severity::Error,
                                quoted(typed) + " is not closed by \"" + kKeywords[k].close +
                                    "\" in its paragraph",
                                typed, at);
                // After an unclosed marker, scanning resumes after its keyword, so markup inside
                // the rest of the paragraph is still found.
                at = from;
                continue;
            }
            readMarkup(i, k, at, text.mid(at, close + 1 - at), text.mid(from, close - from));
            // Scanning resumes after the closer, so markup inside this markup's content is not
            // scanned on its own.
            at = close + 1;
        }
    }

    // The closing character's position in the paragraph, or -1. The next
    // paragraph end and the next closing characters are remembered, so that
    // many open markers in one paragraph cost one pass.
    qsizetype closeAt(const QByteArray& text, char close, qsizetype from)
    {
        // A cached position still at or past `from` is reused; a miss is stored as the text's
        // size, so a search that failed is not repeated. With "]" at 7 and "\n" at 16, a call from
        // 14 keeps 16 but searches again for "]" since 7 is before 14.
        auto next = [&](qsizetype& cached, char c) {
            if (cached < from) {
                cached = text.indexOf(c, from);
                if (cached < 0)
                    cached = text.size();
            }
            return cached;
        };
        const qsizetype paraEnd = next(m_paraEnd, '\n');
        const qsizetype found = next(close == ']' ? m_nextBracket : m_nextBrace, close);
        // Both missing gives text.size() for both, and equal positions give -1.
        return found < paraEnd ? found : -1;
    }

    void readMarkup(int i, int k, qsizetype at, const QByteArray& whole, const QByteArray& content)
    {
        switch (k) {
        case KTopicLink:
        case KGeneralLink: {
            Item item{k, at, whole, {}, {}};
            qsizetype p = 0;
            // A leading flag character is skipped before the target.
            if (p < content.size() &&
                (content[p] == markup::UnderlineOnly || content[p] == markup::Plain))
                ++p;
            const qsizetype gt = content.indexOf(markup::WindowSeparator, p);
            item.target = content.mid(p, gt < 0 ? -1 : gt - p);
            if (gt >= 0) {
                item.window = content.mid(gt + 1);
                if (!isValidWindowPart(item.window)) {
                    addTopicProblem(i, Severity::Error,
                                    "window part " + quoted(item.window) + " of " + quoted(whole) +
                                        " may hold only letters and digits",
                                    whole, at);
                    // A refused window part is cleared so resolveItems does not also report it as
                    // undefined.
                    item.window.clear();
                }
            }
            // The target must be one or more ASCII digits; an empty or non-digit target stops here
            // and the link is not kept.
            if (k == KTopicLink && (item.target.isEmpty() ||
                                    !std::all_of(item.target.begin(), item.target.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; }))) {
                addTopicProblem(i, Severity::Error,
                                "topic link " + quoted(whole) +
                                    " is not of the form [href=ID] or [href=ID>window]",
                                whole, at);
                return;
            }
            if (k == KGeneralLink && item.target.isEmpty()) {
                addTopicProblem(i, Severity::Error, "link " + quoted(whole) + " has no target",
                                whole, at);
                return;
            }
            m_items[size_t(i)].push_back(std::move(item));
            return;
        }
        case KAnchor:
            defineAnchor(i, at, whole, content);
            return;
        case KImage: {
            // The file is what follows the first blank, trimmed: content such as "c pic.bmp" gives
            // "pic.bmp".
            const qsizetype blank = content.indexOf(' ');
            const QByteArray file = blank < 0 ? QByteArray() : trimmed(content.mid(blank + 1));
            if (file.isEmpty()) {
                addTopicProblem(i, Severity::Error, "image " + quoted(whole) + " names no file",
                                whole, at);
                return;
            }
            m_items[size_t(i)].push_back(Item{k, at, whole, file, {}});
            return;
        }
        case KButton: {
            const qsizetype comma = content.indexOf(',');
            // The macros follow the first comma; a button without one is passed over without a
            // problem.
            if (comma >= 0)
                m_items[size_t(i)].push_back(Item{k, at, whole, content.mid(comma + 1), {}});
            return;
        }
        default:
            // Media markup is read to its closer but not checked further.
            return;
        }
    }

    void defineAnchor(int i, qsizetype at, const QByteArray& whole, const QByteArray& name)
    {
        if (name.isEmpty()) {
            addTopicProblem(i, Severity::Error, "anchor " + quoted(whole) + " has no name", whole,
                            at);
            return;
        }
        // A name with refused characters is reported but still defined, so links to it do not also
        // fail.
        if (!isValidContextString(name))
            addTopicProblem(i, Severity::Error,
                            "anchor " + quoted(name) +
                                " holds characters the help compiler refuses (letters, digits, "
                                "\".\" and \"_\" only)",
                            whole, at);
        const QByteArray key = lower(name);
        // Any case counts as the same anchor; the first definition keeps the name and the later
        // one is not registered.
        if (const auto first = m_anchorsNoCase.constFind(key); first != m_anchorsNoCase.cend()) {
            addTopicProblem(i, Severity::Error,
                            "anchor " + quoted(name) + " is already defined in topic " +
                                QByteArray::number(topic(*first).Number),
                            whole, at);
            return;
        }
        // A clash with a context string is reported, but the anchor is still registered.
        if (const auto same = m_contextsNoCase.constFind(key); same != m_contextsNoCase.cend())
            addTopicProblem(i, Severity::Error,
                            "anchor " + quoted(name) +
                                " has the name of the context string of topic " +
                                QByteArray::number(topic(*same).Number),
                            whole, at);
        m_anchorsNoCase.insert(key, i);
        m_anchors.insert(name, i);
    }

    // Looks a context string or anchor up; a find marks its topic reached
    // unless it is `from` itself.
    Found resolve(const QByteArray& name, int from)
    {
        int target = -1;
        Found found = Found::Yes;
        // Exact context strings come before exact anchors, and both before any match in other
        // case, which gives OtherCase.
        if (const auto c = m_contexts.constFind(name); c != m_contexts.cend())
            target = *c;
        else if (const auto a = m_anchors.constFind(name); a != m_anchors.cend())
            target = *a;
        else {
            found = Found::OtherCase;
            const QByteArray key = lower(name);
            if (const auto c = m_contextsNoCase.constFind(key); c != m_contextsNoCase.cend())
                target = *c;
            else if (const auto a = m_anchorsNoCase.constFind(key); a != m_anchorsNoCase.cend())
                target = *a;
            else
                return Found::No;
        }
        // A link from a topic to itself does not count as reaching it; `from` of -1 never equals a
        // topic.
        if (target != from)
            m_reached[size_t(target)] = 1;
        return found;
    }

    bool windowDefined(QByteArrayView name) const
    {
        // WinHelp's main window is there without a definition.
        const QByteArray key = lower(name);
        return key == "main" || m_windows.contains(key);
    }

    // Whether a macro's or contents entry's file names this project's help file.
    bool isThisHelpFile(QByteArrayView file) const
    {
        // An empty file name means this help file; otherwise only the file-name part is compared,
        // in lower case.
        return file.isEmpty() || lower(fileNamePart(file)) == m_helpFile;
    }

    using Report = std::function<void(Severity, const QByteArray&)>;

    void reportName(Found found, const QByteArray& what, const QByteArray& name,
                    const Report& report)
    {
        // Found::Yes reports nothing.
        if (found == Found::No)
            report(Severity::Error,
                   what + quoted(name) + " is no context string or anchor of the project");
        else if (found == Found::OtherCase)
            report(Severity::Warning,
                   what + quoted(name) +
                       " matches a context string or anchor only in other letter case: the "
                       "HTML export does not resolve it");
    }

    void checkWindow(QByteArrayView window, const QByteArray& what, const Report& report) const
    {
        if (!window.isEmpty() && !windowDefined(window))
            report(Severity::Error, what + "window " + quoted(window) + " is not defined");
    }

    // The jumps of a macro list to context strings of this help file.
    void checkMacros(QByteArrayView macros, int from, const Report& report)
    {
        for (const QByteArray& call : splitMacros(macros)) {
            // The name is what stands before "(", lowered; a call without "(" takes the whole
            // call. Only jumps and popups by ID are checked.
            const QByteArray name = lower(trimmed(call.left(call.indexOf('('))));
            if (name != "jumpid" && name != "ji" && name != "popupid" && name != "pi")
                continue;
            const QByteArrayList args = macroArguments(call);
            // Without both a file and a context string there is nothing to resolve.
            if (args.size() < 2)
                continue;
            QByteArray file = args[0];
            QByteArray window;
            // The file argument may carry ">window"; the two parts are checked apart.
            if (const qsizetype gt = file.indexOf('>'); gt >= 0) {
                window = file.mid(gt + 1).trimmed();
                file = file.left(gt).trimmed();
            }
            // Jumps into other help files are not checked, since their names are not known here.
            if (!isThisHelpFile(file))
                continue;
            const QByteArray what = "macro " + quoted(trimmed(call)) + ": ";
            reportName(resolve(args[1], from), what, args[1], report);
            checkWindow(window, what, report);
        }
    }

    void resolveItems(int i)
    {
        for (const Item& item : m_items[size_t(i)]) {
            const Report report = [&](Severity s, const QByteArray& message) {
                addTopicProblem(i, s, message, item.markup, item.offset);
            };
            const QByteArray what =
                (item.kind == KImage ? "image " : "link ") + quoted(item.markup) + ": ";
            switch (item.kind) {
            case KTopicLink: {
                bool ok = false;
                // A digit string too long for qint32 fails toInt and ends as "no topic has the
                // ID".
                const qint32 id = item.target.toInt(&ok);
                const auto target = ok ? m_ids.constFind(id) : m_ids.cend();
                if (target == m_ids.cend())
                    report(Severity::Error, what + "no topic has the ID " + item.target);
                else if (*target != i)
                    m_reached[size_t(*target)] = 1;
                break;
            }
            case KGeneralLink:
                // The first character is the macro prefix, dropped before splitting.
                if (item.target.startsWith(markup::MacroPrefix))
                    checkMacros(QByteArrayView(item.target).sliced(1), i, report);
                else if (!item.target.contains(markup::FileSeparator))
                    reportName(resolve(item.target, i), what, item.target, report);
                break;
            case KImage:
                if (!imageExists(item.target))
                    report(Severity::Error, "image " + quoted(item.target) +
                                                " is neither beside the project nor in a "
                                                "bitmap folder");
                break;
            case KButton:
                checkMacros(item.target, i, report);
                break;
            }
            // Only links carry a window, so for the other items this reports nothing.
            checkWindow(item.window, what, report);
        }
        m_items[size_t(i)].clear();
        // The items are not needed after resolving; their memory is given back topic by topic.
        m_items[size_t(i)].shrink_to_fit();
    }

    bool imageExists(const QByteArray& name)
    {
        // Each distinct name is looked up on disk once, however many topics show it.
        if (const auto known = m_images.constFind(name); known != m_images.cend())
            return *known;
        const bool exists = !findProjectBitmap(m_project, m_projectFolder, name).isEmpty();
        m_images.insert(name, exists);
        return exists;
    }

    Problem projectProblem(Severity severity, const QByteArray& message) const
    {
        Problem p;
        p.severity = severity;
        p.file = m_fileName;
        p.message = message;
        return p;
    }

    void checkDefaultTopic()
    {
        const Report report = [this](Severity s, const QByteArray& message) {
            m_projectProblems.push_back(projectProblem(s, message));
        };
        if (m_project.DefaultTopic.isEmpty()) {
            // The help opens on the first topic.
            if (!m_reached.empty())
                m_reached[0] = 1;
            return;
        }
        const QByteArray name = m_project.DefaultTopic.bytes();
        // -1 as `from` marks even the first topic reached when the default topic names it.
        reportName(resolve(name, -1), "default topic: ", name, report);
    }

    void checkContents()
    {
        const QString path = contentsFilePath(m_project, m_projectPath);
        // An empty path skips the contents check.
        if (path.isEmpty())
            return;
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            m_projectProblems.push_back(projectProblem(
                Severity::Error,
                "contents file " + quoted(m_project.ContentsFile.bytes()) + " cannot be read"));
            return;
        }
        const QString name = QFileInfo(path).fileName();
        const QByteArrayList lines = SplitContentsLines(file.readAll());
        QByteArray defaultFile;
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QByteArray& line = lines[n];
            // Declared before the report lambda, which holds it by reference, so each problem
            // carries the current entry's title; a ":Base" line leaves it empty.
            TContentsEntry entry;
            if (line.isEmpty() || IsCommentLine(line))
                continue;
            const auto report = [&](Severity s, const QByteArray& message) {
                Problem p;
                p.severity = s;
                p.file = name;
                // Line numbers count from 1, blank and comment lines included.
                p.line = n + 1;
                p.title = entry.Title;
                p.message = message;
                m_contentsProblems.push_back(std::move(p));
            };
            if (line.startsWith(':')) {
                const qsizetype blank = line.indexOf(' ');
                // Only ":Base" in any case is read; other directives are skipped.
                if (blank < 0 || line.left(blank).toUpper() != ":BASE")
                    continue;
                const QByteArray base = line.mid(blank + 1);
                const qsizetype gt = base.indexOf('>');
                // Without ">" the whole rest is the file name; it becomes the file of later
                // entries that name none.
                defaultFile = base.left(gt).trimmed();
                if (gt >= 0)
                    checkWindow(base.mid(gt + 1).trimmed(), "default ", report);
                continue;
            }
            entry = ParseEntryLine(line);
            switch (EntryKind(entry)) {
            case TEntryKind::Topic:
                if (isThisHelpFile(entry.File.isEmpty() ? defaultFile : entry.File))
                    reportName(resolve(entry.Target, -1), "entry: ", entry.Target, report);
                checkWindow(entry.Window, "entry: ", report);
                break;
            case TEntryKind::Macro:
                // The entry's first character is the macro prefix and is dropped.
                checkMacros(QByteArrayView(entry.Target).sliced(1), -1, report);
                break;
            default:
                break;
            }
        }
    }

    void checkProperties(int i)
    {
        const TTopic& t = topic(i);
        if (t.Title.isEmpty())
            addTopicProblem(i, Severity::Warning, "topic has no title");
        if (t.Keywords.isEmpty())
            addTopicProblem(i, Severity::Warning, "topic has no keywords");
        if (!t.Window.isEmpty() && !windowDefined(t.Window.bytes()))
            addTopicProblem(i, Severity::Error,
                            "topic window " + quoted(t.Window.bytes()) + " is not defined");
        if (!t.EntryMacro.isEmpty())
            checkMacros(t.EntryMacro.bytes(), i, [&](Severity s, const QByteArray& message) {
                addTopicProblem(i, s, "entry " + message);
            });
        // Reached means the default topic, a contents entry, or a link or jump from another topic
        // names it.
        if (!m_reached[size_t(i)])
            addTopicProblem(i, Severity::Warning,
                            "topic is in no contents entry and no link leads to it");
    }

    Result collect()
    {
        Result result;
        auto take = [&result](std::vector<Problem>& from) {
            for (Problem& p : from) {
                (p.severity == Severity::Error ? result.errors : result.warnings) += 1;
                result.problems.push_back(std::move(p));
            }
        };
        for (std::vector<Problem>& problems : m_topicProblems) {
            // The topic's properties first, then its markup in text order.
            std::stable_sort(
                problems.begin(), problems.end(),
                [](const Problem& a, const Problem& b) { return a.offset < b.offset; });
            take(problems);
        }
        // Topic problems come first, then project problems, then those of the contents file.
        take(m_projectProblems);
        take(m_contentsProblems);
        return result;
    }

    const TProjectData& m_project;
    QString m_fileName;
    QString m_projectPath;
    QString m_projectFolder; // empty for a project never saved
    QByteArray m_helpFile;   // the help file's name, lower case
    QSet<QByteArray> m_windows;
    QHash<qint32, int> m_ids;                // topic ID -> first topic
    QHash<QByteArray, int> m_contexts;       // context string -> topic
    QHash<QByteArray, int> m_contextsNoCase; // lower case -> first topic
    QHash<QByteArray, int> m_anchors;        // anchor -> topic
    QHash<QByteArray, int> m_anchorsNoCase;  // lower case -> first topic
    QHash<QByteArray, bool> m_images;        // name -> found
    std::vector<std::vector<Problem>> m_topicProblems;
    std::vector<std::vector<Item>> m_items;
    std::vector<char> m_reached;
    std::vector<Problem> m_projectProblems;
    std::vector<Problem> m_contentsProblems;
    // closeAt's memory of the text being scanned.
    qsizetype m_paraEnd = -1;
    qsizetype m_nextBracket = -1;
    qsizetype m_nextBrace = -1;
};

QByteArray plural(int n, const char* word)
{
    // 1 gives "1 error", 0 gives "0 errors".
    return QByteArray::number(n) + ' ' + word + (n == 1 ? "" : "s");
}

} // namespace

Result checkProject(const TProjectData& project, const QString& projectFileName)
{
    return Checker(project, projectFileName).run();
}

QByteArray problemLine(const Problem& problem)
{
    // Example: "Manual.qlp:12: error: message (Title)"; a problem without a line or title leaves
    // that part out.
    QByteArray line = ansi::encode(problem.file);
    if (problem.line)
        line += ':' + QByteArray::number(*problem.line);
    line += problem.severity == Severity::Error ? ": error: " : ": warning: ";
    line += problem.message;
    if (!problem.title.isEmpty())
        line += " (" + problem.title + ')';
    return line;
}

QByteArray summaryLine(const Result& result, const QString& projectFileName)
{
    // Example: "Manual.qlp: 0 errors, 3 warnings".
    return ansi::encode(QFileInfo(projectFileName).fileName()) + ": " +
           plural(result.errors, "error") + ", " + plural(result.warnings, "warning");
}

int markupOccurrence(const Problem& problem, const TProjectData& project)
{
    // -1 for a problem without markup or with a topic index outside the project.
    if (problem.markup.isEmpty() || problem.topic < 0 || problem.topic >= project.Topics.Count())
        return -1;
    const QByteArray text = topicPlainText(project.Topics.Get(problem.topic)->Text);
    int n = 0;
    // Counts exact matches that start before the problem's offset, so the first occurrence gives
    // 0; searching on from at + 1 counts overlapping matches too.
    for (qsizetype at = text.indexOf(problem.markup); at >= 0 && at < problem.offset;
         at = text.indexOf(problem.markup, at + 1))
        ++n;
    return n;
}

} // namespace check
