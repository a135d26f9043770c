#include "htmlpage.h"

#include "editing/rtflayout.h"
#include "html/launcher.h"
#include "html/rtf2html.h"
#include "platform/ansicodec.h"
#include "platform/outputfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace
{

const QByteArray PageHead = "<HTML>\r\n<HEAD>\r\n<TITLE>";
const QByteArray PageBody = "</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" "
                            "LINK=\"#008040\" VLINK=\"#808080\" ALINK=\"#C0C0C0\">\r\n";
const QByteArray PageTail = "\r\n</BODY>\r\n</HTML>";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The converter writes a markup's "<" and ">" as entities; link targets and
// macros are read as the author typed them ("intro>main", "JI(a.hlp>w, x)").
QByteArray markupText(QByteArray text)
{
    return text.replace("&gt;", ">").replace("&lt;", "<");
}

bool startsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView tag)
{
    return at + tag.size() <= text.size() &&
           qstrnicmp(text.data() + at, tag.data(), tag.size()) == 0;
}

// First place at or after `from` where `tag` begins, letter case ignored.
qsizetype indexOfNoCase(QByteArrayView text, QByteArrayView tag, qsizetype from)
{
    for (qsizetype at = text.indexOf(tag.front(), from); at >= 0;
         at = text.indexOf(tag.front(), at + 1))
        if (startsWithNoCase(text, at, tag))
            return at;
    return -1;
}

// Markup names use the backslash of the help compilers.
QString nativeName(QByteArrayView name)
{
    QString s = ansi::decode(name);
    if (QDir::separator() != QLatin1Char('\\'))
        s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

QString joinPath(const QString& folder, QByteArrayView name)
{
    return QDir(folder).filePath(nativeName(name));
}

// A name that goes to the image converter. A quote or a control character
// has no place in a file name and could change how a program on the far side
// splits its command line.
bool fitForConversion(QByteArrayView name)
{
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '"' || uchar(c) < 32 || c == 127; });
}

// Markup starts with "[" or "{", rare in a page: a byte search and a compare
// beat a general matcher on short patterns.
qsizetype findText(QByteArrayView text, QByteArrayView pattern, qsizetype from)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin + from; end - p >= pattern.size();) {
        p = static_cast<const char*>(std::memchr(p, pattern.front(), size_t(end - p)));
        if (!p || end - p < pattern.size())
            return -1;
        if (std::memcmp(p, pattern.data(), size_t(pattern.size())) == 0)
            return p - begin;
        ++p;
    }
    return -1;
}

// Every region marker becomes a rule; neither replacement can make a new marker.
QByteArray replaceRegionMarkers(const QByteArray& body)
{
    QByteArray out;
    qsizetype done = 0;
    for (qsizetype at = body.indexOf('['); at >= 0; at = body.indexOf('[', at)) {
        qsizetype length = 0;
        if (QByteArrayView(body).sliced(at).startsWith("[keepn]"))
            length = 7;
        else if (QByteArrayView(body).sliced(at).startsWith("[endstatic]"))
            length = 11;
        if (length == 0) {
            ++at;
            continue;
        }
        out.append(QByteArrayView(body).sliced(done, at - done)).append("<HR>");
        done = at += length;
    }
    if (done == 0)
        return body;
    return out.append(QByteArrayView(body).sliced(done));
}

// Runs each search of one markup kind from the earliest place the last
// replacement changed, less the pattern's length: the same result as
// searching again from the start, without going over the page each time.
template <typename Handler>
void translateAll(QByteArray& page, QByteArrayView pattern, Handler handle)
{
    // A target or name can bring markup back into the page (a macro argument
    // holding "[link=" and "<U>"); every honest marker is a piece of the page
    // as it came, so a count far past its size means a loop, which ends here.
    qsizetype budget = 2 * page.size() + 16;
    qsizetype from = 0;
    for (qsizetype at; budget-- > 0 && (at = findText(page, pattern, from)) >= 0;)
        from = std::max<qsizetype>(0, handle(page, at) - pattern.size());
}

