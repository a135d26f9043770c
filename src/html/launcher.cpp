/*
 * Hands the program, working folder and arguments to RunAndWait with the Hidden show state.
 */
#include "launcher.h"

#include "platform/process.h"

bool runHidden(const QString& program, const QString& workingFolder,
               const QStringList& arguments)
{
    return RunAndWait(program, workingFolder, arguments, ShowState::Hidden);
}
