/*
 * Copies the learning record to a file, restores it from one or resets it, one operation at a
 * time. Each operation passes start(), which takes the busy flag, runs on the database executor
 * and ends in finish(), which frees the flag and reports one message. Restore and reset also call
 * reload() before they report success, so the app's state is read again first.
 */
#include "views/data_safety_view.h"

#include "core/database/database_error.h"
#include "core/database/database_executor.h"
#include "core/log.h"
#include "state/app_context.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A file URL becomes a plain path and another scheme stays as text. An empty URL gives an empty
// string, which the callers take as nothing chosen.
QString localPath(const QUrl &file)
{
    return file.isLocalFile() ? file.toLocalFile() : file.toString(QUrl::PreferLocalFile);
}

} // namespace

DataSafetyViewModel::DataSafetyViewModel(QObject *parent) : QObject(parent)
{
}

DatabaseExecutor &DataSafetyViewModel::executor() const
{
    return m_executor ? *m_executor : DatabaseExecutor::instance();
}

QString DataSafetyViewModel::suggestedFileName() const
{
    return tr("澜朵英语学习记录-%1.db").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

QUrl DataSafetyViewModel::suggestedFolder() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty check is needed because QDir treats an empty path as the current directory, which
    // would pass exists().
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

bool DataSafetyViewModel::start()
{
    if (m_busy)
        return false; // one copy at a time; the rows are disabled meanwhile
    m_busy = true;
    emit busyChanged();
    return true;
}

void DataSafetyViewModel::finish(const QString &text, bool ok)
{
    // The flag is cleared before finished() goes out, so a slot on that signal can start the next
    // operation.
    m_busy = false;
    emit busyChanged();
    emit finished(text, ok);
}

void DataSafetyViewModel::reload()
{
    if (m_reloader) {
        m_reloader();
        return;
    }
    AppContext::instance().reloadFromStore();
}

QString DataSafetyViewModel::restoreFailureText(const DatabaseError &error)
{
    // There is no default label, so a compiler with switch warnings can point out a kind added
    // later. Failure and ReadOnly share the general text below.
    switch (error.kind()) {
    case DatabaseError::Kind::NotADatabase:
        return tr("这个文件不是澜朵英语的备份文件，未做任何改动");
    case DatabaseError::Kind::Damaged:
        return tr("备份文件已损坏，无法恢复，未做任何改动");
    case DatabaseError::Kind::Foreign:
        return tr("这个文件不是澜朵英语的学习记录，未做任何改动");
    case DatabaseError::Kind::NewerVersion:
        return tr("备份来自更新版本的澜朵英语，请先更新应用，未做任何改动");
    case DatabaseError::Kind::SameFile:
        return tr("这是正在使用的学习记录本身，请选择一个备份文件");
    case DatabaseError::Kind::Failure:
    case DatabaseError::Kind::ReadOnly:
        break;
    }
    return tr("恢复失败，未做任何改动");
}

void DataSafetyViewModel::backupTo(const QUrl &file)
{
    const QString path = localPath(file);
    // The path is tested first: start() sets the busy flag, and returning after it without
    // finish() would leave the rows disabled.
    if (path.isEmpty() || !start())
        return;
    // The handlers are tried in order: a DatabaseError stops at the first, which can tell SameFile
    // apart, and other exceptions pass on to the second. Passing this as context runs them on this
    // object's thread.
    executor()
        .run([path](DatabaseHelper &db) { db.backupTo(path); })
        .then(this, [this, path] { finish(tr("学习记录已备份到 %1").arg(QFileInfo(path).fileName()), true); })
        .onFailed(this, [this](const DatabaseError &error) {
            qCWarning(lcDb).noquote() << "Backup failed:" << error.message();
            finish(error.kind() == DatabaseError::Kind::SameFile
                       ? tr("不能覆盖正在使用的学习记录，请换一个文件名")
                       : tr("备份失败，请换一个位置再试"),
                   false);
        })
        .onFailed(this, [this](const std::exception &error) {
            qCWarning(lcDb).noquote() << "Backup failed:" << error.what();
            finish(tr("备份失败，请换一个位置再试"), false);
        });
}

void DataSafetyViewModel::restoreFrom(const QUrl &file)
{
    const QString path = localPath(file);
    if (path.isEmpty() || !start())
        return;
    executor()
        .run([path](DatabaseHelper &db) { return db.restoreFrom(path); })
        .then(this,
              [this](const DatabaseHelper::RestoreSummary &summary) {
                  // Reload comes before finish(), so the state holders have been told to read the
                  // restored record by the time the rows are enabled and the message appears.
                  reload();
                  finish(tr("已恢复：%1 条学习进度、%2 条错题、%3 次学习记录。原来的记录已自动备份。")
                             .arg(summary.progressRows)
                             .arg(summary.mistakes)
                             .arg(summary.sessions),
                         true);
              })
        .onFailed(this, [this](const DatabaseError &error) {
            qCWarning(lcDb).noquote() << "Restore refused:" << error.message();
            finish(restoreFailureText(error), false);
        })
        .onFailed(this, [this](const std::exception &error) {
            qCWarning(lcDb).noquote() << "Restore failed:" << error.what();
            finish(tr("恢复失败，未做任何改动"), false);
        });
}

void DataSafetyViewModel::resetProgress()
{
    if (!start())
        return;
    // One handler is enough here, as the learner gets the same text whatever the cause. The string
    // that the reset returns is not used.
    executor()
        .run([](DatabaseHelper &db) { return db.resetProgress(); })
        .then(this,
              [this](const QString &) {
                  reload();
                  finish(tr("学习进度已重置，原来的记录已自动备份"), true);
              })
        .onFailed(this, [this](const std::exception &error) {
            qCWarning(lcDb).noquote() << "Reset failed:" << error.what();
            finish(tr("重置失败，学习进度没有改动"), false);
        });
}
