#pragma once

#include <QException>
#include <QString>

// A failure of the store: the message (SQLite's own text, with what we were doing),
// SQLite's result code (0 when the store itself refused) and the kind a screen
// tells apart. Derives from QException so futures carry it to callers.
class DatabaseError : public QException
{
public:
    enum class Kind {
        Failure,      // SQLite failed; the screen shows its own short message
        NewerVersion, // the file was written by a newer version of the app and is left untouched
        ReadOnly,     // the file can be read but not written: progress cannot be saved
        NotADatabase, // a file offered for restoring is not an SQLite database at all
        Damaged,      // ... is an SQLite database that fails its integrity check
        Foreign,      // ... is a sound database, but not one of this app's
        SameFile,     // ... or a backup target is the learner's database itself
    };

    DatabaseError(QString message, int code, Kind kind = Kind::Failure);

    const QString &message() const { return m_message; }
    int code() const { return m_code; }
    Kind kind() const { return m_kind; }

    // The learner's text for this kind, in the interface's script; empty for a
    // plain failure.
    QString userMessage() const;

    const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    DatabaseError *clone() const override { return new DatabaseError(*this); }

private:
    QString m_message;
    int m_code;
    Kind m_kind;
    QByteArray m_utf8;
};
