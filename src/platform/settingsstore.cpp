/*
 * Backs SettingsStore with one QSettings object that the store owns, so every read, write and sync
 * goes through that instance. The default constructor picks the user's native store, the other an
 * INI file at the given path. folder() derives a place for companion files from whichever was
 * chosen.
 */
#include "settingsstore.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QtSettingsStore::QtSettingsStore()
#ifdef Q_OS_WIN
    // Keys sit directly under Software\Quillory, as the Windows program kept them.
    : m_settings(std::make_unique<QSettings>(
          QStringLiteral("HKEY_CURRENT_USER\\Software\\Quillory"), QSettings::NativeFormat))
#else
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Quillory"),
                                             QStringLiteral("Quillory")))
#endif
{
}

QtSettingsStore::QtSettingsStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

QtSettingsStore::~QtSettingsStore() = default;

bool QtSettingsStore::contains(const QString& key) const
{
    return m_settings->contains(key);
}

QString QtSettingsStore::value(const QString& key, const QString& defaultValue) const
{
    // Only an absent key gives an invalid variant and so the default; a stored empty string comes
    // back empty.
    const QVariant v = m_settings->value(key);
    return v.isValid() ? v.toString() : defaultValue;
}

void QtSettingsStore::setValue(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
}

void QtSettingsStore::remove(const QString& key)
{
    m_settings->remove(key);
}

QStringList QtSettingsStore::valueNames(const QString& group) const
{
    // beginGroup and endGroup must pair: left open, the group prefix would apply to every later
    // key on the shared QSettings.
    m_settings->beginGroup(group);
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    return keys;
}

void QtSettingsStore::sync()
{
    m_settings->sync();
}

QString QtSettingsStore::folder() const
{
#ifdef Q_OS_WIN
    // The registry has no folder; the user's application data folder stands in.
    if (m_settings->format() == QSettings::NativeFormat)
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#endif
    return QFileInfo(m_settings->fileName()).absolutePath();
}
