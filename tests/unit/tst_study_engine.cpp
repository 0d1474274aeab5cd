/*
 * Drives StudyEngine against a real database in a temporary folder and checks what it writes,
 * which state it publishes and which rewards it grants. A test builds a Day, seeds rows through
 * it, creates an engine whose first load has finished, calls the engine and waits for the returned
 * future, then reads the database directly or looks at the engine's state. Time stands still
 * unless a test moves `now`, so due dates, streaks and midnight can be compared exactly. An engine
 * keeps using the Day's executor and preferences, so the Day has to be declared first and outlive
 * it.
 */
#include "core/database/database_error.h"
#include "core/database/database_executor.h"
#include "core/notification_service/notification_service.h"
#include "fakes/fake_platform.h"
#include "state/app_context.h"
#include "unit/store_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono;

namespace {

// The pack id is also the tail of the preference key `today_completed_date_ogden_850`, which
// several tests spell out in full. Changing the pack means changing those strings as well.
const QString kOgden = QStringLiteral("ogden_850");

// A real database with the shipped packs, a clock the test moves, fake platform.
struct Day
{
    // Members are built in this order and destroyed in reverse. The folder has to exist before the
    // database file is opened in it, and must be removed only after the executor and the database
    // are gone.
    QTemporaryDir dir;
    // QDateTime takes this as local time, and the tests compare with local texts such as
    // `2026-12-15T10:00:00.000`. Starting at 10:00 leaves 14 hours until midnight, which the
    // day-change tests count on.
    TimeStamp::TimePoint now = TimeStamp::TimePoint(milliseconds(
        QDateTime(QDate(2026, 12, 15), QTime(10, 0)).toMSecsSinceEpoch()));
    // The lambda reads `now` at each call, so assigning `day.now` takes effect at once for the
    // database that holds this clock. It captures `this`, so a Day has to stay where it was built.
    Clock clock{[this] { return now; }};
    DatabaseHelper db{dir.filePath("lumora.db"), clock};
    DatabaseExecutor executor{db};
    MemoryPreferenceStore preferences;

    Day() { db.loadBuiltinLearningPacks(); }

    // Waits for the first load, so a test may read `state()` right away. The first nullptr stands
    // where other tests pass a SettingsManager; without one the day offers five new words.
    std::unique_ptr<StudyEngine> engine()
    {
        auto study = std::make_unique<StudyEngine>(kOgden, executor, preferences, nullptr, nullptr);
        awaitFuture(study->initialLoad());
        return study;
    }
    // The item type is fixed to "word". Tests about phrases and sentences have to query the tables
    // themselves.
    ItemProgress progress(const QString &word) { return db.getOrCreateProgress(kOgden, "word", word); }
    // Starts from the stored progress and replaces the fields named in `changes`, so a test states
    // just the values it cares about.
    void setProgress(const QString &word, const ItemProgress::Changes &changes)
    {
        db.updateProgress(progress(word).copyWith(changes));
    }
    // Counts from the current `now`, so the result shifts once a test has moved the clock. With
    // the clock at 10:00, `in(seconds(1800))` gives 10:30 and `in(-hours(1))` gives 09:00 on the
    // same day.
    QString in(seconds offset) const { return TimeStamp::format(now + offset); }
    // Steps back in blocks of 24 hours: 1 gives 14 December at 10:00. The streak needs just a
    // session on that day, so start and end may be the same moment.
    void addSessionDaysAgo(int days)
    {
        db.addStudySession({.packId = kOgden, .startedAt = TimeStamp::format(now - hours(24 * days)),
                            .endedAt = TimeStamp::format(now - hours(24 * days)), .durationSeconds = 60});
    }
    // Returns a count and not a yes or no, so that a reward granted twice shows up as 2.
    int rewardsNamed(const QString &name)
    {
        const auto rewards = db.getRewards();
        return int(std::count_if(rewards.begin(), rewards.end(), [&](const Reward &r) { return r.rewardName == name; }));
    }
};

// The writes of one answer or one day, for a table of cases.
enum AnswerWrite { CardAnswer, QuizAnswer, QuizLogRight, QuizLogWrong, DayCompletion };

} // namespace

