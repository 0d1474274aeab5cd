#pragma once

#include <QException>
#include <QString>

// A failure of the store: the message (SQLite's own text, with what we were doing)
// and SQLite's result code. Derives from QException so futures carry it to callers.
class DatabaseError : public QException
{
public:
    DatabaseError(QString message, int code);

    const QString &message() const { return m_message; }
    int code() const { return m_code; }

    const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    DatabaseError *clone() const override { return new DatabaseError(*this); }

private:
    QString m_message;
    int m_code;
    QByteArray m_utf8;
};
