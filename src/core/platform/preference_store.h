#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

// The key-value preference store: typed reads that tell "absent" apart, and
// writes that the next start sees.
class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<QString> getString(const QString &key) const = 0;
    virtual std::optional<qint64> getInt(const QString &key) const = 0;
    virtual std::optional<bool> getBool(const QString &key) const = 0;

    virtual void setString(const QString &key, const QString &value) = 0;
    virtual void setInt(const QString &key, qint64 value) = 0;
    virtual void setBool(const QString &key, bool value) = 0;
    virtual void remove(const QString &key) = 0;
};

// QSettings in its INI form in the per-user config folder. A stored value of
// the wrong type reads as absent, so a damaged file degrades to defaults.
class SettingsPreferenceStore : public PreferenceStore
{
public:
    SettingsPreferenceStore();                              // <AppConfigLocation>/preferences.ini
    explicit SettingsPreferenceStore(const QString &file);  // a given file (tests, tools)
    ~SettingsPreferenceStore() override;

    std::optional<QString> getString(const QString &key) const override;
    std::optional<qint64> getInt(const QString &key) const override;
    std::optional<bool> getBool(const QString &key) const override;
    void setString(const QString &key, const QString &value) override;
    void setInt(const QString &key, qint64 value) override;
    void setBool(const QString &key, bool value) override;
    void remove(const QString &key) override;

private:
    void write(const QString &key, const QVariant &value);

    std::unique_ptr<QSettings> m_settings;
};
