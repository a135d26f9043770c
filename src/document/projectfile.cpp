#include "projectfile.h"

#include "document/topicfields.h"
#include "platform/messagetext.h"
#include "platform/outputfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstring>
#include <optional>

namespace
{

const QString kNotInteger = QStringLiteral("'%1' is not a valid integer value");

// The text properties of a topic record in the order the file lists them,
// after its "C=" line.
constexpr char kTopicKeysInFileOrder[] = {'A', 'T', 'K', 'O', 'B', 'S', 'W', 'M', 'X'};

// Raised inside the reader; the load stops with its message.
struct ReadError {
    QString message;
};

// Raised when the file holds none of the project file's section names.
struct NotAProject {
};

QString notInteger(QByteArrayView text)
{
    return kNotInteger.arg(shownValue(text));
}

// A signed 32-bit decimal integer, optionally with a sign.
qint32 toInteger(QByteArrayView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size())
        throw ReadError{notInteger(text)};
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            throw ReadError{notInteger(text)};
        value = value * 10 + (c - '0');
        if (value > qint64(1) << 31)
            throw ReadError{notInteger(text)};
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max())
        throw ReadError{notInteger(text)};
    return qint32(value);
}

bool equalsIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), b.data(), a.size()) == 0;
}

// Lines end at CR LF, CR or LF alike: a file whose line ends were converted
// on the way (a checkout, a copy through another system) reads the same.
class LineReader
{
public:
    explicit LineReader(QByteArrayView bytes) : m_data(bytes) {}

    // The next line, or nullopt at the end of the file.
    std::optional<QByteArrayView> next()
    {
        const qsizetype size = m_data.size();
        if (m_pos >= size)
            return std::nullopt;
        const char* start = m_data.data() + m_pos;
        const qsizetype end = std::min(nextOf('\r', m_cr), nextOf('\n', m_lf));
        const QByteArrayView line(start, end - m_pos);
        m_crlf = false;
        m_pos = end;
        if (m_pos < size && m_data[m_pos] == '\r') {
            ++m_pos;
            m_crlf = m_pos < size && m_data[m_pos] == '\n';
            if (m_crlf)
                ++m_pos;
        } else if (m_pos < size) {
            ++m_pos; // a lone LF
        }
        return line;
    }

    // Whether the line last returned ended with CR LF (not CR alone or the end).
    bool lastEndedWithCrLf() const { return m_crlf; }

    // Skips characters of code 32 or less; true when nothing else remains.
    bool skipBlanksAtEnd()
    {
        while (m_pos < m_data.size() && static_cast<unsigned char>(m_data[m_pos]) <= 32)
            ++m_pos;
        return m_pos >= m_data.size();
    }

private:
    // The position of the next `c` at or after the current one (the size
    // when there is none), searched for again only once passed, so that a
    // file without any `c` is not searched through once per line.
    qsizetype nextOf(char c, qsizetype& cached)
    {
        if (cached < m_pos) {
            const void* hit =
                std::memchr(m_data.data() + m_pos, c, size_t(m_data.size() - m_pos));
            cached = hit ? static_cast<const char*>(hit) - m_data.data() : m_data.size();
        }
        return cached;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    qsizetype m_cr = -1; // cached positions for nextOf
    qsizetype m_lf = -1;
    bool m_crlf = false;
};

QList<QByteArrayView> readHeader(LineReader& in, bool& topicsFollow)
{
    QList<QByteArrayView> header;
    topicsFollow = false;
    header.append(in.next().value_or(QByteArrayView()));
    while (const auto line = in.next()) {
        if (*line == "[TOPICS]") {
            topicsFollow = true;
            break;
        }
        header.append(*line);
        if (in.skipBlanksAtEnd())
            break;
    }
    return header;
}

void readSection(const QList<QByteArrayView>& header, QByteArrayView name, QByteArrayList& list)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < header.size() && at < 0; ++i)
        if (equalsIgnoringCase(header[i], name))
            at = i;
    if (at <= 0)
        return;
    auto lineAt = [&](qsizetype i) {
        if (i >= header.size())
            throw ReadError{QStringLiteral("List index out of bounds (%1)").arg(i)};
        return header[i];
    };
    const qint32 count = toInteger(lineAt(at + 1));
    for (qint32 j = 1; j <= count; ++j)
        list.append(lineAt(at + 1 + j).toByteArray());
}

