/*
 * Merges three local tables with a PocketBase server, one table after the other. For each, the
 * local rows and the server's records are read in full, a plan pairs them by a content key and
 * decides which side is ahead, then the local writes are applied and the uploads sent. Calls block
 * until their step is done, and a failure leaves as a SyncError that ends the run, with the steps
 * already finished staying in place. Uploads go in batches where the server allows it, otherwise
 * one by one.
 */
#include "core/sync_service/cloud_sync.h"

#include "core/database/database_executor.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSet>

namespace {

using Table = CloudSync::Table;

const QString kUserId = QStringLiteral("user_id");
const QString kFavorite = QStringLiteral("is_favorite");
// A server that keeps sending full pages is not believed past this many.
constexpr int kMaxPages = 2000;

// A field as text: the comparison and the local text columns read servers that
// send a number where a text was stored.
QString fieldText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // 17 significant digits keep a double distinguishable, and whole numbers stay plain: 42 gives
    // "42".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, missing and structured values become empty text, which sorts before any time stamp.
    return {};
}

QString rowText(const RowMap &row, const QString &name)
{
    const QVariant value = row.value(name);
    return value.isNull() ? QString() : value.toString();
}

bool truthy(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    // Cut to a whole number first, so 0.5 counts as false.
    if (value.isDouble())
        return qint64(value.toDouble()) != 0;
    if (value.isString()) {
        const QString text = value.toString();
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
    }
    return false;
}

QString recordId(const QJsonObject &record)
{
    return record.value(QStringLiteral("id")).toString();
}

QString stampOf(Table table)
{
    // Sessions fall into the second case too, but plan() skips them before a stamp is compared.
    return table == Table::Progress ? QStringLiteral("last_studied_at") : QStringLiteral("last_mistake_at");
}

} // namespace

QVariantMap SyncSummary::toMap() const
{
    return {{QStringLiteral("uploadedProgress"), uploadedProgress},
            {QStringLiteral("downloadedProgress"), downloadedProgress},
            {QStringLiteral("uploadedMistakes"), uploadedMistakes},
            {QStringLiteral("downloadedMistakes"), downloadedMistakes},
            {QStringLiteral("uploadedSessions"), uploadedSessions},
            {QStringLiteral("downloadedSessions"), downloadedSessions}};
}

CloudSync::CloudSync(PocketBaseClient &client, DatabaseExecutor &executor, QString userId, Progress progress)
    : m_client(client), m_executor(executor), m_userId(std::move(userId)), m_progress(std::move(progress))
{
}

QString CloudSync::collectionName(Table table)
{
    return DatabaseHelper::syncedTable(table).name();
}

QString CloudSync::matchKey(Table table, const QVariantMap &fields)
{
    // Null and missing fields give an empty part, so a local null and an absent server field still
    // match.
    const auto part = [&](const char *name) {
        const QVariant value = fields.value(QLatin1String(name));
        return value.isNull() ? QString() : value.toString();
    };
    // Both sides of a pairing get their key here. A progress row of pack "p1", type "word" and
    // item 12 has the key "p1_word_12"; a mistake adds its type, so one item can have several.
    switch (table) {
    case Table::Progress:
        return part("pack_id") + u'_' + part("item_type") + u'_' + part("item_id");
    case Table::Mistakes:
        return part("pack_id") + u'_' + part("item_type") + u'_' + part("item_id") + u'_' + part("mistake_type");
    case Table::Sessions:
        break;
    }
    return part("started_at") + u'_' + part("session_type");
}

qint64 CloudSync::wholeNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return qint64(value.toDouble()); // toward zero
    if (value.isString()) {
        bool ok = false;
        // " 7 " reads as 7; "3.5" is not a whole number in text and gives 0, although the number
        // 3.5 gives 3.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? number : 0;
    }
    return 0;
}

Columns CloudSync::localColumns(Table table, const QJsonObject &record, const QString &userId)
{
    Columns columns;
    // Goes by the local table's columns, so extra fields of the server, such as its record id, are
    // not carried over.
    for (const Column &column : DatabaseHelper::syncedTable(table).columns()) {
        const QJsonValue value = record.value(column.name);
        // The account being synced is written, whatever the record itself says.
        if (column.name == kUserId)
            columns.append(column.name, userId);
        else if (column.name == kFavorite)
            columns.append(column.name, truthy(value) ? 1 : 0);
        else if (column.kind == ColumnKind::Integer)
            columns.append(column.name, wholeNumber(value));
        else
            columns.append(column.name, fieldText(value));
    }
    return columns;
}

