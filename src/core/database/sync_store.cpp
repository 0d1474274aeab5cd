// The learner's rows as the cloud sync sees them. The device holds one learner:
// the store reads an item's row whoever owns it, and the sync hands every row to
// the logged-in account (and back to "default" on logout), so an item never has
// two rows that queues or statistics would count twice.

#include "core/database/database_helper.h"
#include "data/records/tables.h"

namespace {

const QString kAnonymous = QStringLiteral("default");

QStringList columnNames(const TableSchema &table)
{
    QStringList names;
    for (const Column &column : table.columns())
        names.append(column.name);
    return names;
}

} // namespace

const TableSchema &DatabaseHelper::syncedTable(SyncedTable table)
{
    switch (table) {
    case SyncedTable::Progress:
        return Tables::itemProgress();
    case SyncedTable::Mistakes:
        return Tables::mistakeItems();
    case SyncedTable::Sessions:
        break;
    }
    return Tables::studySessions();
}

QList<RowMap> DatabaseHelper::getSyncRows(SyncedTable table)
{
    return database().select(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(syncedTable(table).name()));
}

int DatabaseHelper::applySyncedRows(SyncedTable table, const QList<SyncedRowWrite> &writes)
{
    const TableSchema &schema = syncedTable(table);
    const QStringList names = columnNames(schema);
    return transaction([&] {
        sqlite::Connection &db = database();
        int written = 0;
        for (const SyncedRowWrite &write : writes) {
            if (!write.seen) {
                // A row the learner made for the item since the sync read the table stays.
                written += db.execute(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                          .arg(schema.name(), write.values.names().join(QStringLiteral(", ")),
                                               QStringList(write.values.size(), QStringLiteral("?"))
                                                   .join(QStringLiteral(", "))),
                                      write.values.values());
                continue;
            }
            // Only over the row as the sync read it: a card answered meanwhile wins
            // and goes up with the next sync.
            QStringList assignments, unchanged;
            QVariantList params = write.values.values();
            for (const QString &name : write.values.names())
                assignments.append(name + QStringLiteral(" = ?"));
            params.append(write.seen->value(QStringLiteral("id")));
            for (const QString &name : names) {
                unchanged.append(name + QStringLiteral(" IS ?"));
                params.append(write.seen->value(name));
            }
            written += db.execute(QStringLiteral("UPDATE OR REPLACE %1 SET %2 WHERE id = ? AND %3")
                                      .arg(schema.name(), assignments.join(QStringLiteral(", ")),
                                           unchanged.join(QStringLiteral(" AND "))),
                                  params);
        }
        return written;
    });
}

void DatabaseHelper::assignRowsToAccount(const QString &userId)
{
    transaction([&] {
        for (SyncedTable table : {SyncedTable::Progress, SyncedTable::Mistakes, SyncedTable::Sessions})
            database().execute(QStringLiteral("UPDATE OR REPLACE %1 SET user_id = ? WHERE user_id <> ?")
                                   .arg(syncedTable(table).name()),
                               {userId, userId});
    });
}

void DatabaseHelper::releaseRowsOfAccount(const QString &userId)
{
    transaction([&] {
        for (SyncedTable table : {SyncedTable::Progress, SyncedTable::Mistakes, SyncedTable::Sessions})
            database().execute(QStringLiteral("UPDATE OR REPLACE %1 SET user_id = ? WHERE user_id = ?")
                                   .arg(syncedTable(table).name()),
                               {kAnonymous, userId});
    });
}