// Turns the hotspot before the link marker (at..markerEnd) into a link and
// removes the marker: the hotspot's strike-out or underline tag becomes
// <A HREF>, its closing tag </A>; without a URL both tags are only removed.
// Returns the earliest change. When the closing tag lies before the marker,
// as in every page the converter writes, the three edits become one
// replacement of that span, so a page is not moved about once per edit.
qsizetype makeHotspotLink(QByteArray& page, qsizetype at, qsizetype markerEnd,
                          const QByteArray& url)
{
    qsizetype tag = at - 1;
    QByteArrayView closing;
    const char* const text = page.constData();
    for (; tag >= 0; --tag) {
        if (text[tag] != '<')
            continue;
        const char next = tag + 1 < page.size() ? text[tag + 1] : '\0';
        if ((next == 'S' || next == 's') && startsWithNoCase(page, tag, "<STRIKE>")) {
            closing = "</STRIKE>";
            break;
        }
        if ((next == 'U' || next == 'u') && startsWithNoCase(page, tag, "<U>")) {
            closing = "</U>";
            break;
        }
    }
    if (tag < 0) {
        page.remove(at, markerEnd - at);
        return at;
    }
    const QByteArray open = url.isEmpty() ? QByteArray() : "<A HREF=\"" + url + "\">";
    const QByteArray close = url.isEmpty() ? QByteArray() : QByteArray("</A>");
    const qsizetype openingLength = closing.size() - 1;
    // The closing tag is looked for from just after the new opening tag, as
    // if the opening tag had been replaced first.
    const qsizetype from = tag + openingLength + (open.isEmpty() ? 1 : 0);
    const qsizetype found = indexOfNoCase(page, closing, from);
    if (found >= 0 && found + closing.size() <= at && indexOfNoCase(open, closing, 1) < 0) {
        const QByteArrayView view(page);
        QByteArray span = open;
        span += view.sliced(tag + openingLength, found - tag - openingLength);
        span += close;
        span += view.sliced(found + closing.size(), at - found - closing.size());
        page.replace(tag, markerEnd - tag, span);
        return tag;
    }
    page.remove(at, markerEnd - at);
    page.replace(tag, openingLength, open);
    if (const qsizetype late = indexOfNoCase(page, closing, tag + 1); late >= 0)
        page.replace(late, closing.size(), close);
    return tag;
}

} // namespace

QByteArray trimmedText(QByteArrayView s)
{
    while (!s.isEmpty() && uchar(s.front()) <= ' ')
        s = s.sliced(1);
    while (!s.isEmpty() && uchar(s.back()) <= ' ')
        s.chop(1);
    return s.toByteArray();
}

QString writeExportFile(const QString& path, QByteArrayView bytes)
{
    // An export mostly rewrites what the last one wrote: a file that already
    // holds the bytes stays as it is. Only a plain file is read: a link is
    // replaced rather than followed, and a pipe would never answer.
    if (fileKindAt(path) == FileKind::Regular) {
        if (QFile old(path);
            old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes)
            return QString();
    }
    return writeOutputFile(path, bytes);
}

QByteArray topicPageName(qint32 number)
{
    return "help" + QByteArray::number(number) + ".html";
}

QByteArray changeFileExt(QByteArrayView name, QByteArrayView ext)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const char c = name[i];
        if (c == '.')
            return name.first(i).toByteArray() + ext.toByteArray();
        if (c == '\\' || c == '/' || c == ':')
            break;
    }
    return name.toByteArray() + ext.toByteArray();
}

std::optional<QString> pathInsideFolder(const QString& folder, QByteArrayView name)
{
    const QString rel = nativeName(name);
    if (rel.isEmpty() || QDir::isAbsolutePath(rel) || rel.startsWith(QLatin1Char('/')) ||
        rel.startsWith(QLatin1Char('\\')) || (rel.size() > 1 && rel[1] == QLatin1Char(':')))
        return std::nullopt;
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + rel);
    if (!path.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return path;
}

HtmlPageWriter::HtmlPageWriter(const TProjectData& project, HtmlPageSettings settings, LogSink& log)
    : m_project(project), m_settings(std::move(settings)), m_log(log)
{
    if (m_settings.converterPath.isEmpty() && QCoreApplication::instance())
        m_settings.converterPath =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bmptopng.exe"));
    if (!m_settings.run)
        m_settings.run = runHidden;
}

QByteArray HtmlPageWriter::BuildTopicPage(int position)
{
    const TTopic& topic = *m_project.Topics.Get(position);
    // Text outside the editor's layout is converted as the editor would store it.
    QByteArray body;
    if (rtf::isEditorLayout(topic.Text)) {
        body = replaceRegionMarkers(RtfToHtml(topic.Text));
    } else {
        m_log.AddLogLine(rtf::normalizedLogLine(topic.Number, topic.Title.bytes()));
        body = replaceRegionMarkers(RtfToHtml(rtf::normalized(topic.Text)));
    }
    QByteArray page;
    page.reserve(PageHead.size() + topic.Title.size() + PageBody.size() + body.size() +
                 PageTail.size());
    page.append(PageHead)
        .append(topic.Title.bytes())
        .append(PageBody)
        .append(body)
        .append(PageTail);
    return translate(std::move(page), position);
}

