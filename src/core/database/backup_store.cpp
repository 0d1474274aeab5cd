// Copies of the learner's database: backup to a chosen file, restore from one,
// and starting over. Every copy goes through SQLite's online backup, so it is
// consistent even while the app has the file open.

#include "core/database/database_error.h"
#include "core/database/database_helper.h"
#include "core/log.h"
#include "core/platform/app_paths.h"
#include "data/records/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QtEndian>

#include <filesystem>

namespace {

constexpr int kHeaderSize = 100;
constexpr int kVersionOffset = 60;

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

DatabaseError refused(DatabaseError::Kind kind, const QString &path, const QString &why)
{
    return DatabaseError(QStringLiteral("%1 was not restored: %2").arg(path, why), 0, kind);
}

// The schema version from the file's header, read as plain bytes before SQLite opens it.
int headerVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()), 0);
    const QByteArray header = file.read(kHeaderSize);
    static const QByteArray kMagic("SQLite format 3", 16); // with its closing NUL
    if (header.size() < kHeaderSize || !header.startsWith(kMagic))
        throw refused(DatabaseError::Kind::NotADatabase, path, QStringLiteral("not an SQLite database"));
    return qFromBigEndian<qint32>(header.constData() + kVersionOffset);
}

// Replaces target by the file at from (the same folder): a reader of target
// sees the old file or the whole new one.
void moveInto(const QString &from, const QString &target)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error)
        throw DatabaseError(QStringLiteral("Cannot write %1: %2")
                                .arg(target, QString::fromLocal8Bit(error.message().c_str())),
                            0);
}

} // namespace

void DatabaseHelper::backupTo(const QString &target)
{
    const QString absoluteTarget = QFileInfo(target).absoluteFilePath();
    const QString live = QFileInfo(m_path).absoluteFilePath();
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        if (sameFile(absoluteTarget, live + QLatin1String(suffix)))
            throw DatabaseError(QStringLiteral("%1 is the learning database itself").arg(absoluteTarget), 0,
                                DatabaseError::Kind::SameFile);
    }
    sqlite::Connection &source = database();
    // Written beside the target and moved over it when complete: a failed
    // backup never spoils a file that was there.
    // A name of its own: a file of the parent's that happens to be there is never touched.
    QString partial = absoluteTarget + QStringLiteral(".part");
    for (int n = 2; QFileInfo::exists(partial) || QFileInfo(partial).isSymLink(); ++n)
        partial = absoluteTarget + QStringLiteral(".part%1").arg(n);
    AppPaths::makePrivateFile(partial);
    try {
        {
            sqlite::Connection copy = sqlite::Connection::open(partial);
            source.copyTo(copy);
            // One self-contained file, without a log beside it.
            copy.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        moveInto(partial, absoluteTarget);
    } catch (const DatabaseError &) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
        throw;
    }
    qCInfo(lcDb).noquote() << "Backed up the learning database to" << absoluteTarget;
}

