#pragma once

#include "core/sync_service/sync_error.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QUrl>
#include <QUrlQuery>

// Talks to a PocketBase server, one request at a time, each waited for. Made
// and used on a worker thread: the waiting runs a local event loop there and
// never on the interface's thread. Failures throw SyncError.
class PocketBaseClient
{
public:
    static constexpr int kTimeoutMs = 30000;
    // No answer of ours comes near this; a bigger one is not read.
    static constexpr qint64 kMaxAnswerBytes = 32 * 1024 * 1024;

    PocketBaseClient(QUrl server, QString token = {});

    void setToken(const QString &token) { m_token = token; }

    QJsonValue get(const QString &path, const QUrlQuery &query = {});
    QJsonValue post(const QString &path, const QJsonValue &body);
    QJsonValue patch(const QString &path, const QJsonObject &body);
    // A multipart PATCH with one file part.
    QJsonValue patchFile(const QString &path, const QString &field, const QByteArray &bytes,
                         const QString &fileName);

    // The server address with `path` joined by exactly one "/".
    static QUrl join(const QUrl &server, const QString &path);

private:
    QJsonValue send(const QByteArray &verb, const QString &path, const QUrlQuery &query, const QByteArray &body,
                    const QByteArray &contentType, class QHttpMultiPart *multipart = nullptr);

    QUrl m_server;
    QString m_token;
    QNetworkAccessManager m_network;
};