QString HtmlPageWriter::WriteTopicPage(int position, const QString& path)
{
    QByteArray page;
    try {
        page = BuildTopicPage(position);
    } catch (const RtfToHtmlError& e) {
        const TTopic& topic = *m_project.Topics.Get(position);
        return QStringLiteral("Topic #%1 \"%2\" cannot be exported: %3")
            .arg(QString::number(topic.Number), ansi::decode(topic.Title.bytes()),
                 QString::fromLatin1(e.what()));
    }
    return writeExportFile(path, page);
}

QByteArray HtmlPageWriter::translate(QByteArray page, int position)
{
    translateAll(page, "[href=", [&](QByteArray& p, qsizetype at) { return topicLink(p, at); });
    translateAll(
        page, "[link=", [&](QByteArray& p, qsizetype at) { return generalLink(p, at, position); });
    translateAll(page, "[#=", [&](QByteArray& p, qsizetype at) { return anchor(p, at); });
    translateAll(page, "{bm", [&](QByteArray& p, qsizetype at) { return image(p, at, position); });
    translateAll(page, "{button ",
                 [&](QByteArray& p, qsizetype at) { return button(p, at, position); });
    translateAll(page, "{mci",
                 [&](QByteArray& p, qsizetype at) { return multimedia(p, at, position); });
    return page;
}

qsizetype HtmlPageWriter::topicLink(QByteArray& page, qsizetype at)
{
    qsizetype i = at + 6;
    while (i < page.size() && !isDigit(page[i]) && page[i] != ']')
        ++i; // the appearance mark; a minus sign counts as one
    const qsizetype digits = i;
    while (i < page.size() && isDigit(page[i]))
        ++i;
    const QByteArray id = page.mid(digits, i - digits);
    const qsizetype close = page.indexOf(']', i);
    return makeHotspotLink(page, at, close < 0 ? page.size() : close + 1, "help" + id + ".html");
}

qsizetype HtmlPageWriter::generalLink(QByteArray& page, qsizetype at, int position)
{
    qsizetype i = at + 6;
    while (i < page.size() && (page[i] == '%' || page[i] == '*'))
        ++i;
    const qsizetype close = page.indexOf(']', i);
    const qsizetype end = close < 0 ? page.size() : close;
    const QByteArray target = markupText(page.mid(i, end - i));
    return makeHotspotLink(page, at, close < 0 ? end : end + 1,
                           ResolveLinkTarget(target, position));
}

qsizetype HtmlPageWriter::anchor(QByteArray& page, qsizetype at)
{
    const qsizetype close = page.indexOf(']', at + 3);
    const qsizetype end = close < 0 ? page.size() : close;
    const QByteArray name = page.mid(at + 3, end - at - 3);
    page.replace(at, (close < 0 ? end : end + 1) - at, "<A NAME=\"" + name + "\"></A>");
    return at;
}

qsizetype HtmlPageWriter::image(QByteArray& page, qsizetype at, int position)
{
    const qsizetype blank = page.indexOf(' ', at + 3);
    const qsizetype start = blank < 0 ? page.size() : blank + 1;
    const qsizetype close = page.indexOf('}', start);
    const qsizetype end = close < 0 ? page.size() : close;
    const QByteArray name = page.mid(start, end - start);
    page.remove(at, (close < 0 ? end : end + 1) - at);

    const QByteArray number = QByteArray::number(m_project.Topics.Get(position)->Number);
    QByteArray source;
    for (const char* ext : {".gif", ".jpg", ".png"}) {
        if (existsInExport(changeFileExt(name, ext))) {
            source = changeFileExt(name, ext);
            break;
        }
    }
    if (source.isEmpty()) {
        if (!fitForConversion(name) && name.toLower().endsWith(".bmp"))
            m_log.AddLogLine("  Image name with a quote or control character not converted: \"" +
                             name + "\" in topic #" + number);
        if (AutoConvertImage(name)) {
            source = changeFileExt(name, ".png");
            m_log.AddLogLine("  Image Auto-Converted: \"" + name + "\" in topic #" + number);
        } else {
            source = changeFileExt(name, ".gif");
            m_log.AddLogLine("  Unresolved image link to: \"" + name + "\" in topic #" + number);
        }
    }
    page.insert(at, "<IMG SRC=\"" + source + "\">");
    return at;
}

