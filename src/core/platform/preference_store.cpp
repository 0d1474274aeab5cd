#include "core/platform/preference_store.h"

#include "core/log.h"
#include "core/platform/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

SettingsPreferenceStore::SettingsPreferenceStore()
    : SettingsPreferenceStore(QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                                  .filePath(QStringLiteral("preferences.ini")))
{
}

namespace {

// The file exists, private, before QSettings first writes it; QSettings keeps
// the mode when it replaces the file.
QString privateFile(const QString &file)
{
    AppPaths::makePrivateFolder(QFileInfo(file).absolutePath());
    AppPaths::makePrivateFile(file);
    return file;
}

} // namespace

SettingsPreferenceStore::SettingsPreferenceStore(const QString &file)
    : m_settings(std::make_unique<QSettings>(privateFile(file), QSettings::IniFormat))
{
}

SettingsPreferenceStore::~SettingsPreferenceStore() = default;

// INI files keep every value as text; the typed getters parse it back.
std::optional<QString> SettingsPreferenceStore::getString(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> SettingsPreferenceStore::getInt(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    if (!value.isValid() || !ok)
        return std::nullopt;
    return number;
}

std::optional<bool> SettingsPreferenceStore::getBool(const QString &key) const
{
    const QString text = m_settings->value(key).toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

void SettingsPreferenceStore::setString(const QString &key, const QString &value)
{
    write(key, value);
}

void SettingsPreferenceStore::setInt(const QString &key, qint64 value)
{
    write(key, value);
}

void SettingsPreferenceStore::setBool(const QString &key, bool value)
{
    write(key, value);
}

void SettingsPreferenceStore::remove(const QString &key)
{
    m_settings->remove(key);
    m_settings->sync();
}

void SettingsPreferenceStore::write(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
    // Written through at once: a crash right after a change must not lose it.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        qCWarning(lcApp) << "Cannot write the preference" << key;
}
