/*
 * Runs the study day of one pack: it loads the day's items and statistics into a StudyState and
 * records answers, sessions, rewards and favorites. Database work is handed to the executor as
 * jobs that capture their inputs by value, and a loaded state comes back to this object through
 * publish(). Finishing a session, toggling a favorite and resolving a mistake reload the state
 * afterwards. Card feedback, quiz answers and reward checks only write, so their effect shows in
 * state after the next refreshAllData(). Changes that read before they write, or write several
 * records, sit in one transaction.
 */
#include "state/study_engine.h"

#include "core/database/database_executor.h"
#include "core/log.h"
#include "core/platform/preference_store.h"
#include "state/pack_manager.h"
#include "state/settings_manager.h"

#include <algorithm>
#include <iterator>

namespace {

// Stands in the user's answer of a mistake when no actual answer was passed, as with cards and
// updateDimensionScore().
const QString kUnrecognized = QStringLiteral("Unrecognized");

// value serves twice: as the number of mastered words needed and as the rewardValue stored with
// the badge.
struct RewardRule
{
    const char *name;
    int value;
};

// Mastered-word badges, in the order they are checked.
constexpr RewardRule kMasteryBadges[] = {{"小小词汇家", 50}, {"英语探索者", 100}, {"基础词汇达人", 300}};
const QString kStar = QStringLiteral("每日打卡星");
const QString kStreakBadge = QStringLiteral("专注徽章");

// Compares names only, so the name is a reward's identity here. Renaming a badge would make it
// count as not yet earned and grant it again.
bool hasReward(const QList<Reward> &rewards, const QString &name)
{
    return std::any_of(rewards.begin(), rewards.end(), [&](const Reward &r) { return r.rewardName == name; });
}

// Grants every badge reached and not yet held, so a jump over several thresholds is made good in
// one call: with 120 mastered words and no badges, those for 50 and 100 are added and the one for
// 300 is not. The reward list is read once, which is enough because the names in the table differ.
// Both callers run this inside a transaction.
void grantMasteryBadges(DatabaseHelper &db, int masteredCount)
{
    const QList<Reward> existing = db.getRewards();
    const QString now = db.clock().nowStamp();
    for (const RewardRule &rule : kMasteryBadges) {
        const QString name = QString::fromUtf8(rule.name);
        if (masteredCount >= rule.value && !hasReward(existing, name))
            db.addReward({.rewardType = QStringLiteral("badge"), .rewardName = name, .rewardValue = rule.value,
                          .unlockedAt = now});
    }
}

// Used for cards the learner knows, with the score after the increase: going from 1 to 2 gives
// "familiar", from 3 to 4 gives "mastered". The other verdicts set "learning" whatever the score.
QString statusForCardScore(int score)
{
    if (score >= 4)
        return QStringLiteral("mastered");
    if (score >= 2)
        return QStringLiteral("familiar");
    return QStringLiteral("learning");
}

// Describes a single wrong answer, hence the count of 1. Callers that know what the learner
// answered overwrite userAnswer.
Mistake quizOrCardMistake(const QString &packId, ItemType itemType, const QString &itemId, QuizMode mistakeType,
                          const QString &correctAnswer, const QString &now)
{
    return Mistake{.packId = packId, .itemType = storageName(itemType), .itemId = itemId,
                   .mistakeType = storageName(mistakeType),
                   .question = QString(), .userAnswer = kUnrecognized, .correctAnswer = correctAnswer,
                   .mistakeCount = 1, .lastMistakeAt = now, .resolvedAt = QString()};
}

} // namespace

StudyEngine::StudyEngine(const QString &packId, DatabaseExecutor &executor, PreferenceStore &preferences,
                             SettingsManager *settings, PackManager *packs, QObject *parent)
    : QObject(parent), m_executor(executor), m_preferences(preferences), m_settings(settings), m_packs(packs)
{
    // Must precede initApp(), whose load takes the pack from m_state.
    m_state.packId = packId;
    initApp();
}

// Borrows the database's clock, so the dates worked out here and the stamps written inside jobs
// come from one source.
const Clock &StudyEngine::clock() const
{
    return m_executor.helper().clock();
}

void StudyEngine::publish(const StudyState &state)
{
    // Once m_retired is set, results of jobs still under way are dropped and listeners hear
    // nothing more from this engine.
    if (m_retired)
        return;
    m_state = state;
    emit stateChanged();
}

// Publishes the loading flag first, so it is visible while the database works. The handler turns a
// failed load into a log entry, and m_initialLoad then finishes without an exception.
void StudyEngine::initApp()
{
    StudyState loading = m_state;
    loading.isLoading = true;
    publish(loading);
    m_initialLoad = refreshAllData().onFailed(this, [this](const std::exception &error) {
        qCWarning(lcApp) << "Cannot load the day for" << packId() << ":" << error.what();
    });
}

