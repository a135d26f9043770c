#pragma once

#include "document/topic.h"
#include "document/topicfields.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The topic report: every topic with chosen properties, as an HTML table or as
// tab-delimited text. Columns are named by their report labels.

struct ReportColumn {
    TopicField field;
    bool marked = false;
};

enum class ReportType { Text, Html };

// The ten columns in their first order, the first three marked.
QList<ReportColumn> initialReportColumns();
// The property whose report label is `label` (exact spelling), or nothing.
std::optional<TopicField> reportFieldByLabel(QStringView label);
// The report labels of every property, in the first order.
QStringList reportLabels();

// The report's bytes: the marked columns in list order, a label row first
// when `labels` is set. CR LF line ends; every text line ends with a tab.
QByteArray BuildReport(const TTopicList& topics, const QList<ReportColumn>& columns,
                       ReportType type, bool labels);

// Writes the bytes to `path`, creating the file or replacing its content.
// Returns the error message, empty on success; on failure the file is left
// as it was.
QString WriteReport(const QString& path, const QByteArray& bytes);