// The value of the first "KEY=value" header line for the key (case ignored).
QByteArrayView keyValue(const QList<QByteArrayView>& header, QByteArrayView key)
{
    for (const QByteArrayView line : header) {
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && equalsIgnoringCase(line.first(eq), key))
            return line.sliced(eq + 1);
    }
    return {};
}

bool readFlag(const QList<QByteArrayView>& header, QByteArrayView key)
{
    const QByteArrayView v = keyValue(header, key);
    return v.isEmpty() || toInteger(v) > 0;
}

// One topic record. `line` holds the current line (its first key line) and
// is left on the line after the record. Returns false when the file ended.
bool readTopic(LineReader& in, QByteArrayView& line, TTopic& topic)
{
    QByteArray text;
    bool finished = false;
    while (!finished) {
        const bool keyForm =
            line.size() >= 2 && (line[1] == '=' || line[0] == '{' || line[0] == '~');
        if (keyForm) {
            const QByteArrayView value = line.sliced(2);
            const TopicFieldInfo* field = topicFieldByFileKey(line[0]);
            if (field && field->text)
                topic.*field->text = value;
            switch (line[0]) {
            case 'C':
                topic.SetNumber(toInteger(value));
                break;
            case '~':
                finished = true;
                break;
            case '{': {
                finished = true;
                // While every line ends in CR LF the text is the file's own
                // bytes, taken in one piece; otherwise each line gets its CR LF.
                const char* start = line.data();
                qsizetype cleanEnd = 0; // bytes of `start` taken verbatim so far
                bool clean = true;
                auto collect = [&](QByteArrayView l) {
                    if (clean && l.data() == start + cleanEnd && in.lastEndedWithCrLf()) {
                        cleanEnd += l.size() + 2;
                        return;
                    }
                    if (clean) {
                        clean = false;
                        text = QByteArray(start, cleanEnd);
                    }
                    text.append(l);
                    text.append("\r\n", 2);
                };
                auto finishText = [&] {
                    if (clean)
                        text = QByteArray(start, cleanEnd);
                };
                while (line.isEmpty() || (line[0] != '~' && line[0] != '\0')) {
                    collect(line);
                    const auto next = in.next();
                    if (!next) {
                        finishText();
                        topic.Text = std::move(text);
                        return false;
                    }
                    line = *next;
                }
                finishText();
                break;
            }
            default:
                break;
            }
        } else if (line == "~") {
            // The terminator of a record without text: it ends the record
            // rather than letting the next record's keys run into this one.
            finished = true;
        }
        const auto next = in.next();
        if (!next) {
            topic.Text = std::move(text);
            line = {};
            return false;
        }
        line = *next;
    }
    topic.Text = std::move(text);
    return true;
}

// Whether a header names any section of the project file: every project
// file does, an empty file, a binary one or one of another format does not.
bool holdsSectionName(const QList<QByteArrayView>& header)
{
    for (const QByteArrayView line : header)
        if (line.startsWith('['))
            for (const char* name :
                 {"[PROJECT]", "[WINDOWS]", "[CONFIG]", "[BMPROOTS]", "[FILES]", "[TOPICS]"})
                if (equalsIgnoringCase(line, name))
                    return true;
    return false;
}