// Seconds until the next review, growing with the score: 0 gives 300 (5 minutes), 3 gives 86400 (a
// day) and 7 gives 1296000 (15 days). The bound keeps the index inside the table, so its upper
// limit must change together with the number of entries.
int StudyEngine::reviewIntervalSeconds(int recognitionScore)
{
    static constexpr int kIntervals[] = {300, 1800, 43200, 86400, 172800, 345600, 604800, 1296000};
    return kIntervals[qBound(0, recognitionScore, 7)];
}

// Reads the whole day again and replaces the state in one go. Pack, date and limits are gathered
// before the job starts, so the job itself touches neither this object nor the settings.
QFuture<void> StudyEngine::refreshAllData()
{
    const QString packId = m_state.packId;
    const QString today = TimeStamp::datePart(clock().nowStamp());
    // The mark holds a date and not a flag, so it needs no clearing: yesterday's simply no longer
    // equals today.
    const bool markedToday = m_preferences.getString(kDayMarkPrefix + packId).value_or(QString()) == today;
    // Before the settings exist the day takes 5 new and 3 due items.
    const int newLimit = m_settings ? int(SettingsManager::clampDailyLimit(m_settings->state().dailyNewLimit)) : 5;
    const int reviewLimit =
        m_settings ? int(SettingsManager::clampDailyLimit(m_settings->state().dailyReviewLimit)) : 3;

    return m_executor
        .run([packId, newLimit, reviewLimit, markedToday, today](DatabaseHelper &db) {
            // Starts from an empty state, so a field not filled in here returns to its default at
            // each refresh.
            StudyState loaded;
            loaded.packId = packId;
            loaded.isInitialized = true;
            loaded.isLoading = false;
            loaded.stats = db.getStudyStatistics(packId);
            loaded.categoryMastery = db.getMasteryByCategories(packId);
            loaded.activeMistakeCount = db.countActiveMistakes(packId);
            loaded.rewards = db.getRewards();
            loaded.consecutiveDays = db.getGlobalConsecutiveDays();
            // The stored session is what completes a day; the mark only saves the look-up.
            loaded.isTodayCompleted = markedToday || db.hasStudySessionOn(packId, today);
            const QString word = storageName(ItemType::Word);
            const QString phrase = storageName(ItemType::Phrase);
            const QString sentence = storageName(ItemType::Sentence);
            // The limits hold for each item type separately: a new limit of 5 asks for up to 5
            // words, 5 phrases and 5 sentences.
            loaded.todayNewWords = parseRecords<Word>(db.getTodayNewItems(packId, word, newLimit));
            loaded.todayReviewWords = parseRecords<Word>(db.getTodayReviewItems(packId, word, reviewLimit));
            loaded.todayNewPhrases = parseRecords<Phrase>(db.getTodayNewItems(packId, phrase, newLimit));
            loaded.todayReviewPhrases = parseRecords<Phrase>(db.getTodayReviewItems(packId, phrase, reviewLimit));
            loaded.todayNewSentences = parseRecords<Sentence>(db.getTodayNewItems(packId, sentence, newLimit));
            loaded.todayReviewSentences =
                parseRecords<Sentence>(db.getTodayReviewItems(packId, sentence, reviewLimit));
            return loaded;
        })
        .then(this, [this](const StudyState &loaded) { publish(loaded); });
}

// Turns a card verdict into a new recognition score, status and review time. Know on score 3 gives
// 4, "mastered" and a review in 172800 seconds (2 days). DontKnow on score 1 would give -1, is
// held at 0, and the card is due again in 5 minutes.
QFuture<void> StudyEngine::submitFeedback(CardVerdict verdict, const QString &itemId, ItemType itemType,
                                          const QString &correctAnswer)
{
    const QString packId = m_state.packId;
    return m_executor.run([=](DatabaseHelper &db) {
        // The progress is read and written in the same transaction as the mistake, so a failure
        // cannot leave a mistake recorded without its score change.
        db.transaction([&] {
            const ItemProgress progress = db.getOrCreateProgress(packId, storageName(itemType), itemId);
            const QString now = db.clock().nowStamp();
            int score = progress.recognitionScore;
            int correct = progress.correctCount;
            int wrong = progress.wrongCount;
            QString status;
            switch (verdict) {
            case CardVerdict::Know:
                score = qBound(0, score + 1, 7);
                ++correct;
                status = statusForCardScore(score);
                break;
            // Blurry lowers the score but counts as neither correct nor wrong; only reviewCount
            // grows.
            case CardVerdict::Blurry:
                score = qBound(0, score - 1, 7);
                status = QStringLiteral("learning");
                break;
            case CardVerdict::DontKnow:
                score = qBound(0, score - 2, 7);
                status = QStringLiteral("learning");
                ++wrong;
                db.addMistake(quizOrCardMistake(packId, itemType, itemId, QuizMode::Card, correctAnswer, now));
                break;
            }
            // Uses the score after this verdict, so the wait already reflects the answer just
            // given.
            const QString nextReview =
                TimeStamp::format(db.clock().now() + std::chrono::seconds(reviewIntervalSeconds(score)));
            db.updateProgress(progress.copyWith({.status = status,
                                                 .recognitionScore = score,
                                                 .reviewCount = progress.reviewCount + 1,
                                                 .correctCount = correct,
                                                 .wrongCount = wrong,
                                                 .lastStudiedAt = now,
                                                 .nextReviewAt = nextReview}));
        });
    });
}