QJsonObject CloudSync::serverBody(Table table, const RowMap &row, const QString &userId)
{
    QJsonObject body{{QStringLiteral("user"), userId}};
    for (const Column &column : DatabaseHelper::syncedTable(table).columns()) {
        // The account already went into the body as "user"; the local column name is not sent.
        if (column.name == kUserId)
            continue;
        const QVariant value = row.value(column.name);
        if (column.name == kFavorite)
            body.insert(column.name, value.toLongLong() != 0);
        else if (column.kind == ColumnKind::Integer)
            body.insert(column.name, value.toLongLong());
        else
            body.insert(column.name, value.isNull() ? QString() : value.toString());
    }
    return body;
}

QList<QJsonObject> CloudSync::listAll(Table table)
{
    const QString path = QStringLiteral("/api/collections/%1/records").arg(collectionName(table));
    QList<QJsonObject> records;
    for (int page = 1; page <= kMaxPages; ++page) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("page"), QString::number(page));
        query.addQueryItem(QStringLiteral("perPage"), QString::number(kPageSize));
        // Spares the server counting the records; the end is recognised by a short page instead.
        query.addQueryItem(QStringLiteral("skipTotal"), QStringLiteral("true"));
        const QJsonValue items = m_client.get(path, query).toObject().value(QStringLiteral("items"));
        if (!items.isArray())
            throw SyncError(SyncError::Kind::BadAnswer, QCoreApplication::translate("SyncService", "服务器的回答无法识别，请确认地址指向同步服务器"));
        const QJsonArray array = items.toArray();
        for (const QJsonValue &item : array) {
            // The id is needed later to patch the record and to tell matched ones apart. One bad
            // item fails the table before anything of it is written on either side.
            if (!item.isObject() || recordId(item.toObject()).isEmpty())
                throw SyncError(SyncError::Kind::BadAnswer, QCoreApplication::translate("SyncService", "服务器的回答无法识别，请确认地址指向同步服务器"));
            records.append(item.toObject());
        }
        // A total that is an exact multiple of the page size costs one more request, answered with
        // an empty page.
        if (array.size() < kPageSize)
            break;
    }
    return records;
}

CloudSync::Plan CloudSync::plan(Table table, const QList<RowMap> &rows, const QList<QJsonObject> &records) const
{
    Plan plan;
    // Progress keeps the last record per key; mistakes and sessions may hold
    // several with one key (a mistake made again after it was cleared), paired
    // with the local rows in order so that none is sent twice.
    QHash<QString, QList<QJsonObject>> byKey;
    for (const QJsonObject &record : records) {
        QList<QJsonObject> &queue = byKey[matchKey(table, record.toVariantMap())];
        // Earlier records with this key leave the queue here and, being in no queue, are ignored
        // by the rest of the plan.
        if (table == Table::Progress)
            queue.clear();
        queue.append(record);
    }
    QSet<QString> matched;
    const QString stamp = stampOf(table);
    for (const RowMap &row : rows) {
        // Each row uses up one record: with three equal local mistakes and two on the server, the
        // first two rows are paired and the third is uploaded as new.
        QList<QJsonObject> &queue = byKey[matchKey(table, row)];
        if (queue.isEmpty()) {
            plan.uploads.append({{}, serverBody(table, row, m_userId)});
            continue;
        }
        const QJsonObject record = queue.takeFirst();
        matched.insert(recordId(record));
        if (table == Table::Sessions)
            continue; // sessions never change once written
        // Stamps are compared as text, which orders them by time only while both sides use the
        // same sortable format.
        const QString localTime = rowText(row, stamp);
        const QString serverTime = fieldText(record.value(stamp));
        const qint64 localCount = row.value(QStringLiteral("review_count")).toLongLong();
        const qint64 serverCount = wholeNumber(record.value(QStringLiteral("review_count")));
        const bool counts = table == Table::Progress;
        // The local side is asked first and wins when either its stamp or, for progress, its count
        // is ahead. With a local count of 5 and a server count of 3 the row is uploaded even if
        // the server's stamp is later. When stamps and counts are equal nothing happens.
        if (localTime > serverTime || (counts && serverCount < localCount))
            plan.uploads.append({recordId(record), serverBody(table, row, m_userId)});
        else if (serverTime > localTime || (counts && localCount < serverCount))
            plan.writes.append({row, localColumns(table, record, m_userId)});
    }
    // What is still queued has no local row and is written as a new one. Walking the records
    // instead of the hash keeps the server's order.
    for (const QJsonObject &record : records) {
        const QString id = recordId(record);
        const QList<QJsonObject> &queue = byKey.value(matchKey(table, record.toVariantMap()));
        const bool waiting = std::any_of(queue.begin(), queue.end(),
                                         [&](const QJsonObject &left) { return recordId(left) == id; });
        // The second test matters when a record was listed twice: one copy was paired above, and
        // the other must not become a new row.
        if (waiting && !matched.contains(id))
            plan.writes.append({std::nullopt, localColumns(table, record, m_userId)});
    }
    return plan;
}

