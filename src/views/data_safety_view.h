#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DatabaseError;
class DatabaseExecutor;

// The settings tab's learning-record rows: backup to a file, restore from one,
// start over. The work runs on the database thread; the outcome comes back as
// one message for the learner. After a restore or a reset the app's state
// holders read the store again.
class DataSafetyViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // What the save dialog proposes: a dated name in the documents folder (else the home folder).
    Q_PROPERTY(QString suggestedFileName READ suggestedFileName CONSTANT)
    Q_PROPERTY(QUrl suggestedFolder READ suggestedFolder CONSTANT)

public:
    explicit DataSafetyViewModel(QObject *parent = nullptr);

    // The app's executor unless a test gives its own.
    void setExecutor(DatabaseExecutor *executor) { m_executor = executor; }
    // Reloads the pack state and the study engine; tests replace it.
    void setReloader(std::function<void()> reloader) { m_reloader = std::move(reloader); }

    bool isBusy() const { return m_busy; }
    QString suggestedFileName() const;
    QUrl suggestedFolder() const;

    Q_INVOKABLE void backupTo(const QUrl &file);
    Q_INVOKABLE void restoreFrom(const QUrl &file);
    Q_INVOKABLE void resetProgress();

    // The learner's words for a refused or failed restore.
    static QString restoreFailureText(const DatabaseError &error);

signals:
    void busyChanged();
    // The outcome; `ok` false for a refusal or a failure (nothing changed then).
    void finished(const QString &text, bool ok);

private:
    DatabaseExecutor &executor() const;
    bool start();
    void finish(const QString &text, bool ok);
    void reload();

    DatabaseExecutor *m_executor = nullptr;
    std::function<void()> m_reloader;
    bool m_busy = false;
};