// Scores a word in one dimension without a user answer. Unlike recordQuizAnswer(), a correct
// answer here leaves open mistakes as they are.
QFuture<void> StudyEngine::updateDimensionScore(QuizMode dimension, bool isCorrect, const QString &itemId,
                                                const QString &correctAnswer)
{
    const QString packId = m_state.packId;
    return m_executor.run([=](DatabaseHelper &db) {
        db.transaction([&] {
            applyQuizAnswer(db, packId, dimension, isCorrect, itemId, ItemType::Word, correctAnswer, kUnrecognized);
        });
    });
}

QFuture<void> StudyEngine::recordQuizAnswer(QuizMode mode, bool isCorrect, const QString &itemId,
                                            const QString &correctAnswer, const QString &userAnswer,
                                            ItemType itemType)
{
    const QString packId = m_state.packId;
    return m_executor.run([=](DatabaseHelper &db) {
        db.transaction([&] {
            applyQuizAnswer(db, packId, mode, isCorrect, itemId, itemType, correctAnswer, userAnswer);
            // Only the mistake of the same mode is resolved: a correct spelling answer does not
            // settle a listening mistake on the same item. It shares the transaction with the
            // score, so both are stored or neither.
            if (isCorrect)
                db.resolveMistake(packId, itemId, storageName(mode), storageName(itemType));
        });
    });
}

// One answer moves one score and, when wrong, counts once on the open mistake of its mode.
void StudyEngine::applyQuizAnswer(DatabaseHelper &db, const QString &packId, QuizMode dimension, bool isCorrect,
                                  const QString &itemId, ItemType itemType, const QString &correctAnswer,
                                  const QString &userAnswer)
{
    // Both callers have opened a transaction, which this read and the writes below rely on to
    // belong together.
    const ItemProgress progress = db.getOrCreateProgress(packId, storageName(itemType), itemId);
    const int change = isCorrect ? 1 : -1;
    // The order must match kDimensions below, since the position found there is used as the index
    // here.
    int scores[4] = {progress.recognitionScore, progress.listeningScore, progress.meaningScore,
                     progress.spellingScore};
    constexpr QuizMode kDimensions[] = {QuizMode::Recognition, QuizMode::Listening, QuizMode::Meaning,
                                        QuizMode::Spelling};
    // A mode outside the four, such as Card, moves no score, but the answer still counts in the
    // review, correct and wrong totals.
    if (const auto found = std::find(std::begin(kDimensions), std::end(kDimensions), dimension);
        found != std::end(kDimensions)) {
        int &score = scores[found - std::begin(kDimensions)];
        score = qBound(0, score + change, 5);
    }
    // The average of all four dimensions decides, so one strong skill is not enough: 4, 3, 3, 2
    // gives 3.0 and "mastered", while 4, 3, 3, 1 gives 2.75 and "learning".
    const double mean = (scores[0] + scores[1] + scores[2] + scores[3]) / 4.0;
    const QString now = db.clock().nowStamp();
    // No nextReviewAt is given here: quiz answers change scores and status, while the review time
    // is set by card feedback.
    db.updateProgress(progress.copyWith({.status = mean >= 3.0 ? QStringLiteral("mastered") : QStringLiteral("learning"),
                                         .recognitionScore = scores[0],
                                         .meaningScore = scores[2],
                                         .listeningScore = scores[1],
                                         .spellingScore = scores[3],
                                         .reviewCount = progress.reviewCount + 1,
                                         .correctCount = progress.correctCount + (isCorrect ? 1 : 0),
                                         .wrongCount = progress.wrongCount + (isCorrect ? 0 : 1),
                                         .lastStudiedAt = now}));
    if (!isCorrect) {
        Mistake wrong = quizOrCardMistake(packId, itemType, itemId, dimension, correctAnswer, now);
        wrong.userAnswer = userAnswer;
        db.addMistake(wrong);
    }
}

