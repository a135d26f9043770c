/*
 * Converts the main window's settings between a SettingsStore's string values and the fields of
 * TMainSettings. The stored helpers parse integers, flags and bytes, and each falls back to a
 * default when the text is missing or is not a number. read fills every field from the "Settings"
 * group and rebuilds the tool list from the values in "Tools". write stores integers in decimal
 * and flags as "1" or "0", but which keys it writes depends on the window state and on whether the
 * preferences were accepted. The remaining functions choose a default HTML Help compiler and split
 * or join tool entries.
 */
#include "mainsettings.h"

#include <QStandardPaths>
#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace stored
{

// Parses hexadecimal after a "0x" or "0X" prefix and decimal otherwise, so "0x1F" gives 31 and
// "12" gives 12, while "abc", an empty or missing value, or "0x" alone gives defaultValue.
int readInteger(const SettingsStore& store, const QString& key, int defaultValue)
{
    const QString text = store.value(key);
    bool ok = false;
    int value = 0;
    // The size check sends "0x" by itself to the decimal branch, where toInt fails and the default
    // is returned. Hex goes through toUInt and a cast, so a value above the int range wraps to a
    // negative number instead of failing.
    if (text.size() > 2 &&
        (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))))
        value = int(text.mid(2).toUInt(&ok, 16));
    else
        value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool readFlag(const SettingsStore& store, const QString& key, bool defaultValue)
{
    // The default passes through readInteger as 1 or 0, so any stored nonzero number, such as "2"
    // or "-1", reads as true.
    return readInteger(store, key, defaultValue ? 1 : 0) != 0;
}

quint8 readByte(const SettingsStore& store, const QString& key, quint8 defaultValue)
{
    // Only the low 8 bits are kept: a stored 265 reads as 9, and -1 reads as 255.
    return quint8(readInteger(store, key, defaultValue) & 0xFF);
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace stored

namespace
{
// Every main-window key sits under "Settings/", so "Top" becomes "Settings/Top".
QString settingsKey(const char* name)
{
    return QStringLiteral("Settings/") + QLatin1String(name);
}
} // namespace

void TMainSettings::read(const SettingsStore& s)
{
    using namespace stored;
    Top = readInteger(s, settingsKey("Top"), 5);
    Left = readInteger(s, settingsKey("Left"), 5);
    Height = readInteger(s, settingsKey("Height"), 390);
    Width = readInteger(s, settingsKey("Width"), 561);
    // Anything but the exact text "Maximized", including a missing value, reads as a normal
    // window.
    Maximized =
        s.value(settingsKey("WindowState"), QStringLiteral("Normal")) == QLatin1String("Maximized");
    GrabLeft = readInteger(s, settingsKey("GrabLeft"), 107);
    Col0 = readInteger(s, settingsKey("Col0"), 30);
    Col1 = readInteger(s, settingsKey("Col1"), 95);
    Col2 = readInteger(s, settingsKey("Col2"), 75);
    GridFontSize = readInteger(s, settingsKey("gsize"), 8);
    GridFontName = s.value(settingsKey("gfont"), QStringLiteral("MS Sans Serif"));
    Status = readFlag(s, settingsKey("Status"), true);
    Ruler = readFlag(s, settingsKey("Ruler"), true);
    // Paths are cut to 255 characters here, and again when the options dialog stores them.
    CompilerPath = s.value(settingsKey("Compiler")).left(255);
    // defaultHhcPath runs on every read as the default argument, even when a path is stored.
    HhcPath = s.value(settingsKey("hhcompiler"), defaultHhcPath()).left(255);
    InsColor = readByte(s, settingsKey("InsColor"), 9);
    DelWarn = readFlag(s, settingsKey("DelWarn"), true);
    FocusGrid = readFlag(s, settingsKey("FocusGrid"), false);
    IdMode = readByte(s, settingsKey("IDcount"), 0);
    IdIncrement = readByte(s, settingsKey("IDinc"), 10);
    IdAsk = readFlag(s, settingsKey("IDask"), false);
    ToolList.clear();
    // Each value in the "Tools" group becomes one entry, in the order valueNames returns them.
    for (const QString& name : s.valueNames(QStringLiteral("Tools")))
        ToolList << s.value(QStringLiteral("Tools/") + name);
}

void TMainSettings::write(SettingsStore& s, bool prefsAccepted) const
{
    using namespace stored;
    auto put = [&](const char* name, const QString& value) {
        s.setValue(settingsKey(name), value);
    };
    auto putInt = [&](const char* name, int value) { put(name, QString::number(value)); };
    // While the window is maximized, Top, Left, Height and Width are not written, so the values
    // stored from the last normal window remain in the store.
    if (Maximized) {
        put("WindowState", QStringLiteral("Maximized"));
    } else {
        put("WindowState", QStringLiteral("Normal"));
        putInt("Top", Top);
        putInt("Left", Left);
        putInt("Height", Height);
        putInt("Width", Width);
    }
    putInt("GrabLeft", GrabLeft);
    put("Ruler", flagText(Ruler));
    put("Status", flagText(Status));
    putInt("Col1", Col1);
    putInt("Col2", Col2);
    // Without accepted preferences the write stops here, and the stored preferences, Col0, grid
    // font, ID settings and tools keep their old values.
    if (!prefsAccepted)
        return;
    put("Compiler", CompilerPath);
    put("hhcompiler", HhcPath);
    putInt("InsColor", InsColor);
    put("DelWarn", flagText(DelWarn));
    put("FocusGrid", flagText(FocusGrid));
    put("gfont", GridFontName);
    putInt("gsize", GridFontSize);
    putInt("Col0", Col0);
    putInt("IDcount", IdMode);
    putInt("IDinc", IdIncrement);
    put("IDask", flagText(IdAsk));
    // The whole group is removed first so that entries deleted from the list do not survive under
    // their old names; with 2 tools, only F0 and F1 remain.
    s.remove(QStringLiteral("Tools"));
    for (int i = 0; i < ToolList.size(); ++i)
        s.setValue(QStringLiteral("Tools/F") + QString::number(i), ToolList[i]);
}

QString defaultHhcPath()
{
#ifdef Q_OS_WIN
    // Reads the HTML Help Workshop's App Paths registry entry, whose "Path" value is taken as its
    // folder.
    QSettings appPaths(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                                      "CurrentVersion\\App Paths\\hhw.exe"),
                       QSettings::NativeFormat);
    QString folder = appPaths.value(QStringLiteral("Path")).toString();
    if (folder.isEmpty())
        return QStringLiteral("hhc.exe");
    // A trailing backslash is added when missing, so the folder and "hhc.exe" always join with
    // exactly one separator.
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    return folder + QStringLiteral("hhc.exe");
#else
    // Outside Windows the names are tried in this order, and the first one found on the PATH wins.
    for (const char* name : {"hhc.exe", "hhc", "chmcmd"})
        if (const QString found = QStandardPaths::findExecutable(QLatin1String(name));
            !found.isEmpty())
            return found;
    return QStringLiteral("hhc.exe");
#endif
}

// ---- Tool entries --------------------------------------------------------------

QString toolTitle(const QString& entry)
{
    // The entry is split at its first bar only, so "Edit|a|b" has the title "Edit" and the path
    // "a|b".
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    return bar < 0 ? entry : entry.left(bar);
}

QString toolPath(const QString& entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    return bar < 0 ? entry : entry.mid(bar + 1);
}

QString toolEntry(const QString& title, const QString& path)
{
    // A title containing a bar would not survive the round trip, because toolTitle cuts at the
    // first bar.
    return title + QLatin1Char('|') + path;
}
