#include "core/platform/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

QString databaseFile()
{
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dataDir).filePath(QStringLiteral("databases/lumora.db"));
}

} // namespace AppPaths