void CloudSync::sendOne(Table table, const Upload &upload)
{
    // Without a record id the upload creates a record, with one it patches the existing record.
    const QString path = QStringLiteral("/api/collections/%1/records").arg(collectionName(table));
    if (upload.recordId.isEmpty())
        m_client.post(path, upload.body);
    else
        m_client.patch(path + u'/' + upload.recordId, upload.body);
}

bool CloudSync::sendBatch(Table table, const QList<Upload> &chunk)
{
    const QString path = QStringLiteral("/api/collections/%1/records").arg(collectionName(table));
    QJsonArray requests;
    for (const Upload &upload : chunk) {
        const bool create = upload.recordId.isEmpty();
        requests.append(QJsonObject{{QStringLiteral("method"), create ? QStringLiteral("POST") : QStringLiteral("PATCH")},
                                    {QStringLiteral("url"), create ? path : path + u'/' + upload.recordId},
                                    {QStringLiteral("body"), upload.body}});
    }
    try {
        const QJsonValue answer = m_client.post(QStringLiteral("/api/batch"),
                                                QJsonObject{{QStringLiteral("requests"), requests}});
        // One answer per request is expected. The error thrown here passes through the catch
        // below, which rethrows it because its kind is not Refused.
        if (!answer.isArray() || answer.toArray().size() != chunk.size())
            throw SyncError(SyncError::Kind::BadAnswer, QCoreApplication::translate("SyncService", "服务器的回答无法识别，请确认地址指向同步服务器"));
        return true;
    } catch (const SyncError &error) {
        // Batches are off (403) or this one was refused as a whole (400): all or
        // nothing was written, so the records go one by one, which also names a culprit.
        if (error.kind() == SyncError::Kind::Refused && (error.status() == 403 || error.status() == 400)) {
            // Ends batching for this object's later chunks and tables. After a 400 the next chunk
            // is tried as a batch again.
            if (error.status() == 403)
                m_batchSize = 0;
            return false;
        }
        throw;
    }
}

int CloudSync::send(Table table, const QList<Upload> &uploads)
{
    int sent = 0;
    while (sent < uploads.size()) {
        if (m_progress)
            m_progress(table, sent, int(uploads.size()));
        if (m_batchSize > 1) {
            // mid() shortens the last chunk. With a batch size of 50, 120 uploads go as 50, 50 and
            // 20; if the first is refused with 403, its 50 go singly here and the other 70 through
            // the path below.
            const QList<Upload> chunk = uploads.mid(sent, m_batchSize);
            if (sendBatch(table, chunk)) {
                sent += int(chunk.size());
                continue;
            }
            for (const Upload &upload : chunk) {
                sendOne(table, upload);
                ++sent;
            }
            continue;
        }
        sendOne(table, uploads.at(sent));
        ++sent;
    }
    // The loop reports before each step, so this last call is what brings the count up to the
    // total.
    if (m_progress)
        m_progress(table, sent, int(uploads.size()));
    return sent;
}

std::pair<int, int> CloudSync::merge(Table table)
{
    // A total of 0 marks the start of a table, before the number of uploads is known.
    if (m_progress)
        m_progress(table, 0, 0);
    const QList<RowMap> rows =
        m_executor.run([table](DatabaseHelper &helper) { return helper.getSyncRows(table); }).result();
    // Rows and records are both complete before the plan is made; a listing that fails leaves the
    // local table unchanged.
    const Plan planned = plan(table, rows, listAll(table));
    // Local writes come before the uploads, so a failed upload does not lose what was downloaded.
    // The next run plans afresh and pairs the records that did get through instead of creating
    // them again.
    const int downloaded = m_executor
                               .run([table, writes = planned.writes](DatabaseHelper &helper) {
                                   return helper.applySyncedRows(table, writes);
                               })
                               .result();
    const int uploaded = send(table, planned.uploads);
    // The order is uploaded, then downloaded, as run() unpacks it.
    return {uploaded, downloaded};
}

SyncSummary CloudSync::run()
{
    SyncSummary summary;
    std::tie(summary.uploadedProgress, summary.downloadedProgress) = merge(Table::Progress);
    std::tie(summary.uploadedMistakes, summary.downloadedMistakes) = merge(Table::Mistakes);
    std::tie(summary.uploadedSessions, summary.downloadedSessions) = merge(Table::Sessions);
    const QString userId = m_userId;
    // Reached after the three merges have succeeded; an error in one of them skips this step.
    m_executor.run([userId](DatabaseHelper &helper) { helper.assignRowsToAccount(userId); }).waitForFinished();
    return summary;
}
