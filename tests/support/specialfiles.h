#pragma once

#include <QString>

// Things other than regular files, made in a test's temporary folder, where
// a save or a build must not write through them or block on them.
enum class SpecialFile { Device, Pipe, Socket, Folder };

// Makes one at the path. Returns an empty string, or why it could not be made
// (a device needs root; none of these exist on Windows), for QSKIP.
QString makeSpecialFile(const QString& path, SpecialFile kind);