// Qt Test runs the private slots as separate tests, and a slot with a `_data` partner once for
// each row of that table. No fixture is shared: each run builds its own Day with a fresh database.
class TestStudyEngine : public QObject
{
    Q_OBJECT

private slots:
    // Know adds 1 to the score, Blurry takes 1 and DontKnow takes 2, held within 0 to 7. The
    // interval in seconds follows the new score, not the old one: 0 gives 300, 1 gives 1800, 2
    // gives 43200, 3 gives 86400 and 4 gives 172800.
    void cardFeedbackMovesScoreStatusAndInterval_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<CardVerdict>("feedback");
        QTest::addColumn<int>("newScore");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("wrong");
        QTest::newRow("know 0") << 0 << CardVerdict::Know << 1 << "learning" << 1800 << 1 << 0;
        QTest::newRow("know 1") << 1 << CardVerdict::Know << 2 << "familiar" << 43200 << 1 << 0;
        QTest::newRow("know 2") << 2 << CardVerdict::Know << 3 << "familiar" << 86400 << 1 << 0;
        QTest::newRow("know 3") << 3 << CardVerdict::Know << 4 << "mastered" << 172800 << 1 << 0;
        // The upper bound: 7 + 1 is held at 7, and the interval for 7 is 1296000 seconds, or 15
        // days. The answer still counts as correct.
        QTest::newRow("know 7 stays 7") << 7 << CardVerdict::Know << 7 << "mastered" << 1296000 << 1 << 0;
        // The new score is 3, as in "know 2", and so is the interval of 86400. The status differs:
        // Know at 3 gives "familiar", while Blurry puts the item back to "learning". Blurry moves
        // neither the correct nor the wrong count.
        QTest::newRow("blurry 4") << 4 << CardVerdict::Blurry << 3 << "learning" << 86400 << 0 << 0;
        QTest::newRow("blurry 0 stays 0") << 0 << CardVerdict::Blurry << 0 << "learning" << 300 << 0 << 0;
        QTest::newRow("dont know 5") << 5 << CardVerdict::DontKnow << 3 << "learning" << 86400 << 0 << 1;
        // 1 - 2 would be -1, so this row checks that the score stops at 0.
        QTest::newRow("dont know 1") << 1 << CardVerdict::DontKnow << 0 << "learning" << 300 << 0 << 1;
    }
    void cardFeedbackMovesScoreStatusAndInterval()
    {
        QFETCH(int, score);
        QFETCH(CardVerdict, feedback);
        QFETCH(int, interval);
        Day day;
        // The two reviews and the favourite mark are there to be carried through: the answer must
        // raise the review count to 3 and leave the mark alone.
        day.setProgress("apple", {.recognitionScore = score, .reviewCount = 2, .isFavorite = 1});
        auto study = day.engine();
        QVERIFY(awaitFuture(study->submitFeedback(feedback, "apple", ItemType::Word, "apple")));

        const ItemProgress after = day.progress("apple");
        QTEST(after.recognitionScore, "newScore");
        QTEST(after.status, "status");
        QTEST(after.correctCount, "correct");
        QTEST(after.wrongCount, "wrong");
        QCOMPARE(after.reviewCount, 3);
        QCOMPARE(after.lastStudiedAt, day.in(seconds(0)));
        // Exact equality works because the clock has not moved since the answer. For "know 0" the
        // expected text is 10:00 plus 1800 seconds, so 10:30.
        QCOMPARE(after.nextReviewAt, day.in(seconds(interval)));
        QCOMPARE(after.isFavorite, 1);

        const auto mistakes = day.db.getActiveMistakes(kOgden);
        // Only DontKnow opens a mistake. Blurry lowers the score but leaves the mistake list
        // empty.
        QCOMPARE(mistakes.size(), feedback == CardVerdict::DontKnow ? 1 : 0);
        if (!mistakes.isEmpty()) {
            QCOMPARE(mistakes.first().mistakeType, "card");
            // A card has no typed answer, so a fixed text is stored in its place.
            QCOMPARE(mistakes.first().userAnswer, "Unrecognized");
            QCOMPARE(mistakes.first().correctAnswer, "apple");
        }
    }

    // A repeated mistake on the same item and of the same type raises the count on the existing
    // row instead of adding a second one, while the wrong count on the progress row goes up with
    // each answer.
    void secondDontKnowCountsTheSameMistake()
    {
        Day day;
        auto study = day.engine();
        QVERIFY(awaitFuture(study->submitFeedback(CardVerdict::DontKnow, "go", ItemType::Word, "go")));
        QVERIFY(awaitFuture(study->submitFeedback(CardVerdict::DontKnow, "go", ItemType::Word, "go")));
        const auto mistakes = day.db.getActiveMistakes(kOgden);
        QCOMPARE(mistakes.size(), 1);
        QCOMPARE(mistakes.first().mistakeCount, 2);
        QCOMPARE(day.progress("go").wrongCount, 2);
    }

    // A quiz answer moves one of four scores by 1, within 0 to 5, and the status is then worked
    // out from the mean of all four. The first row ends at (7 + 2 + 3 + 1) / 4 = 3.25, which
    // counts as "mastered" even though spelling is only 1.
    void quizAnswers_data()
    {
        QTest::addColumn<QuizMode>("dimension");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<QList<int>>("before"); // recognition, listening, meaning, spelling
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QString>("status");
        QTest::newRow("meaning right, mean 3.25") << QuizMode::Meaning << "meaning" << true << QList<int>{7, 2, 2, 1} << QList<int>{7, 2, 3, 1}
                                                  << "mastered";
        QTest::newRow("wrong on zeros") << QuizMode::Spelling << "spelling" << false << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0, 0}
                                        << "learning";
        // Card feedback can raise recognition to 7, but a quiz answer caps it at 5. A right answer
        // therefore lowers the stored 7 here, while the first row keeps its 7 because meaning was
        // asked.
        QTest::newRow("recognition clamps to 5") << QuizMode::Recognition << "recognition" << true << QList<int>{7, 5, 5, 5}
                                                 << QList<int>{5, 5, 5, 5} << "mastered";
        // The scores end at (3 + 2 + 3 + 3) / 4 = 2.75, too low for "mastered".
        QTest::newRow("mastered drops to learning") << QuizMode::Listening << "listening" << false << QList<int>{3, 3, 3, 3}
                                                    << QList<int>{3, 2, 3, 3} << "learning";
        // Practice without a score of its own still counts: the wrong count goes up and a mistake
        // of type "ai_practice" is stored.
        QTest::newRow("AI practice moves no score") << QuizMode::AiPractice << "ai_practice" << false
            << QList<int>{4, 4, 4, 4} << QList<int>{4, 4, 4, 4} << "mastered";
    }
    void quizAnswers()
    {
        QFETCH(QuizMode, dimension);
        QFETCH(bool, correct);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        Day day;
        // Designated initializers must follow the order in which the fields are declared, so
        // meaning comes before listening here although the lists hold listening at index 1 and
        // meaning at index 2.
        day.setProgress("cat", {.status = "familiar", .recognitionScore = before[0], .meaningScore = before[2],
                                .listeningScore = before[1], .spellingScore = before[3],
                                .nextReviewAt = "2027-01-01T00:00:00.000"});
        auto study = day.engine();
        QVERIFY(awaitFuture(study->updateDimensionScore(dimension, correct, "cat", "cat")));
        const ItemProgress p = day.progress("cat");
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into several macro arguments.
        QCOMPARE((QList<int>{p.recognitionScore, p.listeningScore, p.meaningScore, p.spellingScore}), after);
        QTEST(p.status, "status");
        // Only card feedback plans the next review. A quiz answer must leave the seeded date as it
        // was.
        QCOMPARE(p.nextReviewAt, "2027-01-01T00:00:00.000");
        QCOMPARE(p.correctCount, correct ? 1 : 0);
        QCOMPARE(p.wrongCount, correct ? 0 : 1);
        const auto mistakes = day.db.getActiveMistakes(kOgden);
        QCOMPARE(mistakes.size(), correct ? 0 : 1);
        // The list is empty after a right answer, so `first()` may be called only for a wrong one.
        if (!correct)
            QTEST(mistakes.first().mistakeType, "stored");
    }

    // Follows one engine through a day, past midnight and into the next day, so later checks
    // depend on the earlier steps. Sessions on the two previous days let today's completion reach
    // the three-day badge.
    void aDayOfStudyEndToEnd()
    {
        Day day;
        day.addSessionDaysAgo(1);
        day.addSessionDaysAgo(2);
        auto study = day.engine();
        const StudyState &start = study->state();
        QVERIFY(start.isInitialized && !start.isLoading);
        QCOMPARE(start.todayNewWords.size(), 5);
        QCOMPARE(start.todayReviewWords.size(), 0);
        // The 13th and 14th make 2. A day not yet finished neither adds to the streak nor breaks
        // it.
        QCOMPARE(start.consecutiveDays, 2);
        QVERIFY(!start.isTodayCompleted);

        // A copy, so that the cards of the morning can still be named after the engine has
        // reloaded and put other words in the list.
        const QList<Word> cards = start.todayNewWords;
        QVERIFY(awaitFuture(study->submitFeedback(CardVerdict::Know, cards[0].rawId, ItemType::Word, cards[0].word)));
        QVERIFY(awaitFuture(study->submitFeedback(CardVerdict::DontKnow, cards[1].rawId, ItemType::Word, cards[1].word)));
        QVERIFY(awaitFuture(study->submitFeedback(CardVerdict::Blurry, cards[2].rawId, ItemType::Word, cards[2].word)));
        // This second answer on `cards[0]` adds a mistake but no further studied item. That is why
        // the end state shows 2 mistakes (`cards[1]` and this one) and still 3 studied.
        QVERIFY(awaitFuture(study->updateDimensionScore(QuizMode::Spelling, false, cards[0].rawId, cards[0].word)));
        day.now += minutes(12);
        // The counts 1 and 2 add up to the 3 in `studied_words_count`. The 720 seconds match the
        // 12 minutes the clock was moved, so the session runs from 10:00 to 10:12.
        QVERIFY(awaitFuture(study->completeTodaySession(1, 2, 720)));

        const StudyState &end = study->state();
        QVERIFY(end.isTodayCompleted);
        QCOMPARE(end.consecutiveDays, 3);
        QCOMPARE(end.stats.studied, 3);
        QCOMPARE(end.activeMistakeCount, 2);
        QCOMPARE(day.rewardsNamed("每日打卡星"), 1);
        QCOMPARE(day.rewardsNamed("专注徽章"), 1); // the third day in a row
        QCOMPARE(day.preferences.values.value("today_completed_date_ogden_850").toString(), "2026-12-15");
        // Two sessions were seeded before, so the highest id picks the one just stored.
        const auto session = day.db.database().select("SELECT * FROM study_sessions ORDER BY id DESC LIMIT 1").first();
        QCOMPARE(session.value("started_at").toString(), "2026-12-15T10:00:00.000");
        QCOMPARE(session.value("ended_at").toString(), "2026-12-15T10:12:00.000");
        QCOMPARE(session.value("studied_words_count").toInt(), 3);
        QCOMPARE(session.value("session_type").toString(), "daily");
        // The three cards studied today are due again; new cards move on.
        QCOMPARE(end.todayReviewWords.size(), 3);
        QVERIFY(end.todayNewWords.first().rawId != cards[0].rawId);

        // Midnight rolls the day mark over without any write.
        day.now += hours(14);
        // 10:12 plus 14 hours is 00:12 on the 16th. The stored mark still says the 15th, so after
        // a reload today counts as not completed.
        QVERIFY(awaitFuture(study->refreshAllData()));
        QVERIFY(!study->state().isTodayCompleted);

        // A fourth day: the streak badge is not granted again.
        QVERIFY(awaitFuture(study->completeTodaySession(0, 0, 10)));
        // The streak is now 4. The badge count stays at 1, while the daily star is earned again
        // for the new date.
        QCOMPARE(day.rewardsNamed("专注徽章"), 1);
        QCOMPARE(day.rewardsNamed("每日打卡星"), 2);
    }

    // Each row breaks a write that comes after another write of the same operation. If the
    // operation were not one transaction, the earlier write would stay behind and the tables would
    // differ.
    void writesAreWholeOrNothing_data()
    {
        QTest::addColumn<QString>("failingWrite"); // the trigger event that fails half-way
        QTest::addColumn<int>("write");
        QTest::newRow("card: progress after its mistake") << "BEFORE UPDATE ON item_progress" << int(CardAnswer);
        QTest::newRow("quiz: mistake after the progress") << "BEFORE INSERT ON mistake_items" << int(QuizAnswer);
        QTest::newRow("quiz log: resolving after the score") << "BEFORE UPDATE ON mistake_items" << int(QuizLogRight);
        QTest::newRow("quiz log: the answer after the score") << "BEFORE UPDATE ON mistake_items" << int(QuizLogWrong);
        QTest::newRow("day: star after the session") << "BEFORE INSERT ON rewards" << int(DayCompletion);
    }
    // Snapshots the learner's tables, makes one kind of write fail, runs the operation and expects
    // an exception, unchanged tables and no completed day.
    void writesAreWholeOrNothing()
    {
        QFETCH(QString, failingWrite);
        QFETCH(int, write);
        Day day;
        // The progress row and the active "meaning" mistake have to exist beforehand: an UPDATE
        // trigger fires only for rows that are there to be updated.
        day.setProgress("go", {.status = "learning", .meaningScore = 2, .reviewCount = 1});
        day.db.addMistake({.packId = kOgden, .itemType = "word", .itemId = "go", .mistakeType = "meaning",
                           .userAnswer = "x", .correctAnswer = "go", .lastMistakeAt = day.in(-hours(1))});
        auto study = day.engine();
        // Taken after the engine's first load, so that anything written during loading is part of
        // the comparison.
        const QStringList before = learnerTables(day.db);
        // Created only now, since it would also break the setup above. ABORT undoes just the
        // failing statement and keeps earlier ones of the same transaction, so the tables match
        // again only if the whole transaction is rolled back.
        day.db.database().exec("CREATE TRIGGER injected " + failingWrite +
                               " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");

        QFuture<void> written;
        switch (write) {
        case CardAnswer: written = study->submitFeedback(CardVerdict::DontKnow, "go", ItemType::Word, "go"); break;
        // Asks for spelling, while the seeded mistake is of type "meaning". The mistake is
        // therefore inserted as a new row, which is what this row's trigger waits for.
        case QuizAnswer: written = study->updateDimensionScore(QuizMode::Spelling, false, "go", "go"); break;
        case QuizLogRight: written = study->recordQuizAnswer(QuizMode::Meaning, true, "go", "go", "go"); break;
        case QuizLogWrong: written = study->recordQuizAnswer(QuizMode::Meaning, false, "go", "go", "went"); break;
        case DayCompletion: written = study->completeTodaySession(3, 1, 300); break;
        }
        // The failure travels inside the future and is thrown again while waiting for it.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitFuture(written));
        QCOMPARE(learnerTables(day.db), before);
        // Preferences lie outside the database transaction, so no rollback would remove this mark.
        // It must not be written when the day could not be stored.
        QVERIFY(!day.preferences.values.contains("today_completed_date_ogden_850"));
        QVERIFY(awaitFuture(study->refreshAllData()));
        QVERIFY(!study->state().isTodayCompleted);
    }

    // `recordQuizAnswer` moves the score and updates the mistake as one answer. A wrong one must
    // count once on each side, and a right one resolves the mistake.
    void quizLogIsOneAnswer()
    {
        Day day;
        auto study = day.engine();
        QVERIFY(awaitFuture(study->recordQuizAnswer(QuizMode::Listening, false, "go", "go", "goo")));
        auto mistakes = day.db.getActiveMistakes(kOgden);
        QCOMPARE(mistakes.size(), 1);
        QCOMPARE(mistakes.first().userAnswer, "goo"); // the learner's answer, counted once
        QCOMPARE(mistakes.first().mistakeCount, 1);
        QCOMPARE(day.progress("go").listeningScore, 0);
        QCOMPARE(day.progress("go").wrongCount, 1);

        // A repeat raises the count by one and keeps the latest answer.
        QVERIFY(awaitFuture(study->recordQuizAnswer(QuizMode::Listening, false, "go", "go", "og")));
        mistakes = day.db.getActiveMistakes(kOgden);
        QCOMPARE(mistakes.first().mistakeCount, 2);
        QCOMPARE(mistakes.first().userAnswer, "og");

        QVERIFY(awaitFuture(study->recordQuizAnswer(QuizMode::Listening, true, "go", "go", "go")));
        QVERIFY(day.db.getActiveMistakes(kOgden).isEmpty());
        QCOMPARE(day.progress("go").listeningScore, 1);
        // Two wrong answers and one right one make three reviews. The score stayed at 0 through
        // the wrong ones and rose to 1 with the right one.
        QCOMPARE(day.progress("go").reviewCount, 3);
    }

    // A phrase or sentence answered in the quiz writes its progress and its
    // mistake for its own type, and a right answer resolves that mistake.
    void quizAnswerKeepsTheItemsType_data()
    {
        QTest::addColumn<ItemType>("type");
        QTest::newRow("phrase") << ItemType::Phrase;
        QTest::newRow("sentence") << ItemType::Sentence;
        QTest::newRow("word") << ItemType::Word;
    }
    void quizAnswerKeepsTheItemsType()
    {
        QFETCH(ItemType, type);
        Day day;
        auto study = day.engine();
        // Card feedback files its mistake under "card", and so does the quiz in Card mode. The two
        // answers therefore meet in one row with a count of 2.
        QVERIFY(awaitFuture(study->submitFeedback(CardVerdict::DontKnow, "x1", type, "look after")));
        QVERIFY(awaitFuture(study->recordQuizAnswer(QuizMode::Card, false, "x1", "look after", "look at", type)));
        // Reads whole tables without filtering by type, so a stray row filed under "word" for a
        // phrase would appear in the list and fail the comparison.
        const auto types = [&](const QString &table) {
            QStringList found;
            for (const RowMap &row : day.db.database().select("SELECT item_type, item_id FROM " + table))
                found.append(row.value("item_type").toString() + "/" + row.value("item_id").toString());
            return found;
        };
        const QString expected = storageName(type) + "/x1";
        QCOMPARE(types("item_progress"), QStringList{expected});
        QCOMPARE(types("mistake_items"), QStringList{expected});
        QCOMPARE(day.db.getActiveMistakes(kOgden).first().mistakeCount, 2); // the card's and the quiz's

        QVERIFY(awaitFuture(study->recordQuizAnswer(QuizMode::Card, true, "x1", "look after", "look after", type)));
        QVERIFY(day.db.getActiveMistakes(kOgden).isEmpty());
        // The right answer has to update the same progress row and not add another one.
        QCOMPARE(types("item_progress"), QStringList{expected});
    }

    // The star rewards finishing the day: the first completion of a calendar
    // day earns it (whatever the pack), later ones store their session only.
    void oneStarADay_data()
    {
        QTest::addColumn<QList<int>>("hoursAfter"); // when each completion happens, from 10:00 on the first day
        QTest::addColumn<QList<bool>>("earned");
        QTest::addColumn<int>("stars");
        QTest::newRow("once") << QList<int>{0} << QList<bool>{true} << 1;
        QTest::newRow("three on one day") << QList<int>{0, 1, 2} << QList<bool>{true, false, false} << 1;
        // From 10:00 the offsets give 10:00, 13:00, 00:00 and 01:00. The third falls exactly on
        // midnight and already belongs to the next day, so it earns the second star.
        QTest::newRow("next day earns again") << QList<int>{0, 3, 14, 15} << QList<bool>{true, false, true, false}
                                              << 2;
    }
    void oneStarADay()
    {
        QFETCH(QList<int>, hoursAfter);
        QFETCH(QList<bool>, earned);
        Day day;
        const auto start = day.now;
        auto study = day.engine();
        // Created before the first completion so that no signal is missed. The signal's first
        // argument says whether that completion earned the star.
        QSignalSpy completed(study.get(), &StudyEngine::dayCompleted);
        for (int offset : hoursAfter) {
            // Offsets count from the start and are not added up: 0, 3, 14 means 14 hours after
            // 10:00, not 17.
            day.now = start + hours(offset);
            QVERIFY(awaitFuture(study->completeTodaySession(2, 1, 60)));
        }
        QList<bool> said;
        for (const auto &signal : completed)
            said.append(signal.at(0).toBool());
        QCOMPARE(said, earned);
        QTEST(day.rewardsNamed("每日打卡星"), "stars");
        QCOMPARE(day.db.database().select("SELECT COUNT(*) AS n FROM study_sessions").first().value("n").toInt(),
                 hoursAfter.size());
    }

    // The stored session alone is enough to show the day as completed, so losing the preference
    // does no harm. It counts for its own date only: 24 hours later the day is open again.
    void storedDayCountsWithoutItsMark()
    {
        Day day;
        auto study = day.engine();
        QVERIFY(awaitFuture(study->completeTodaySession(1, 0, 60)));
        // A kill after the day was stored and before the preference was written.
        day.preferences.values.remove("today_completed_date_ogden_850");
        QVERIFY(awaitFuture(study->refreshAllData()));
        QVERIFY(study->state().isTodayCompleted);
        day.now += hours(24);
        QVERIFY(awaitFuture(study->refreshAllData()));
        QVERIFY(!study->state().isTodayCompleted);
    }

    // Three earlier days plus today make a streak of 4. The badge belongs to the moment the streak
    // equals 3 and is not made up for afterwards.
    void streakBadgeOnlyAtExactlyThree()
    {
        Day day;
        for (int daysAgo : {1, 2, 3})
            day.addSessionDaysAgo(daysAgo);
        auto study = day.engine();
        QVERIFY(awaitFuture(study->completeTodaySession(1, 0, 60)));
        QCOMPARE(day.rewardsNamed("专注徽章"), 0); // streak 4, badge missing, still not granted
    }

    // Mastering 60 words earns the first vocabulary badge but not the second, and completing the
    // day again must not grant it twice.
    void masteryBadgesOnce()
    {
        Day day;
        const auto words = day.db.getWordsByPack(kOgden);
        // Needs a pack of at least 60 words, as the list is indexed directly.
        for (int i = 0; i < 60; ++i)
            day.setProgress(words[i].rawId, {.status = "mastered", .recognitionScore = 5});
        auto study = day.engine();
        QVERIFY(awaitFuture(study->completeTodaySession(1, 0, 60)));
        QVERIFY(awaitFuture(study->completeTodaySession(1, 0, 60)));
        QCOMPARE(day.rewardsNamed("小小词汇家"), 1);
        QCOMPARE(day.rewardsNamed("英语探索者"), 0);

        // Passes the mastered count by hand, which saves marking 300 words. The badge already held
        // must stay at one while the two missing ones are added.
        QVERIFY(awaitFuture(study->checkRewards(300))); // all three thresholds in one call
        QCOMPARE(day.rewardsNamed("小小词汇家"), 1);
        QCOMPARE(day.rewardsNamed("英语探索者"), 1);
        QCOMPARE(day.rewardsNamed("基础词汇达人"), 1);
    }

    void favouriteAndResolveReload()
    {
        Day day;
        auto study = day.engine();
        QVERIFY(awaitFuture(study->toggleFavorite("bird", ItemType::Word)));
        QCOMPARE(day.progress("bird").isFavorite, 1);
        // Marking a word as favourite is not studying it, so the status stays "new".
        QCOMPARE(day.progress("bird").status, "new");
        QCOMPARE(study->state().stats.favorites, 1);
        QVERIFY(awaitFuture(study->toggleFavorite("bird", ItemType::Word)));
        QCOMPARE(study->state().stats.favorites, 0);

        QVERIFY(awaitFuture(study->updateDimensionScore(QuizMode::Meaning, false, "bird", "bird")));
        // The count is read after an explicit refresh here, whereas `toggleFavorite` and
        // `resolveMistake` are checked as soon as their futures finish: both must bring the state
        // up to date themselves.
        QVERIFY(awaitFuture(study->refreshAllData()));
        QCOMPARE(study->state().activeMistakeCount, 1);
        QVERIFY(awaitFuture(study->resolveMistake("bird", QuizMode::Meaning)));
        QCOMPARE(study->state().activeMistakeCount, 0);
    }

    void limitsComeFromTheSettings()
    {
        Day day;
        MemorySecretStore secrets;
        NotificationService reminders(std::make_unique<RecordingScheduler>());
        // The limits have to be in place before the SettingsManager is built, because it loads
        // them from the preferences, and the test then waits for that load.
        day.preferences.values.insert("setting_new_limit", 0);
        day.preferences.values.insert("setting_review_limit", 0);
        SettingsManager settings(day.preferences, secrets, reminders);
        QVERIFY(QTest::qWaitFor([&] { return settings.isLoaded(); }));
        // Gives the day one word that could be reviewed. Without it the review list would be empty
        // whatever the limit says.
        day.setProgress("apple", {.status = "learning"});
        StudyEngine study(kOgden, day.executor, day.preferences, &settings, nullptr);
        QVERIFY(awaitFuture(study.initialLoad()));
        QCOMPARE(study.state().todayNewWords.size(), 0);
        QCOMPARE(study.state().todayReviewWords.size(), 0);

        settings.updateDailyLimits(2, 1);
        // New limits reach the day with the next reload. Two new words and one review are then
        // offered, the review being "apple".
        QVERIFY(awaitFuture(study.refreshAllData()));
        QCOMPARE(study.state().todayNewWords.size(), 2);
        QCOMPARE(study.state().todayReviewWords.size(), 1);
        // Lets the reminder scheduling finish before the local objects it works with are
        // destroyed.
        settings.lastScheduleRun().waitForFinished();
    }

    // Stored limits may be any text. The largest 64-bit integer must be cut to `kMaxDailyLimit`,
    // and -1 must mean no reviews; SQLite reads a negative LIMIT as no limit at all.
    void hugeStoredLimitsStillMakeADay()
    {
        Day day;
        MemorySecretStore secrets;
        NotificationService reminders(std::make_unique<RecordingScheduler>());
        day.preferences.values.insert("setting_new_limit", "9223372036854775807");
        day.preferences.values.insert("setting_review_limit", "-1");
        // Five words ready for review make the later 0 meaningful: the limit keeps them out, not a
        // lack of candidates.
        for (const Word &word : day.db.getWordsByPack(kOgden).mid(0, 5))
            day.setProgress(word.rawId, {.status = "learning"});
        SettingsManager settings(day.preferences, secrets, reminders);
        QVERIFY(QTest::qWaitFor([&] { return settings.isLoaded(); }));
        StudyEngine study(kOgden, day.executor, day.preferences, &settings, nullptr);
        QVERIFY(awaitFuture(study.initialLoad()));
        QCOMPARE(study.state().todayNewWords.size(), SettingsManager::kMaxDailyLimit); // not the whole pack
        QCOMPARE(study.state().todayReviewWords.size(), 0);
        settings.lastScheduleRun().waitForFinished();
    }

    // After `retire()` an answer must still reach the database, so nothing the learner did is
    // lost, but `stateChanged` stays silent.
    void retiredEngineWritesButPublishesNothing()
    {
        Day day;
        auto study = day.engine();
        // Attached after the first load has finished, so signals from that load are not counted.
        QSignalSpy published(study.get(), &StudyEngine::stateChanged);
        study->retire();
        QVERIFY(awaitFuture(study->submitFeedback(CardVerdict::Know, "apple", ItemType::Word, "apple")));
        QVERIFY(awaitFuture(study->refreshAllData()));
        QCOMPARE(published.size(), 0);
        QCOMPARE(day.progress("apple").recognitionScore, 1);
    }

    void failedFirstLoadStaysLoading()
    {
        Day day;
        // Takes away a table the load needs, so that the load fails in a controlled way.
        day.db.database().exec("DROP TABLE rewards");
        // Has to be announced before the engine starts. Qt Test also fails the test if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot load the day"));
        StudyEngine study(kOgden, day.executor, day.preferences, nullptr, nullptr);
        // Polls for the end instead of waiting on the result, so that a stored exception is not
        // thrown into the test.
        QVERIFY(QTest::qWaitFor([&] { return study.initialLoad().isFinished(); }));
        QVERIFY(study.state().isLoading);
        QVERIFY(!study.state().isInitialized);
    }
};

// Starts a QCoreApplication without a GUI, which provides the event loop the futures and
// `qWaitFor` rely on. The moc file is included below because the Q_OBJECT class lives in this
// source file.
QTEST_GUILESS_MAIN(TestStudyEngine)
#include "tst_study_engine.moc"
