#pragma once

#include <QString>

namespace AppPaths {

// <AppDataLocation>/databases/lumora.db
QString databaseFile();

// The learner's files are kept from other accounts on the machine: folders the
// app creates are open to their owner only, its files readable and writable by
// their owner only. (Where the platform has no such modes this does nothing.)

// Creates the folder and any missing parents; each folder created is private.
// Folders that already exist are left as they are. False when it cannot be created.
bool makePrivateFolder(const QString &path);

// Creates the file, empty and private, when nothing is at the path; a file that
// is already there is made private. Anything else at the path is left alone.
void makePrivateFile(const QString &path);

} // namespace AppPaths
