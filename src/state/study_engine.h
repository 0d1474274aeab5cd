#pragma once

#include "core/database/statistics.h"
#include "data/records/enums.h"
#include "data/records/phrase.h"
#include "data/records/reward.h"
#include "data/records/sentence.h"
#include "data/records/word.h"

#include <QFuture>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class DatabaseExecutor;
class DatabaseHelper;
class PreferenceStore;
class SettingsManager;
class PackManager;
class Clock;

// One pack's day: queues, figures, streak, rewards and open mistakes.
struct StudyState
{
    Q_GADGET
    QML_VALUE_TYPE(studyState)
    Q_PROPERTY(bool isInitialized MEMBER isInitialized)
    Q_PROPERTY(bool isLoading MEMBER isLoading)
    Q_PROPERTY(QString packId MEMBER packId)
    Q_PROPERTY(StudyStatistics stats MEMBER stats)
    Q_PROPERTY(int consecutiveDays MEMBER consecutiveDays)
    Q_PROPERTY(bool isTodayCompleted MEMBER isTodayCompleted)
    Q_PROPERTY(int newWordCount READ newWordCount)
    Q_PROPERTY(int reviewWordCount READ reviewWordCount)
    Q_PROPERTY(int newPhraseCount READ newPhraseCount)
    Q_PROPERTY(int reviewPhraseCount READ reviewPhraseCount)
    Q_PROPERTY(int newSentenceCount READ newSentenceCount)
    Q_PROPERTY(int reviewSentenceCount READ reviewSentenceCount)
    Q_PROPERTY(int activeMistakeCount MEMBER activeMistakeCount)

public:
    bool isInitialized = false;
    bool isLoading = false;
    QString packId;
    QList<Word> todayNewWords;
    QList<Word> todayReviewWords;
    QList<Phrase> todayNewPhrases;
    QList<Phrase> todayReviewPhrases;
    QList<Sentence> todayNewSentences;
    QList<Sentence> todayReviewSentences;
    StudyStatistics stats;
    QList<CategoryMastery> categoryMastery;
    int consecutiveDays = 0;
    QList<Reward> rewards;
    // The mistakes book reads its rows a page at a time; the day only counts them.
    int activeMistakeCount = 0;
    bool isTodayCompleted = false;

    int newWordCount() const { return int(todayNewWords.size()); }
    int reviewWordCount() const { return int(todayReviewWords.size()); }
    int newPhraseCount() const { return int(todayNewPhrases.size()); }
    int reviewPhraseCount() const { return int(todayReviewPhrases.size()); }
    int newSentenceCount() const { return int(todayNewSentences.size()); }
    int reviewSentenceCount() const { return int(todayReviewSentences.size()); }
};

// The study engine for one pack: turns card feedback and quiz answers into
// scores, statuses and review times, records mistakes, completes the day and
// grants rewards. Each answer and each day's completion is written as one
// transaction. Replaced by a fresh engine whenever the pack state changes;
// a retired engine finishes its writes but publishes nothing.
class StudyEngine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.study")
    Q_PROPERTY(StudyState state READ state NOTIFY stateChanged)

public:
    static inline const QString kDayMarkPrefix = QStringLiteral("today_completed_date_");

    // settings and packs may be null (tests, or before they exist): limits then
    // fall back to 5 and 3 and the pack list is not reloaded.
    StudyEngine(const QString &packId, DatabaseExecutor &executor, PreferenceStore &preferences,
                  SettingsManager *settings, PackManager *packs, QObject *parent = nullptr);

    const StudyState &state() const { return m_state; }
    const QString &packId() const { return m_state.packId; }

    void retire() { m_retired = true; }
    bool isRetired() const { return m_retired; }

    QFuture<void> initialLoad() const { return m_initialLoad; }
    QFuture<void> refreshAllData();
    QFuture<void> submitFeedback(CardVerdict verdict, const QString &itemId, ItemType itemType,
                                 const QString &correctAnswer);
    // A quiz answer on a word; only the four dimensions (recognition, listening,
    // meaning, spelling) move a score, any mode records a wrong answer.
    QFuture<void> updateDimensionScore(QuizMode dimension, bool isCorrect, const QString &itemId,
                                       const QString &correctAnswer);
    // Everything the quiz logs for one answer, in one transaction: the score as
    // updateDimensionScore moves it, then a right answer resolves the open
    // mistake of its mode and a wrong one records it once, with the learner's answer.
    // Every row is written for the item's own type.
    QFuture<void> recordQuizAnswer(QuizMode mode, bool isCorrect, const QString &itemId,
                                   const QString &correctAnswer, const QString &userAnswer,
                                   ItemType itemType = ItemType::Word);
    // Stores the session; the day's star goes with the first completion of a
    // calendar day only (dayCompleted says whether this one earned it).
    QFuture<void> completeTodaySession(int correctCount, int wrongCount, int durationSeconds);
    QFuture<void> checkRewards(int masteredCount);
    QFuture<void> toggleFavorite(const QString &itemId, ItemType itemType);
    QFuture<void> resolveMistake(const QString &itemId, QuizMode mistakeType, ItemType itemType = ItemType::Word);

    // The review interval for a recognition score after card feedback.
    static int reviewIntervalSeconds(int recognitionScore);

signals:
    void stateChanged();
    // The day is stored; `starEarned` when it was the day's first completion.
    void dayCompleted(bool starEarned);

private:
    static void applyQuizAnswer(DatabaseHelper &db, const QString &packId, QuizMode dimension, bool isCorrect,
                                const QString &itemId, ItemType itemType, const QString &correctAnswer,
                                const QString &userAnswer);
    void initApp();
    void publish(const StudyState &state);
    const Clock &clock() const;

    DatabaseExecutor &m_executor;
    PreferenceStore &m_preferences;
    SettingsManager *m_settings;
    PackManager *m_packs;
    StudyState m_state;
    bool m_retired = false;
    QFuture<void> m_initialLoad;
};
