#pragma once

#include "platform/settingsstore.h"

#include <QString>
#include <QStringList>

// Reading rules for stored values: integers in decimal, or hexadecimal after
// "0x"; a missing value or one that is not a number gives the default.
namespace stored
{
int readInteger(const SettingsStore& store, const QString& key, int defaultValue);
// A flag is an integer that is not 0.
bool readFlag(const SettingsStore& store, const QString& key, bool defaultValue);
// Values held in 8 bits: a stored value above 255 is taken modulo 256.
quint8 readByte(const SettingsStore& store, const QString& key, quint8 defaultValue);
QString flagText(bool flag);
} // namespace stored

// The main window's stored settings (group "Settings") and the external tool
// entries (group "Tools"), with their defaults.
struct TMainSettings {
    int Top = 5;
    int Left = 5;
    int Height = 390;
    int Width = 561;
    bool Maximized = false; // "WindowState" is exactly "Maximized"
    int GrabLeft = 107;
    int Col0 = 30;
    int Col1 = 95;
    int Col2 = 75;
    int GridFontSize = 8;
    QString GridFontName = QStringLiteral("MS Sans Serif");
    bool Status = true;
    bool Ruler = true;
    // Preferences.
    QString CompilerPath;
    QString HhcPath;
    quint8 InsColor = 9;
    bool DelWarn = true;
    bool FocusGrid = false;
    quint8 IdMode = 0;
    quint8 IdIncrement = 10;
    bool IdAsk = false;
    QStringList ToolList;

    void read(const SettingsStore& store);
    // Writes what is written at every exit, and the preferences, grid font,
    // ID column and tools only when the preferences dialog was accepted in
    // this run. The position and size are written only for a normal window.
    void write(SettingsStore& store, bool prefsAccepted) const;
};

// The HTML Help compiler to use when none is stored: on Windows the one of
// the installed HTML Help Workshop, elsewhere the first of hhc.exe, hhc and
// chmcmd found on the PATH; "hhc.exe" when there is none.
QString defaultHhcPath();

// External tools. An entry is title + "|" + path; the title ends at the first
// "|", and an entry without one is both title and path.
QString toolTitle(const QString& entry);
QString toolPath(const QString& entry);
QString toolEntry(const QString& title, const QString& path);
