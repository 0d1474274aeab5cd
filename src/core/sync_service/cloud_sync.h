#pragma once

#include "core/database/database_helper.h"
#include "core/sync_service/pocketbase_client.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class DatabaseExecutor;

// The six counts of one sync run.
struct SyncSummary
{
    int uploadedProgress = 0;
    int downloadedProgress = 0;
    int uploadedMistakes = 0;
    int downloadedMistakes = 0;
    int uploadedSessions = 0;
    int downloadedSessions = 0;

    QVariantMap toMap() const;
};

// One two-way merge of the learner's progress, mistakes and study sessions with
// the account's records on the server, then every local row handed to the
// account. Runs on a worker thread: the store is reached through the database
// executor, the server through a client made on this thread.
class CloudSync
{
public:
    using Table = DatabaseHelper::SyncedTable;
    // Which table is being merged, and how many of its records are sent so far.
    using Progress = std::function<void(Table table, int sent, int toSend)>;

    static constexpr int kPageSize = 1000;
    // Records per batch request where the server allows batches; 0 sends one request per record.
    static constexpr int kDefaultBatchSize = 500;

    CloudSync(PocketBaseClient &client, DatabaseExecutor &executor, QString userId, Progress progress = {});

    void setBatchSize(int records) { m_batchSize = records; }

    // Throws SyncError (server) or DatabaseError (local file); what was done stays done.
    SyncSummary run();

    static QString collectionName(Table table);
    // The match key of a local row or a server record of the table.
    static QString matchKey(Table table, const QVariantMap &fields);
    // A server record as the local row it becomes.
    static Columns localColumns(Table table, const QJsonObject &record, const QString &userId);
    // A local row as the body sent to the server.
    static QJsonObject serverBody(Table table, const RowMap &row, const QString &userId);
    // A server number as the whole number the comparison uses.
    static qint64 wholeNumber(const QJsonValue &value);

private:
    struct Upload
    {
        QString recordId; // empty: create
        QJsonObject body;
    };
    struct Plan
    {
        QList<Upload> uploads;
        QList<DatabaseHelper::SyncedRowWrite> writes;
    };

    QList<QJsonObject> listAll(Table table);
    Plan plan(Table table, const QList<RowMap> &rows, const QList<QJsonObject> &records) const;
    // Returns how many records were written.
    int send(Table table, const QList<Upload> &uploads);
    bool sendBatch(Table table, const QList<Upload> &chunk);
    void sendOne(Table table, const Upload &upload);
    std::pair<int, int> merge(Table table);

    PocketBaseClient &m_client;
    DatabaseExecutor &m_executor;
    QString m_userId;
    Progress m_progress;
    int m_batchSize = kDefaultBatchSize;
};
