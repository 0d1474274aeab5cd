#pragma once

#include "data/records/learning_pack.h"

#include <QFuture>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DatabaseExecutor;
class PreferenceStore;

// Which packs exist and which one the learner works on.
struct PackState
{
    Q_GADGET
    QML_VALUE_TYPE(packState)
    Q_PROPERTY(QList<LearningPack> allPacks MEMBER allPacks)
    Q_PROPERTY(bool hasCurrentPack READ hasCurrentPack)
    Q_PROPERTY(LearningPack currentPack READ currentPackOrEmpty)
    Q_PROPERTY(bool isLoading MEMBER isLoading)
    Q_PROPERTY(QString storeError MEMBER storeError)

public:
    QList<LearningPack> allPacks;
    std::optional<LearningPack> currentPack;
    bool isLoading = true;
    // Why the learner's file could not be opened, in words for the learner; empty when it opened.
    QString storeError;

    bool hasCurrentPack() const { return currentPack.has_value(); }
    LearningPack currentPackOrEmpty() const { return currentPack.value_or(LearningPack{}); }
    // The pack every query runs for: the current one, or the Ogden list.
    QString packIdOrFallback() const;

    struct Changes
    {
        std::optional<QList<LearningPack>> allPacks;
        std::optional<LearningPack> currentPack; // absent keeps it: a copy cannot clear it
        std::optional<bool> isLoading;
    };
    PackState copyWith(const Changes &changes) const;
};

class PackManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.pack")
    Q_PROPERTY(PackState state READ state NOTIFY stateChanged)

public:
    static inline const QString kActivePackKey = QStringLiteral("active_learning_pack_id");

    PackManager(DatabaseExecutor &executor, PreferenceStore &preferences, QObject *parent = nullptr);

    const PackState &state() const { return m_state; }

    QFuture<void> initialized() const { return m_init; }
    QFuture<void> refreshPacks();
    QFuture<void> selectPack(const QString &packId);
    Q_INVOKABLE void choosePack(const QString &packId); // selectPack for QML, failures logged

signals:
    void stateChanged();

private:
    void publishStoreError(const QString &specific, const QString &file);
    QFuture<void> init();
    void publish(const PackState &state);

    DatabaseExecutor &m_executor;
    PreferenceStore &m_preferences;
    PackState m_state;
    QFuture<void> m_init;
};
