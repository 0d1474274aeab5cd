#pragma once

#include "state/pack_manager.h"
#include "state/study_engine.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DatabaseExecutor;

// The current pack's dashboard: growth, today's task, the study entries and
// the pack's units. Everything but the unit list follows the watched states.
class PackHomeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PackState packState READ packState WRITE setPackState NOTIFY changed)
    Q_PROPERTY(StudyState studyState READ studyState WRITE setStudyState NOTIFY changed)
    Q_PROPERTY(ChineseScripts::Script chineseScript READ chineseScript WRITE setChineseScript NOTIFY changed)

    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasPack READ hasPack NOTIFY changed)
    Q_PROPERTY(QString packTitle READ packTitle NOTIFY changed)
    Q_PROPERTY(int mastered READ mastered NOTIFY changed)
    Q_PROPERTY(int wordCount READ wordCount NOTIFY changed)
    Q_PROPERTY(QString growthMessage READ growthMessage NOTIFY changed)
    Q_PROPERTY(qreal progress READ progress NOTIFY changed)
    Q_PROPERTY(QString masteryLine READ masteryLine NOTIFY changed)
    Q_PROPERTY(int newToday READ newToday NOTIFY changed)
    Q_PROPERTY(int dueToday READ dueToday NOTIFY changed)
    Q_PROPERTY(bool todayCompleted READ todayCompleted NOTIFY changed)
    Q_PROPERTY(bool hasTodayTask READ hasTodayTask NOTIFY changed)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(QString mistakesLine READ mistakesLine NOTIFY changed)

    Q_PROPERTY(bool unitsLoading READ unitsLoading NOTIFY unitsChanged)
    Q_PROPERTY(QVariantList units READ units NOTIFY unitsChanged)
    Q_PROPERTY(bool showUnits READ showUnits NOTIFY unitsChanged)

public:
    explicit PackHomeViewModel(QObject *parent = nullptr);

    static QString growthMessageFor(int mastered);
    // Mastered share of the pack, never below 0.01 so a little green always shows.
    static qreal progressFor(int mastered, int wordCount);
    // A unit's shown title: its own, or "Unit <n>" when it has none.
    static QString unitTitleFor(const QVariant &unitNo, const QString &title);

    // Store reads go here; the app's executor unless a test gives its own.
    void setExecutor(DatabaseExecutor *executor) { m_executor = executor; }

    const PackState &packState() const { return m_pack; }
    void setPackState(const PackState &state);
    const StudyState &studyState() const { return m_study; }
    void setStudyState(const StudyState &state);
    ChineseScript chineseScript() const { return m_script; }
    void setChineseScript(ChineseScript script);

    bool isLoading() const { return m_pack.isLoading || m_study.isLoading; }
    bool hasPack() const { return m_pack.hasCurrentPack(); }
    QString packTitle() const { return m_pack.currentPackOrEmpty().titleIn(m_script); }
    int mastered() const { return m_study.stats.mastered; }
    int wordCount() const { return m_pack.currentPackOrEmpty().wordCount; }
    QString growthMessage() const { return growthMessageFor(mastered()); }
    qreal progress() const { return progressFor(mastered(), wordCount()); }
    QString masteryLine() const;
    // Words only: the phrase and sentence queues do not count here.
    int newToday() const { return m_study.newWordCount(); }
    int dueToday() const { return m_study.reviewWordCount(); }
    bool todayCompleted() const { return m_study.isTodayCompleted; }
    bool hasTodayTask() const { return newToday() != 0 || dueToday() != 0; }
    // One entry per item type the pack has (words always): `type` (ItemType),
    // `title`, `countLine`, `color`, `icon` and the study page's `path`.
    QVariantList entries() const;
    // The mistakes book's entry, which opens a tab rather than a page.
    QString mistakesLine() const;

    bool unitsLoading() const { return m_unitsLoading; }
    QVariantList units() const;
    bool showUnits() const { return !m_unitsLoading && !m_units.isEmpty(); }

    // Reads the current pack's units; called once when the screen is made.
    Q_INVOKABLE void loadUnits();
signals:
    void changed();
    void unitsChanged();

private:
    PackState m_pack;
    StudyState m_study;
    ChineseScript m_script = ChineseScript::Simplified;
    DatabaseExecutor *m_executor = nullptr;
    QList<RowMap> m_units;
    bool m_unitsLoading = true;
};
