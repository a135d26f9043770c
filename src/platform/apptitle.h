#pragma once

#include <QLatin1String>

// The application's title: the main window's caption, the caption of every
// message box, the program's name on the splash and about windows.
inline constexpr QLatin1String AppTitle("Quillory");
