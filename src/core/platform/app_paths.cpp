/*
 * Locates the database file and creates folders and files that only their owner can open.
 * Permissions are given at creation where possible, and tightened afterwards only for a file that
 * already exists.
 */
#include "core/platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kPrivateFile = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

namespace AppPaths {

QString databaseFile()
{
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dataDir).filePath(QStringLiteral("databases/lumora.db"));
}

bool makePrivateFolder(const QString &path)
{
    QStringList missing;
    QString current = QFileInfo(path).absoluteFilePath();
    // Collects the missing levels, parents first, since mkdir creates one level at a time. With
    // only /a present, /a/b/c gives /a/b, then /a/b/c.
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).absolutePath();
        // A root is its own parent; without this check a missing root would loop forever.
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString &folder : std::as_const(missing)) {
        // Created with its mode, so it is never open to others, not even briefly.
        if (!QDir().mkdir(folder, kPrivateFolder) && !QFileInfo(folder).isDir())
            return false;
    }
    // Also catches a path that already exists as a plain file, where the loops had nothing to do.
    return QFileInfo(path).isDir();
}

void makePrivateFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        // NewOnly refuses an existing file, so one that appears after the check is not truncated.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile))
            return;
    }
    if (info.isFile())
        QFile::setPermissions(path, kPrivateFile);
}

} // namespace AppPaths
