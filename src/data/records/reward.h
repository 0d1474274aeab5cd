#pragma once

#include "data/records/columns.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A star or a badge the learner earned (table `rewards`); the name is its identity.
struct Reward
{
    Q_GADGET
    QML_VALUE_TYPE(reward)
    Q_PROPERTY(QString rewardType MEMBER rewardType)
    Q_PROPERTY(QString rewardName MEMBER rewardName)
    Q_PROPERTY(int rewardValue MEMBER rewardValue)
    Q_PROPERTY(QString unlockedAt MEMBER unlockedAt)

public:
    std::optional<qint64> id;
    QString rewardType; // "star" or "badge"
    QString rewardName;
    int rewardValue = 0;
    QString unlockedAt;

    static Reward fromMap(const RowMap &row);
    Columns toMap() const;

    friend bool operator==(const Reward &, const Reward &) = default;
};
