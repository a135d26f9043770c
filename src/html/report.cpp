/*
 * Builds a report of the topics, either as an HTML table or as tab-delimited text, with one row
 * per topic and one column per marked field, and saves it. The columns start in a fixed field
 * order with the first three marked, and labels map back to fields through that same order.
 * WriteReport saves through QSaveFile, so a failed save leaves the old file in place.
 */
#include "report.h"

#include <QDir>
#include <QSaveFile>

namespace
{

// The columns' first order, which differs from the properties page's.
constexpr TopicField kInitialOrder[] = {
    TopicField::Title,     TopicField::Number,    TopicField::ContextString, TopicField::Keywords,
    TopicField::AKeywords, TopicField::Comment,   TopicField::BuildTag,      TopicField::Window,
    TopicField::BrowseSeq, TopicField::EntryMacro};
// With the order above, Title, Number and ContextString start marked.
constexpr int kInitiallyMarked = 3;

QByteArray label(TopicField field)
{
    return QByteArray(topicField(field).reportLabel);
}

// A browser reads "<", "&" and the quote as markup; a title like "Use <Ctrl>
// keys" would vanish from the table otherwise.
QByteArray htmlEscaped(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QList<ReportColumn> initialReportColumns()
{
    QList<ReportColumn> columns;
    // columns.size() counts the columns appended so far, so positions 0, 1 and 2 are marked and
    // the other seven are not.
    for (const TopicField f : kInitialOrder)
        columns.append({f, columns.size() < kInitiallyMarked});
    return columns;
}

std::optional<TopicField> reportFieldByLabel(QStringView text)
{
    // A linear search over the ten fields; text that matches no report label yields nothing.
    for (const TopicField f : kInitialOrder)
        if (text == QLatin1String(topicField(f).reportLabel))
            return f;
    return std::nullopt;
}

QStringList reportLabels()
{
    QStringList labels;
    for (const TopicField f : kInitialOrder)
        labels << QLatin1String(topicField(f).reportLabel);
    return labels;
}

QByteArray BuildReport(const TTopicList& topics, const QList<ReportColumn>& columns,
                       ReportType type, bool labels)
{
    // Marked fields keep the order they have in columns, not the order of kInitialOrder.
    QList<TopicField> marked;
    for (const ReportColumn& c : columns)
        if (c.marked)
            marked.append(c.field);

    QByteArray out;
    if (type == ReportType::Html) {
        auto row = [&](const char* cell, const char* end, auto text) {
            out += "<TR>\r\n";
            for (const TopicField f : marked)
                out += cell + htmlEscaped(text(f)) + end;
            out += "\r\n</TR>";
        };
        out += "<TABLE border=\"1\">";
        if (labels)
            row("<TH>", "</TH>", label);
        for (int i = 0; i < topics.Count(); ++i)
            row("<TD>", "</TD>", [&](TopicField f) { return topicFieldText(*topics.Get(i), f); });
        out += "</TABLE>";
        return out;
    }
    // Tab-delimited text: every value followed by a tab, the line by CR LF.
    auto line = [&](auto text) {
        for (const TopicField f : marked)
            out += text(f) + '\t';
        out += "\r\n";
    };
    if (labels)
        line(label);
    for (int i = 0; i < topics.Count(); ++i)
        line([&](TopicField f) { return topicFieldText(*topics.Get(i), f); });
    return out;
}

QString WriteReport(const QString& path, const QByteArray& bytes)
{
    // Through a temporary file beside the target, so that a failed write
    // leaves what was there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path));
    // A short write or a failed commit reports the save file's error string, and the target is
    // left unchanged.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write file %1: %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    return QString();
}
