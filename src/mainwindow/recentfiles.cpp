/*
 * Keeps the recent-file list in memory and moves it to and from the settings store. add keeps it
 * ordered newest first and capped at MaxFiles. read fills it from the keys F0 to F4 of the group
 * and skips empty values, so gaps close up. write clears the group before writing the list back.
 */
#include "recentfiles.h"

namespace
{
const QString kGroup = QStringLiteral("RecentFiles");
}

void TRecentFiles::add(const QString& path)
{
    // Letter case is ignored, so "C:\A.hpj" and "c:\a.hpj" count as one entry; only the first
    // match is removed.
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_files[i].compare(path, Qt::CaseInsensitive) == 0) {
            m_files.removeAt(i);
            break;
        }
    }
    m_files.prepend(path);
    // With five entries and a new path, the list briefly holds six and the oldest, last one is
    // dropped.
    while (m_files.size() > MaxFiles)
        m_files.removeLast();
}

void TRecentFiles::read(const SettingsStore& store)
{
    m_files.clear();
    for (int i = 0; i < MaxFiles; ++i) {
        const QString path = store.value(kGroup + QStringLiteral("/F") + QString::number(i));
        if (!path.isEmpty())
            m_files << path;
    }
}

void TRecentFiles::write(SettingsStore& store) const
{
    // Removing the group first stops stale keys from coming back on the next read, such as F4 when
    // only three files remain.
    store.remove(kGroup);
    for (int i = 0; i < m_files.size(); ++i)
        store.setValue(kGroup + QStringLiteral("/F") + QString::number(i), m_files[i]);
}