qsizetype HtmlPageWriter::button(QByteArray& page, qsizetype at, int position)
{
    qsizetype i = at + 8;
    while (i < page.size() && page[i] != ',' && page[i] != '}')
        ++i;
    const QByteArray caption = trimmedText(QByteArrayView(page).sliced(at + 8, i - at - 8));
    QByteArray macro;
    qsizetype end = i < page.size() ? i + 1 : i;
    if (i < page.size() && page[i] == ',') {
        const qsizetype close = page.indexOf('}', i + 1);
        const qsizetype stop = close < 0 ? page.size() : close;
        macro = page.mid(i + 1, stop - i - 1);
        end = close < 0 ? stop : stop + 1;
    }
    page.remove(at, end - at);
    const QByteArray url = ResolveLinkTarget("!" + trimmedText(markupText(macro)), position);
    if (!url.isEmpty())
        page.insert(at,
                    "<BUTTON onClick=\"document.location='" + url + "'\">" + caption + "</BUTTON>");
    return at;
}

qsizetype HtmlPageWriter::multimedia(QByteArray& page, qsizetype at, int position)
{
    qsizetype i = at + 4;
    while (i < page.size() && page[i] != ' ' && page[i] != '}')
        ++i;
    QByteArray file;
    if (i < page.size() && page[i] == '}') {
        file = page.mid(at + 4, i - at - 4);
    } else {
        // The file is the last of the comma-separated items.
        for (++i; i < page.size() && page[i] != '}'; ++i) {
            if (page[i] == ',')
                file.clear();
            else
                file += page[i];
        }
    }
    file = trimmedText(file);
    if (file.isEmpty()) {
        page.replace(at, 4, "&#123;mci");
        return at;
    }
    page.remove(at, (i < page.size() ? i + 1 : i) - at);
    if (!existsInExport(file))
        m_log.AddLogLine("  Multimedia file not found: \"" + file + "\" in topic #" +
                         QByteArray::number(m_project.Topics.Get(position)->Number));
    page.insert(at, "<EMBED SRC=\"" + file + "\">");
    return at;
}

void HtmlPageWriter::buildIndex()
{
    m_indexed = true;
    for (int pos = 0; pos < m_project.Topics.Count(); ++pos) {
        const TTopic& topic = *m_project.Topics.Get(pos);
        if (!m_contexts.contains(topic.ContextString.bytes()))
            m_contexts.insert(topic.ContextString.bytes(), pos);
        const QByteArray& text = topic.Text;
        // Every "[#=" with the next "]" after it names one anchor the text
        // contains; the "]" is looked up once for a run of "[#=" before it.
        qsizetype close = -1;
        for (qsizetype at = text.indexOf("[#="); at >= 0; at = text.indexOf("[#=", at + 1)) {
            if (close < at + 3)
                close = text.indexOf(']', at + 3);
            if (close < 0)
                break;
            const QByteArray name = text.mid(at + 3, close - at - 3);
            if (!m_anchors.contains(name))
                m_anchors.insert(name, pos);
        }
    }
}

QByteArray HtmlPageWriter::ResolveLinkTarget(QByteArrayView target, int position)
{
    if (target.isEmpty())
        return QByteArray();
    if (target.front() == '!')
        return resolveMacro(target);

    qsizetype cut = 1;
    while (cut < target.size() && target[cut] != '>' && target[cut] != '@')
        ++cut;
    const QByteArray name = target.first(cut).toByteArray();

    int contextAt = -1;
    int anchorAt = -1;
    if (name.contains(']')) {
        // No anchor index entry can hold a "]"; look the slow way.
        contextAt = m_project.Topics.FindTopicByContext(name);
        const QByteArray marker = "[#=" + name + "]";
        for (int pos = 0; pos < m_project.Topics.Count() && anchorAt < 0; ++pos)
            if (m_project.Topics.Get(pos)->Text.contains(marker))
                anchorAt = pos;
    } else {
        if (!m_indexed)
            buildIndex();
        contextAt = m_contexts.value(name, -1);
        anchorAt = m_anchors.value(name, -1);
    }
    // The first topic in list order that matches either way wins; within one
    // topic the context string comes first.
    if (contextAt >= 0 && (anchorAt < 0 || contextAt <= anchorAt))
        return topicPageName(m_project.Topics.Get(contextAt)->Number);
    if (anchorAt >= 0)
        return topicPageName(m_project.Topics.Get(anchorAt)->Number) + '#' + name;
    m_log.AddLogLine("Unable to resolve link \"" + target.toByteArray() + "\" in topic #" +
                     QByteArray::number(m_project.Topics.Get(position)->Number));
    return QByteArray();
}

