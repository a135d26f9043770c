#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

// The per-user settings store. Values are strings, as the registry held them;
// keys are paths with '/' between groups ("Toolbars/MainTbar/Visible").
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    virtual bool contains(const QString& key) const = 0;
    // The stored text, or defaultValue when the key is absent.
    virtual QString value(const QString& key, const QString& defaultValue = QString()) const = 0;
    virtual void setValue(const QString& key, const QString& value) = 0;
    // Removes a key, or a whole group with everything under it.
    virtual void remove(const QString& key) = 0;
    // Names of the values (not the subgroups) directly in a group.
    virtual QStringList valueNames(const QString& group) const = 0;
    virtual void sync() = 0;
    // The folder for the program's own files that belong with the settings
    // (the user's word list).
    virtual QString folder() const = 0;
};

// Production store on QSettings: the registry under Software\Quillory on
// Windows, an INI file in the user's configuration folder elsewhere. The
// second constructor keeps the values in an INI file of the caller's choice,
// which is what tests use.
class QtSettingsStore final : public SettingsStore
{
public:
    QtSettingsStore();
    explicit QtSettingsStore(const QString& iniFile);
    ~QtSettingsStore() override;

    bool contains(const QString& key) const override;
    QString value(const QString& key, const QString& defaultValue = QString()) const override;
    void setValue(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    QStringList valueNames(const QString& group) const override;
    void sync() override;
    QString folder() const override;

private:
    std::unique_ptr<QSettings> m_settings;
};
