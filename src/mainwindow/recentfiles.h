#pragma once

#include "platform/settingsstore.h"

#include <QStringList>

// The recent-file list: at most five full paths, most recent first, stored
// as "F0".."F4" in the group "RecentFiles".
class TRecentFiles
{
public:
    static constexpr int MaxFiles = 5;

    const QStringList& files() const { return m_files; }
    // Puts the path at the front; an entry already present (letter case
    // ignored) moves there instead of being added twice.
    void add(const QString& path);
    void read(const SettingsStore& store);
    void write(SettingsStore& store) const;

private:
    QStringList m_files;
};
