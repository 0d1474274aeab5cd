#pragma once

#include "core/database/database_helper.h"
#include "data/records/enums.h"
#include "data/records/mistake.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DatabaseExecutor;

// The open mistakes of one pack, newest first, read a page at a time through
// the database thread as the list scrolls. A reload reads the count and as
// many rows as were shown, so a resolved or new mistake shows without losing
// the pages already read.
class MistakeBookModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through ReviewViewModel.mistakes")
    // Every open mistake of the pack, read or not.
    Q_PROPERTY(int totalCount READ totalCount NOTIFY totalCountChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, MeaningRole, DetailRole, ItemIdRole, MistakeTypeRole };
    Q_ENUM(Role)

    static constexpr int kPageSize = 50;

    // The line under the meaning ("次错误: …  |  模式: …"), composed by the screen.
    using DetailText = std::function<QString(const Mistake &)>;

    explicit MistakeBookModel(QObject *parent = nullptr);

    // Test seam; the app uses the shared executor.
    void setExecutor(DatabaseExecutor *executor) { m_executor = executor; }
    void setDetailText(DetailText detail) { m_detail = std::move(detail); }
    // A new pack empties the list and reads its first page.
    void setPack(const QString &packId);
    const QString &packId() const { return m_packId; }
    void setScript(ChineseScript script);
    // Texts are composed again (a new translation or script).
    void retranslate();

    // Reads the count and the rows shown so far (at least a page) again; the
    // rows are replaced only when something changed.
    QFuture<void> reload();
    // Finishes when the last read (reload or page) has been applied.
    QFuture<void> pendingRead() const { return m_read; }

    int totalCount() const { return m_total; }
    const QList<Mistake> &loaded() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void totalCountChanged();
    // The rows were replaced or the count moved.
    void changed();

private:
    struct Snapshot
    {
        int total = 0;
        QList<Mistake> rows;
    };

    DatabaseExecutor &executor() const;
    void apply(const Snapshot &snapshot);
    void setTotal(int total);

    DatabaseExecutor *m_executor = nullptr;
    DetailText m_detail;
    QString m_packId;
    ChineseScript m_script = ChineseScript::Simplified;
    QList<Mistake> m_rows;
    int m_total = 0;
    bool m_fetching = false;
    // Bumped by every reload, so a page read before it is dropped.
    quint64 m_generation = 0;
    QFuture<void> m_read;
};