QString DatabaseHelper::writeSafetyCopy()
{
    const QDir folder = QFileInfo(QFileInfo(m_path).absoluteFilePath()).absoluteDir();
    const QString stamp = m_clock.nowLocal().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(kSafetyCopyPrefix + stamp + QStringLiteral(".db"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(kSafetyCopyPrefix + stamp + QStringLiteral("-%1.db").arg(n));
    backupTo(path);
    pruneSafetyCopies();
    return path;
}

void DatabaseHelper::pruneSafetyCopies()
{
    const QDir folder = QFileInfo(QFileInfo(m_path).absoluteFilePath()).absoluteDir();
    // Oldest first: the names carry the time.
    QFileInfoList copies = folder.entryInfoList({kSafetyCopyPrefix + QStringLiteral("*.db")}, QDir::Files,
                                                QDir::Name);
    std::sort(copies.begin(), copies.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() != b.lastModified() ? a.lastModified() < b.lastModified()
                                                    : a.fileName() < b.fileName();
    });
    while (copies.size() > kKeptSafetyCopies)
        QFile::remove(copies.takeFirst().absoluteFilePath());
}

void DatabaseHelper::checkRestorable(sqlite::Connection &file, int version)
{
    const QString path = file.path();
    QList<RowMap> verdict;
    try {
        verdict = file.select(QStringLiteral("PRAGMA integrity_check"));
    } catch (const DatabaseError &error) {
        throw refused(DatabaseError::Kind::Damaged, path, error.message());
    }
    if (verdict.size() != 1 || verdict.first().first().toString() != QLatin1String("ok"))
        throw refused(DatabaseError::Kind::Damaged, path, QStringLiteral("the integrity check failed"));

    const auto columnsOf = [&](const QString &table) {
        QSet<QString> names;
        for (const RowMap &row : file.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
            names.insert(row.value(QStringLiteral("name")).toString());
        return names;
    };
    if (version == 0)
        throw refused(DatabaseError::Kind::Foreign, path, QStringLiteral("no schema version"));
    if (version < kSchemaVersion) {
        // The older single-list layout; the reopen after the copy migrates it.
        if (columnsOf(QStringLiteral("words")).isEmpty())
            throw refused(DatabaseError::Kind::Foreign, path, QStringLiteral("no table of the older layout"));
        return;
    }
    for (const TableSchema *table : Tables::all()) {
        const QSet<QString> present = columnsOf(table->name());
        for (const Column &column : table->columns()) {
            if (!present.contains(column.name))
                throw refused(DatabaseError::Kind::Foreign, path,
                              QStringLiteral("no column %1.%2").arg(table->name(), column.name));
        }
    }
}

DatabaseHelper::RestoreSummary DatabaseHelper::restoreFrom(const QString &source)
{
    const QString path = QFileInfo(source).absoluteFilePath();
    if (sameFile(path, QFileInfo(m_path).absoluteFilePath()))
        throw DatabaseError(QStringLiteral("%1 is the learning database itself").arg(path), 0,
                            DatabaseError::Kind::SameFile);
    const int stored = headerVersion(path);
    if (stored > kSchemaVersion)
        throw refused(DatabaseError::Kind::NewerVersion, path, QStringLiteral("schema version %1").arg(stored));

    sqlite::Connection file = sqlite::Connection::openReadOnly(path);
    int version = 0;
    try {
        version = file.userVersion();
    } catch (const DatabaseError &error) {
        throw refused(DatabaseError::Kind::Damaged, path, error.message());
    }
    if (version > kSchemaVersion) // a log beside the file said more than its header
        throw refused(DatabaseError::Kind::NewerVersion, path, QStringLiteral("schema version %1").arg(version));
    checkRestorable(file, version);

    RestoreSummary summary;
    summary.safetyCopy = writeSafetyCopy();
    file.copyTo(database());
    {
        // Opened again, as at start: an older layout is migrated, the indexes
        // and the write-ahead log are set up on the restored content.
        QMutexLocker lock(&m_openMutex);
        m_db.reset();
    }
    // Packs this build has and the file lacks (or an older layout's empty content) are filled in.
    loadBuiltinLearningPacks();
    summary.progressRows = count(QStringLiteral("SELECT COUNT(*) FROM item_progress"), {});
    summary.mistakes = count(QStringLiteral("SELECT COUNT(*) FROM mistake_items"), {});
    summary.sessions = count(QStringLiteral("SELECT COUNT(*) FROM study_sessions"), {});
    qCInfo(lcDb).noquote() << "Restored the learning database from" << path << "; the previous data is in"
                           << summary.safetyCopy;
    return summary;
}

QString DatabaseHelper::resetProgress()
{
    const QString safetyCopy = writeSafetyCopy();
    transaction([this] {
        for (const TableSchema *table : {&Tables::itemProgress(), &Tables::mistakeItems(), &Tables::studySessions(),
                                         &Tables::rewards()})
            database().exec(QStringLiteral("DELETE FROM %1").arg(table->name()));
    });
    qCInfo(lcDb).noquote() << "Reset the learning progress; the previous data is in" << safetyCopy;
    return safetyCopy;
}
