/*
 * Sends HTTP requests to the sync server, waits for each reply, and turns what comes back into
 * JSON or a SyncError. The public verbs prepare a body and pass it to send(), which builds the
 * address with join(), adds the token, and runs a local event loop until the reply finishes. The
 * reply is then sorted in a fixed order: oversized, no HTTP status, error status, empty, JSON.
 * Error statuses go through refusal(), which keeps the server's field codes for callers to test
 * and puts a readable sentence in the message.
 */
#include "core/sync_service/pocketbase_client.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <memory>

namespace {

// The server's validation codes in words a parent understands.
QString describeCode(const QString &code)
{
    if (code == QLatin1String("validation_not_unique"))
        return QCoreApplication::translate("SyncService", "已被使用");
    if (code == QLatin1String("validation_required"))
        return QCoreApplication::translate("SyncService", "不能为空");
    if (code == QLatin1String("validation_is_email"))
        return QCoreApplication::translate("SyncService", "不是有效的邮箱地址");
    // Codes that start with "validation_min" share the length wording, whatever suffix follows.
    if (code == QLatin1String("validation_length_out_of_range") || code.startsWith(QLatin1String("validation_min")))
        return QCoreApplication::translate("SyncService", "长度不符合要求");
    if (code == QLatin1String("validation_values_mismatch"))
        return QCoreApplication::translate("SyncService", "两次输入不一致");
    if (code == QLatin1String("validation_invalid_mime_type"))
        return QCoreApplication::translate("SyncService", "文件类型不受支持");
    if (code == QLatin1String("validation_file_size_limit"))
        return QCoreApplication::translate("SyncService", "文件太大");
    // An unknown code is shown as it came, so the message still names a cause.
    return code;
}

// A server reason is quoted, never trusted: one line, capped.
QString quoted(const QString &text)
{
    // simplified() trims the ends and turns each run of whitespace, line breaks included, into one
    // space.
    QString line = text.simplified();
    // A text of 250 characters becomes its first 200 plus the ellipsis, 201 in all.
    if (line.size() > 200)
        line = line.left(200) + QStringLiteral("…");
    return line;
}

// Builds the error for a status of 400 or more. With status 400, message "Failed." and an email
// field coded validation_not_unique, the sentence ends "（400）：Failed.（email 已被使用）".
SyncError refusal(int status, const QByteArray &body)
{
    // A body that is not a JSON object yields an empty object here, so the error falls back to the
    // "no reason given" text.
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    QString reason = quoted(answer.value(QStringLiteral("message")).toString());
    QHash<QString, QString> codes;
    QStringList details;
    const QJsonObject fields = answer.value(QStringLiteral("data")).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QString code = it.value().toObject().value(QStringLiteral("code")).toString();
        // The raw code is stored, since registerAccount() compares it exactly; the quoted and
        // translated form is just for the sentence.
        codes.insert(it.key(), code);
        details.append(QStringLiteral("%1 %2").arg(quoted(it.key()), describeCode(quoted(code))));
    }
    if (!details.isEmpty())
        reason += QStringLiteral("（%1）").arg(details.join(QStringLiteral("；")));
    if (reason.isEmpty())
        reason = QCoreApplication::translate("SyncService", "没有说明原因");
    // The reason is filled in last: a "%1" inside the server's text would otherwise be taken for a
    // place marker by the next arg().
    SyncError error(SyncError::Kind::Refused, QCoreApplication::translate("SyncService", "服务器拒绝了请求（%1）：%2").arg(status).arg(reason), status);
    error.setFieldCodes(codes);
    return error;
}

} // namespace

PocketBaseClient::PocketBaseClient(QUrl server, QString token) : m_server(std::move(server)), m_token(std::move(token))
{
    // Qt aborts a transfer that moves no bytes for this long, which ends the wait in send().
    m_network.setTransferTimeout(kTimeoutMs);
}