void parseInto(QByteArrayView bytes, TProjectData& out)
{
    // Ctrl+Z ends the file.
    if (const qsizetype eof = bytes.indexOf('\x1a'); eof >= 0)
        bytes = bytes.first(eof);
    LineReader in(bytes);

    bool topicsFollow = false;
    const QList<QByteArrayView> header = readHeader(in, topicsFollow);
    if (!topicsFollow && !holdsSectionName(header))
        throw NotAProject{};

    readSection(header, "[WINDOWS]", out.WindowDefs);
    readSection(header, "[CONFIG]", out.ConfigMacros);
    readSection(header, "[BMPROOTS]", out.BitmapRoots);
    readSection(header, "[FILES]", out.RtfFiles);

    out.Copyright = keyValue(header, "COPYRIGHT");
    out.HelpTitle = keyValue(header, "TITLE");
    out.Citation = keyValue(header, "CITATION");
    out.DefaultTopic = keyValue(header, "CONTENTS");
    out.ContentsFile = keyValue(header, "CNT");
    out.HelpFile = keyValue(header, "HELP");
    out.IncludeTag = keyValue(header, "INCLUDE");
    out.ExcludeTag = keyValue(header, "EXCLUDE");
    out.TopicTemplate = keyValue(header, "TEMPLATE");
    out.ShowErrorLog = readFlag(header, "ERROR");
    out.ShowHelp = readFlag(header, "SHOW");
    out.Compress = readFlag(header, "COMPRESS");
    out.HtmlPath = keyValue(header, "HTMLPATH").toByteArray();

    if (!topicsFollow)
        return;
    QByteArrayView line = in.next().value_or(QByteArrayView());
    bool more = true;
    while (more && !in.skipBlanksAtEnd()) {
        auto topic = std::make_unique<TTopic>();
        more = readTopic(in, line, *topic);
        out.Topics.Add(std::move(topic));
    }
}

// Collects output in a buffer of moderate size and hands it to the device
// in large pieces: no copy of the whole file in memory, few system calls.
class ChunkWriter
{
public:
    explicit ChunkWriter(QIODevice& device) : m_device(device) { m_buffer.reserve(Chunk + 4096); }

    void raw(QByteArrayView bytes)
    {
        if (m_buffer.size() + bytes.size() > Chunk)
            flush();
        if (bytes.size() > Chunk)
            put(bytes);
        else
            m_buffer.append(bytes);
    }
    void line(QByteArrayView text)
    {
        raw(text);
        raw("\r\n");
    }
    void line(QByteArrayView key, QByteArrayView value)
    {
        raw(key);
        line(value);
    }
    // True when everything reached the device.
    bool flush()
    {
        put(m_buffer);
        m_buffer.clear();
        return m_ok;
    }

private:
    static constexpr qsizetype Chunk = 1 << 18;
    void put(QByteArrayView bytes)
    {
        if (m_ok && !bytes.isEmpty())
            m_ok = writeFully(m_device, bytes);
    }

    QIODevice& m_device;
    QByteArray m_buffer;
    bool m_ok = true;
};

void writeSection(ChunkWriter& out, QByteArrayView name, const QByteArrayList& entries)
{
    // An empty entry would be skipped by the reader and shift the ones after it.
    qsizetype count = 0;
    for (const QByteArray& e : entries)
        count += e.isEmpty() ? 0 : 1;
    out.line(name);
    out.line(QByteArray::number(count));
    for (const QByteArray& e : entries)
        if (!e.isEmpty())
            out.line(e);
}

bool endsWithLineBreak(const QByteArray& text)
{
    return text.endsWith("\r\n") || (text.endsWith('\0') && text.chopped(1).endsWith("\r\n"));
}

} // namespace

QString parseProject(QByteArrayView bytes, TProjectData& out, const QString& fileName)
{
    try {
        parseInto(bytes, out);
    } catch (const ReadError& e) {
        return e.message;
    } catch (const NotAProject&) {
        return notAProjectMessage(fileName);
    }
    return QString();
}

QString notAProjectMessage(const QString& fileName)
{
    return QStringLiteral("'%1' is not a Quillory project file")
        .arg(shownPath(QDir::toNativeSeparators(fileName)));
}