// Stores the session with its rewards, then marks the day, announces it, refreshes the pack counts
// and reloads the state, in that order. The returned future finishes with the reload.
QFuture<void> StudyEngine::completeTodaySession(int correctCount, int wrongCount, int durationSeconds)
{
    const QString packId = m_state.packId;
    // Taken once, before the job is queued, so the session's end, the star's date and the day mark
    // agree even if the job runs after midnight.
    const auto now = clock().now();
    const QString day = TimeStamp::datePart(TimeStamp::format(now));
    // Each unwrap() turns a future that holds another future into one that waits for the inner
    // one. Without the first, the reload would start before the pack refresh had finished.
    return m_executor
        .run([=](DatabaseHelper &db) {
            // The job's result is the transaction's own, so starEarned reaches the continuation
            // only after the transaction has returned.
            return db.transaction([&] {
                const QString end = TimeStamp::format(now);
                db.addStudySession({.packId = packId,
                                    .startedAt = TimeStamp::format(now - std::chrono::seconds(durationSeconds)),
                                    .endedAt = end,
                                    .durationSeconds = durationSeconds,
                                    .studiedWordsCount = correctCount + wrongCount,
                                    .correctCount = correctCount,
                                    .wrongCount = wrongCount});
                // The star rewards finishing the day, not each session of it (in any pack).
                const QList<Reward> before = db.getRewards();
                // Name and date must both match. After a second session on the same day the star
                // is found, none is added, and dayCompleted is emitted with false.
                const bool starToday = std::any_of(before.begin(), before.end(), [&](const Reward &r) {
                    return r.rewardName == kStar && TimeStamp::datePart(r.unlockedAt) == day;
                });
                if (!starToday)
                    db.addReward({.rewardType = QStringLiteral("star"), .rewardName = kStar, .rewardValue = 1,
                                  .unlockedAt = end});
                // Looks for a streak of exactly 3, and the name check keeps a later streak of 3
                // from adding a second badge. The list read before the star was added suffices, as
                // the star has another name.
                if (db.getGlobalConsecutiveDays() == 3 && !hasReward(before, kStreakBadge))
                    db.addReward({.rewardType = QStringLiteral("badge"), .rewardName = kStreakBadge,
                                  .rewardValue = 3, .unlockedAt = end});
                // The count covers this pack alone, while the rewards are read without a pack, so
                // a badge earned in one pack is not granted again in another.
                grantMasteryBadges(db, db.getStudyStatistics(packId).mastered);
                return !starToday;
            });
        })
        .then(this,
              [this, packId, day](bool starEarned) {
                  // Marked only once the day is stored. Should the mark be lost, the
                  // stored session still counts: the reload reads both.
                  m_preferences.setString(kDayMarkPrefix + packId, day);
                  // Emitted before the reload, so a listener reading state() at this point still
                  // sees the day as it was loaded before the session.
                  emit dayCompleted(starEarned);
                  // New pack counts, then the day read again.
                  return m_packs ? m_packs->refreshPacks() : QtFuture::makeReadyFuture();
              })
        .unwrap()
        .then(this, [this] { return refreshAllData(); })
        .unwrap();
}

// Trusts the count it is given and does not look it up. Calling it again with the same count adds
// nothing, because badges already held are skipped.
QFuture<void> StudyEngine::checkRewards(int masteredCount)
{
    return m_executor.run(
        [masteredCount](DatabaseHelper &db) { db.transaction([&] { grantMasteryBadges(db, masteredCount); }); });
}

// Progress is created when the item has none, so an item can be marked before it was ever studied.
QFuture<void> StudyEngine::toggleFavorite(const QString &itemId, ItemType itemType)
{
    const QString packId = m_state.packId;
    return m_executor
        .run([=](DatabaseHelper &db) {
            db.transaction([&] {
                const ItemProgress progress = db.getOrCreateProgress(packId, storageName(itemType), itemId);
                // Anything other than 1 counts as not marked and becomes 1. The other progress
                // fields are not named and so keep their values.
                db.updateProgress(progress.copyWith({.isFavorite = progress.isFavorite == 1 ? 0 : 1}));
            });
        })
        .then(this, [this] { return refreshAllData(); })
        .unwrap();
}

// Settles a mistake without an answer, so scores and counters stay as they are. Pack, item, mode
// and item type together pick the mistake, and the reload brings activeMistakeCount up to date.
QFuture<void> StudyEngine::resolveMistake(const QString &itemId, QuizMode mistakeType, ItemType itemType)
{
    const QString packId = m_state.packId;
    return m_executor
        .run([=](DatabaseHelper &db) {
            db.resolveMistake(packId, itemId, storageName(mistakeType), storageName(itemType));
        })
        .then(this, [this] { return refreshAllData(); })
        .unwrap();
}
