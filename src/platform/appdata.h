#pragma once

#include <QString>

// The program's own files, its help and the sample project, found from where
// the program itself is: installed on Linux in share/quillory beside the bin
// folder; installed on Windows beside the program; in a build folder, in the
// build folder above the program's own folder (the help is built there and
// the sample copied there). `relative` is a path such as
// "examples/guide.qlp"; the first place that holds it wins. Empty when none
// does.
QString programDataFile(const QString& relative, const QString& programFolder);
// The same from the running program's folder.
QString programDataFile(const QString& relative);
