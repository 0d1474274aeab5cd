#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running app per data folder: two would race on the same database (an
// answer lost to a unique constraint, two stars for one day). The first start
// holds a lock file in the folder and listens on a local socket; a later start
// asks it to come to the front and leaves.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role { Primary, Secondary };

    // `folder` is the data folder the lock belongs to.
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Primary: this process owns the folder and now listens for later starts.
    // Secondary: another live process owns it; it has been asked to show itself
    // when it could be reached (`reachedPrimary`).
    Role claim();
    bool reachedPrimary() const { return m_reachedPrimary; }

    // The socket name for a folder; the same folder gives the same name.
    static QString serverName(const QString &folder);

signals:
    // A later start asked this (primary) process to show its window.
    void activationRequested();

private:
    bool askPrimaryToShow();

    QString m_folder;
    QString m_name;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_reachedPrimary = false;
};
