/*
 * Converts earned rewards between rows of the rewards table and the Reward struct, in both
 * directions.
 */
#include "data/records/reward.h"

#include "data/records/tables.h"

Reward Reward::fromMap(const RowMap &row)
{
    const RowReader read(row, "Reward", Tables::rewards());
    // Everything but the row id is required, in line with the schema, where none of these columns
    // has a DEFAULT.
    return Reward{
        .id = read.optionalInteger("id"),
        .rewardType = read.requiredText("reward_type"),
        .rewardName = read.requiredText("reward_name"),
        .rewardValue = int(read.requiredInteger("reward_value")),
        .unlockedAt = read.requiredText("unlocked_at"),
    };
}

Columns Reward::toMap() const
{
    Columns columns;
    // An unset id is left out, so an insert without it gets its number from the database.
    if (id)
        columns.append(QStringLiteral("id"), *id);
    columns.append(QStringLiteral("reward_type"), rewardType);
    columns.append(QStringLiteral("reward_name"), rewardName);
    columns.append(QStringLiteral("reward_value"), rewardValue);
    columns.append(QStringLiteral("unlocked_at"), unlockedAt);
    return columns;
}