QString saveTargetProblem(const QString& path)
{
    // A link is followed, as the save does: it updates the file behind it.
    if (const QString what = describeNonRegular(fileKindBehindLinks(path)); !what.isEmpty())
        return QStringLiteral("Cannot save to %1: it is %2, not a file")
            .arg(shownPath(QDir::toNativeSeparators(path)), what);
    return QString();
}

bool writeProject(const TProjectData& d, QIODevice& device)
{
    ChunkWriter out(device);
    auto flag = [](bool b) { return b ? QByteArrayView("1") : QByteArrayView("0"); };
    out.line("[PROJECT]");
    out.line("12");
    out.line("TITLE=", d.HelpTitle.bytes());
    out.line("HELP=", d.HelpFile.bytes());
    out.line("CNT=", d.ContentsFile.bytes());
    out.line("COPYRIGHT=", d.Copyright.bytes());
    out.line("CITATION=", d.Citation.bytes());
    out.line("CONTENTS=", d.DefaultTopic.bytes());
    out.line("COMPRESS=", flag(d.Compress));
    out.line("ERROR=", flag(d.ShowErrorLog));
    out.line("SHOW=", flag(d.ShowHelp));
    out.line("INCLUDE=", d.IncludeTag.bytes());
    out.line("EXCLUDE=", d.ExcludeTag.bytes());
    out.line("TEMPLATE=", d.TopicTemplate.bytes());
    out.line("HTMLPATH=", d.HtmlPath);
    writeSection(out, "[WINDOWS]", d.WindowDefs);
    writeSection(out, "[CONFIG]", d.ConfigMacros);
    writeSection(out, "[BMPROOTS]", d.BitmapRoots);
    writeSection(out, "[FILES]", d.RtfFiles);
    out.line("[TOPICS]");

    for (int i = 0; i < d.Topics.Count(); ++i) {
        const TTopic& t = *d.Topics.Get(i);
        out.line("C=", QByteArray::number(t.Number));
        for (const char key : kTopicKeysInFileOrder) {
            const char prefix[] = {key, '='};
            out.line(QByteArrayView(prefix, 2), (t.*topicFieldByFileKey(key)->text).bytes());
        }
        out.raw(t.Text);
        // The terminator must start a line of its own, or the reader would
        // take the next record as more text.
        if (!t.Text.isEmpty() && !endsWithLineBreak(t.Text))
            out.raw("\r\n");
        out.line("~");
    }
    return out.flush();
}

QByteArray serializeProject(const TProjectData& d)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeProject(d, buffer);
    return bytes;
}

QString readProjectFile(const QString& path, TProjectData& out)
{
    const QString shown = shownPath(QDir::toNativeSeparators(path));
    // Only a file is opened: a pipe or a device would never end.
    if (const FileKind kind = fileKindBehindLinks(path); kind != FileKind::Regular) {
        if (kind == FileKind::Missing)
            return QStringLiteral("Cannot open file %1: no such file").arg(shown);
        return QStringLiteral("Cannot open %1: it is %2, not a file")
            .arg(shown, describeNonRegular(kind));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open file %1: %2").arg(shown, file.errorString());
    // Parse straight from a mapping of the file where the system allows it.
    if (file.size() > 0) {
        if (const uchar* mapped = file.map(0, file.size()))
            return parseProject(QByteArrayView(mapped, file.size()), out, path);
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Cannot read file %1: %2").arg(shown, file.errorString());
    return parseProject(bytes, out, path);
}

QString writeProjectFile(const QString& path, const TProjectData& data)
{
    if (const QString problem = saveTargetProblem(path); !problem.isEmpty())
        return problem;
    const QString shown = shownPath(QDir::toNativeSeparators(path));
    QSaveFile file(path);
    // Unbuffered: a failed write must show before commit, which would take a
    // file cut short at its final flush for a whole one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("Cannot create file %1").arg(shown);
    if (!writeProject(data, file) || !file.commit())
        return QStringLiteral("Cannot write file %1: %2").arg(shown, file.errorString());
    return QString();
}