// Works on text so that a path in the server address survives: a base ending in "/pb/" joined with
// "/api/x" ends in "/pb/api/x". Strict parsing means the caller must pass a path that is already
// percent-encoded.
QUrl PocketBaseClient::join(const QUrl &server, const QString &path)
{
    QString base = server.toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString tail = path;
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    return QUrl(base + QLatin1Char('/') + tail, QUrl::StrictMode);
}

QJsonValue PocketBaseClient::get(const QString &path, const QUrlQuery &query)
{
    return send("GET", path, query, {}, {});
}

QJsonValue PocketBaseClient::post(const QString &path, const QJsonValue &body)
{
    // A value that is neither array nor object is sent as "{}", because toObject() then returns an
    // empty object.
    const QByteArray json = body.isArray() ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    return send("POST", path, {}, json, "application/json");
}

QJsonValue PocketBaseClient::patch(const QString &path, const QJsonObject &body)
{
    return send("PATCH", path, {}, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json");
}

QJsonValue PocketBaseClient::patchFile(const QString &path, const QString &field, const QByteArray &bytes,
                                       const QString &fileName)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    // The name goes into a quoted header parameter: nothing in it may end the quote or the line.
    QString safeName = fileName;
    safeName.replace(QRegularExpression(QStringLiteral("[\"\\\\\\r\\n]")), QStringLiteral("_"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(field, safeName));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    part.setBody(bytes);
    multipart->append(part);
    // The content type stays empty so that Qt writes the multipart header itself, with the
    // boundary that separates the parts. send() takes over ownership of the multipart.
    return send("PATCH", path, {}, {}, {}, multipart);
}

QJsonValue PocketBaseClient::send(const QByteArray &verb, const QString &path, const QUrlQuery &query,
                                  const QByteArray &body, const QByteArray &contentType, QHttpMultiPart *multipart)
{
    QUrl url = join(m_server, path);
    if (!query.isEmpty())
        url.setQuery(query);
    QNetworkRequest request(url);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", m_token.toUtf8());

    QNetworkReply *reply = multipart ? m_network.sendCustomRequest(request, verb, multipart)
                                     : m_network.sendCustomRequest(request, verb, body);
    // Qt reads the multipart while sending, so it must live as long as the reply; as a child it is
    // deleted with it.
    if (multipart)
        multipart->setParent(reply);
    bool tooLong = false;
    // The lambda writes to a local by reference, which holds because this function does not return
    // before the reply has finished.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLong](qint64 received, qint64) {
        if (received > kMaxAnswerBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished emits no further signal, and the loop would then wait
    // forever.
    if (!reply->isFinished())
        loop.exec();
    // From here each return and each throw deletes the reply.
    std::unique_ptr<QNetworkReply> owned(reply);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = tooLong ? QByteArray() : reply->readAll();
    // Checked before the status: the abort above also reports a cancelled operation, which would
    // read as a timeout below, or leaves a success status with a cut-off body.
    if (tooLong)
        throw SyncError(SyncError::Kind::BadAnswer, QCoreApplication::translate("SyncService", "服务器的回答过长，已停止读取"));
    // The attribute is missing when no HTTP answer arrived, and toInt() makes that 0.
    if (status == 0) {
        switch (reply->error()) {
        case QNetworkReply::TimeoutError:
        // An aborted transfer can surface as a cancelled operation, so both codes count as a
        // timeout.
        case QNetworkReply::OperationCanceledError:
            throw SyncError(SyncError::Kind::TimedOut, QCoreApplication::translate("SyncService", "连接服务器超时，请稍后再试"));
        default:
            throw SyncError(SyncError::Kind::Unreachable,
                            QCoreApplication::translate("SyncService", "无法连接服务器 %1，请检查服务器地址和网络").arg(m_server.host()));
        }
    }
    if (status >= 400)
        throw refusal(status, answer);
    // An empty success gives a null value; a caller that needs content, such as loginFrom(), has
    // to check for it.
    if (status == 204 || answer.trimmed().isEmpty())
        return QJsonValue();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw SyncError(SyncError::Kind::BadAnswer, QCoreApplication::translate("SyncService", "服务器的回答无法识别，请确认地址指向同步服务器"), status);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}
