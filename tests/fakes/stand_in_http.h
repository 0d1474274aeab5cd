#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 for tests: it records every request
// byte for byte and answers from a script (one reply per request, in order,
// then the fallback), optionally late or never, or without end.
class StandInHttpServer : public QTcpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query, as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delayMs = 0;
        bool never = false; // keep the connection open and say nothing
        QList<std::pair<QByteArray, QByteArray>> headers; // more header lines, e.g. Location
        // When set: no length is declared, and after the body this is sent
        // again and again until the client hangs up.
        QByteArray repeat;
    };

    QList<Request> requests;
    QList<Reply> script;
    Reply fallback;
    // When set, builds the reply from the request (after the script is used up).
    std::function<Reply(const Request &)> responder;

    StandInHttpServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }

    QUrl endpoint() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &seen = m_pending[socket];
        seen += socket->readAll();
        const qsizetype headerEnd = seen.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = seen.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (seen.size() < headerEnd + 4 + length)
            return;
        request.body = seen.mid(headerEnd + 4, length);
        m_pending.remove(socket);
        requests.append(request);

        const Reply reply = !script.isEmpty() ? script.takeFirst() : responder ? responder(request) : fallback;
        if (reply.never)
            return;
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [guard, reply] {
            if (!guard)
                return;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n"
                              "Content-Type: " + reply.contentType + "\r\n";
            if (reply.repeat.isEmpty())
                head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            for (const auto &[name, value] : reply.headers)
                head += name + ": " + value + "\r\n";
            guard->write(head + "Connection: close\r\n\r\n" + reply.body);
            if (reply.repeat.isEmpty()) {
                guard->disconnectFromHost();
                return;
            }
            // Tops the outgoing buffer up whenever it runs low: endless, yet bounded here.
            const auto topUp = [guard, repeat = reply.repeat] {
                while (guard && guard->state() == QAbstractSocket::ConnectedState
                       && guard->bytesToWrite() < 64 * 1024)
                    guard->write(repeat);
            };
            QObject::connect(guard, &QTcpSocket::bytesWritten, guard, topUp);
            topUp();
        });
    }

    QHash<QTcpSocket *, QByteArray> m_pending;
};
