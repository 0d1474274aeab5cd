#pragma once

#include "state/study_engine.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Everything the report tab computes, derived from one study state and the
// Chinese mode. Holds no state of its own: set the two inputs, read the rest.
class StatsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StudyState studyState READ studyState WRITE setStudyState NOTIFY changed)
    Q_PROPERTY(ChineseScripts::Script chineseScript READ chineseScript WRITE setChineseScript NOTIFY changed)

    Q_PROPERTY(QString parentReportRoute READ parentReportRoute CONSTANT)
    Q_PROPERTY(QString starSummary READ starSummary NOTIFY changed)
    Q_PROPERTY(QString progressHeading READ progressHeading NOTIFY changed)

    Q_PROPERTY(int masteredCount READ masteredCount NOTIFY changed)
    Q_PROPERTY(int reviewingCount READ reviewingCount NOTIFY changed)
    Q_PROPERTY(int notStartedCount READ notStartedCount NOTIFY changed)
    Q_PROPERTY(int starCount READ starCount NOTIFY changed)
    Q_PROPERTY(bool hasBadges READ hasBadges NOTIFY changed)
    Q_PROPERTY(bool isCategoryPack READ isCategoryPack NOTIFY changed)
    Q_PROPERTY(bool progressEmpty READ progressEmpty NOTIFY changed)

    // Lists of maps for the repeaters; see the .cpp for their keys.
    Q_PROPERTY(QVariantList figures READ figures NOTIFY changed)
    Q_PROPERTY(QVariantList abilities READ abilities NOTIFY changed)
    Q_PROPERTY(QVariantList badges READ badges NOTIFY changed)
    Q_PROPERTY(QVariantList progressRows READ progressRows NOTIFY changed)

public:
    // One labelled figure or bar, as the screen draws it.
    struct Bar
    {
        QString label;
        QString percentText; // value x 100, no decimals, then "%"
        double fraction = 0; // for the bar: clamped to 0.01..1.0
        QColor color;
    };

    static inline const QString kOgdenPackId = QStringLiteral("ogden_850");
    static constexpr int kDefaultTotal = 850;

    explicit StatsViewModel(QObject *parent = nullptr);

    const StudyState &studyState() const { return m_state; }
    void setStudyState(const StudyState &state);
    ChineseScript chineseScript() const { return m_script; }
    void setChineseScript(ChineseScript script);

    QString parentReportRoute() const { return QStringLiteral("/parent-report"); }
    QString starSummary() const;
    // Per category for the basic word list, per unit for a textbook.
    QString progressHeading() const;

    int masteredCount() const;
    int reviewingCount() const;
    int notStartedCount() const;
    int starCount() const;
    bool hasBadges() const;
    bool isCategoryPack() const;
    bool progressEmpty() const;

    QList<Bar> abilityBars() const;
    QList<Bar> progressBars() const;
    QStringList badgeNames() const;

    QVariantList figures() const;
    QVariantList abilities() const;
    QVariantList badges() const;
    QVariantList progressRows() const;

    static QString percentText(double fraction);
    static double barFraction(double fraction);
    static QString unitLabel(const QString &unitId);
    static int notStarted(int total, int studied);

signals:
    void changed();

private:
    // Figures only count once the engine has loaded them; before that the
    // pack is taken as the 850-word list with nothing studied.
    bool hasStatistics() const;
    static QString categoryLabel(const QString &categoryId);
    static QVariantList toVariant(const QList<Bar> &bars);

    StudyState m_state;
    ChineseScript m_script = ChineseScript::Simplified;
};
