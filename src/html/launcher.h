#pragma once

#include <QString>
#include <QStringList>

// The platform's launcher, hidden: starts the program with the arguments in
// the working folder and waits for it. Returns whether it started.
bool runHidden(const QString& program, const QString& workingFolder,
               const QStringList& arguments);
