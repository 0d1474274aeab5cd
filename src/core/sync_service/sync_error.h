#pragma once

#include <QByteArray>
#include <QException>
#include <QHash>
#include <QString>

// A failed account or sync step, with the Chinese sentence the learner reads
// (it quotes the server's own reason where there is one).
class SyncError : public QException
{
public:
    enum class Kind {
        NotInitialized, // no server address yet
        BadAddress,     // not an http(s) address with a host
        NotLoggedIn,
        Expired,        // the stored login ran out
        Busy,           // another sync is running
        Unreachable,    // nothing answered at the address
        TimedOut,
        Refused,        // the server answered with an error status
        BadAnswer,      // the answer is not what a PocketBase server sends
        Local,          // the learner's file or a picked picture
    };

    SyncError(Kind kind, QString message, int status = 0)
        : m_kind(kind), m_message(std::move(message)), m_status(status), m_utf8(m_message.toUtf8())
    {
    }

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    int status() const { return m_status; }
    // The server's validation code per field ("email" → "validation_not_unique").
    const QHash<QString, QString> &fieldCodes() const { return m_fieldCodes; }
    void setFieldCodes(QHash<QString, QString> codes) { m_fieldCodes = std::move(codes); }
    const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    SyncError *clone() const override { return new SyncError(*this); }

private:
    Kind m_kind;
    QString m_message;
    int m_status;
    QHash<QString, QString> m_fieldCodes;
    QByteArray m_utf8;
};
