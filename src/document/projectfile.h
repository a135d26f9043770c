#pragma once

#include "document/project.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The .qlp project file: CR LF lines in the ANSI code page; a header of keys
// and counted sections, then one record per topic (one-letter keys, the raw
// RTF text, a "~" terminator line).

// Parses the bytes of a project file into `out`, which should be fresh.
// Returns an empty string on success, else the message for the user. Bytes
// that name none of the file's sections (an empty file, a binary one, another
// format) are refused with notAProjectMessage(fileName).
QString parseProject(QByteArrayView bytes, TProjectData& out, const QString& fileName = {});

// "'NAME' is not a Quillory project file".
QString notAProjectMessage(const QString& fileName);

// Why the project cannot be saved at `path`: what stands there, behind any
// links, is a folder, a device, a pipe or a socket. Empty when it can.
QString saveTargetProblem(const QString& path);

// Writes the project file for the data to a device; false when a write failed.
bool writeProject(const TProjectData& data, QIODevice& device);

// The bytes of the project file for the data.
QByteArray serializeProject(const TProjectData& data);

// Reads the file at `path` into `out`. Returns an empty string or the message.
QString readProjectFile(const QString& path, TProjectData& out);

// Writes the file at `path` through a temporary file beside it that replaces
// the old file only once it was written completely; through a link, the file
// behind it. Returns an empty string or the message: saveTargetProblem's,
// "Cannot create file %s" when the file cannot be made, or the system's
// reason when writing failed.
QString writeProjectFile(const QString& path, const TProjectData& data);
