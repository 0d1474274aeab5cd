#pragma once

#include <QString>

namespace AppPaths {

// <AppDataLocation>/databases/lumora.db
QString databaseFile();

} // namespace AppPaths