QByteArray HtmlPageWriter::resolveMacro(QByteArrayView target)
{
    enum Kind { Program, Context, ContextNumber };
    static const struct {
        const char* prefix;
        Kind kind;
    } macros[] = {{"EXECFILE(", Program},
                  {"EF(", Program},
                  {"JUMPID(", Context},
                  {"JI(", Context},
                  {"POPUPID(", Context},
                  {"PI(", Context},
                  {"PC(", ContextNumber},
                  {"JC(", ContextNumber},
                  {"JUMPCONTEXT(", ContextNumber},
                  {"POPUPCONTEXT(", ContextNumber}};
    const QByteArrayView text = target.sliced(1);
    for (const auto& m : macros) {
        const QByteArrayView prefix(m.prefix);
        if (!startsWithNoCase(text, 0, prefix))
            continue;
        // The arguments end at the first ")" or before the target's last character.
        QByteArrayList args{QByteArray()};
        QByteArray file;
        bool hasFile = false;
        bool commaSeen = false;
        bool quoted = false;
        for (qsizetype i = 1 + prefix.size(); i < target.size() - 1 && target[i] != ')'; ++i) {
            const char c = target[i];
            if (c == '"' || c == '\'') {
                quoted = !quoted;
            } else if (m.kind != Program && c == '>') {
                if (!hasFile) {
                    file = args.back();
                    hasFile = true;
                }
            } else if (c == ',' && !quoted) {
                if (m.kind != Program && !commaSeen) {
                    file = trimmedText(args.back());
                    hasFile = commaSeen = true;
                }
                if (m.kind == Program)
                    args.append(QByteArray());
                else
                    args.back().clear();
            } else {
                args.back() += c;
            }
        }
        if (m.kind == Program)
            return trimmedText(args.size() > 1 ? args[1] : args[0]);
        const QByteArray value = trimmedText(args.back());
        if (m.kind == Context) {
            const int pos = m_project.Topics.FindTopicByContext(value);
            return pos < 0 ? QByteArray() : topicPageName(m_project.Topics.Get(pos)->Number);
        }
        const QByteArray page = "help" + value + ".html";
        return file.isEmpty() ? page : changeFileExt(file, ".chm") + "::/" + page;
    }
    return QByteArray();
}

bool HtmlPageWriter::existsInExport(QByteArrayView name) const
{
    return QFileInfo(joinPath(m_settings.exportFolder, name)).isFile();
}

bool HtmlPageWriter::AutoConvertImage(QByteArrayView name)
{
    if (m_settings.converterPath.isEmpty() || !QFileInfo(m_settings.converterPath).isFile())
        return false;
    if (!fitForConversion(name))
        return false;
    if (!name.toByteArray().toLower().endsWith(".bmp"))
        return false;
    // The PNG goes into the export folder and nowhere else.
    const std::optional<QString> png =
        pathInsideFolder(m_settings.exportFolder, changeFileExt(name, ".png"));
    if (!png)
        return false;
    QString bitmap;
    if (!m_settings.projectFolder.isEmpty())
        bitmap = joinPath(m_settings.projectFolder, name);
    if (bitmap.isEmpty() || !QFileInfo(bitmap).isFile()) {
        bitmap.clear();
        for (const QByteArray& root : m_project.BitmapRoots) {
            // Relative roots are the project's folder's, as the help compiler reads them.
            QString folder = nativeName(root);
            if (QDir::isRelativePath(folder) && !m_settings.projectFolder.isEmpty())
                folder = QDir(m_settings.projectFolder).filePath(folder);
            const QString candidate = joinPath(folder, name);
            if (QFileInfo(candidate).isFile()) {
                bitmap = candidate;
                break;
            }
        }
    }
    if (bitmap.isEmpty())
        return false;
    const QStringList arguments{QDir::toNativeSeparators(bitmap), QDir::toNativeSeparators(*png)};
    const bool started =
        m_settings.run(m_settings.converterPath, m_settings.exportFolder, arguments);
    return started && QFileInfo(*png).isFile();
}
