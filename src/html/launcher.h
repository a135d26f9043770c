#pragma once

#include <QString>

// The platform's launcher, hidden: starts the program with the argument text
// in the working folder and waits for it. Returns whether it started.
bool runHidden(const QString& program, const QString& workingFolder, const QString& arguments);
