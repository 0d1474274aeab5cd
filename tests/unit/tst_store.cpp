/*
 * Checks the study database end to end: asset files are written, imported as learning packs, and
 * then read back through DatabaseHelper as queues, statistics, mistakes, rewards and streaks.
 * Every test builds its own StoreFixture, which supplies the database, the asset folder and a
 * fixed clock, so tests share no rows and can run in any order. Assets must be written before
 * loadBuiltinLearningPacks, since that call is what turns them into rows. Results that depend on
 * the date are measured against the fixture's clock, 2026-12-15T10:00 unless a test passes
 * another.
 */
#include "unit/store_fixture.h"

#include <QTest>

// Lets WordUnit travel through addColumn and QFETCH. The macro has to stand at global scope and
// before the first such use.
Q_DECLARE_METATYPE(WordUnit)

namespace {

// Category and unit number are independent inputs: mastery is grouped by the first, unit lists by
// the second. All words share one meaning, so tests tell words apart by id or text.
QJsonObject word(const QString &id, const QString &text, const QString &category = "u1", int unit = 1)
{
    return {{"id", id}, {"word", text}, {"meaning_zh", "意思"}, {"phonetic", "p"}, {"example_en", "e"},
            {"example_zh", "例"}, {"category_code", category}, {"unit_no", unit}, {"unit_title", "Unit " + QString::number(unit)},
            {"unit_order", unit}};
}

// A phrase can name its words by text, by id or both, and the two lists are kept apart so that
// each way of matching can be tested alone. The meaning contains the phrase itself, so a lookup
// that returns the wrong phrase is noticed.
QJsonObject phrase(const QString &id, const QString &text, const QJsonArray &relatedWords,
                   const QJsonArray &relatedIds = {})
{
    return {{"id", id}, {"phrase", text}, {"meaning_zh", "义-" + text}, {"related_words", relatedWords},
            {"related_word_ids", relatedIds}};
}

// One term pack "fltrp_grade7a" with six words, three phrases and two sentences; no other packs.
void importTerm(StoreFixture &store)
{
    // An empty word list still creates the pack "ogden_850", only without words. Several tests use
    // it as the pack that must return nothing.
    store.writeAsset("words.json", QByteArray("[]"));
    store.writeAsset("ipa.json", QByteArray("{}"));
    // "ink" is last in the file but belongs to unit 0, which separates file order from unit order.
    // Its id has an underscore where the others have none.
    store.writeAsset(StoreFixture::textbookPath("grade7a", "words"),
                     QJsonArray{word("w1", "art"), word("w2", "party"), word("w3", "start"), word("w4", "craft", "u2", 2),
                                word("w5", "pen", "u2", 2), word("w_6", "ink", "st", 0)});
    // "party" and "start" both contain "art", and this phrase comes first, so a substring search
    // for "art" would wrongly return it instead of "art and craft". The third phrase names no
    // words and can be found only through the id w_6.
    store.writeAsset(StoreFixture::textbookPath("grade7a", "phrases"),
                     QJsonArray{phrase("p1", "party start", {"party", "start"}), phrase("p2", "art and craft", {"art", "craft"}),
                                phrase("p3", "ink pot", {}, {"w_6"})});
    store.writeAsset(StoreFixture::textbookPath("grade7a", "sentences"),
                     QJsonArray{QJsonObject{{"id", "s1"}, {"sentence_en", "I like art."}, {"sentence_zh", "我喜欢美术。"},
                                            {"related_words", QJsonArray{"art"}}},
                                QJsonObject{{"id", "s2"}, {"sentence_en", "A pen."}, {"sentence_zh", "一支笔。"},
                                            {"related_words", QJsonArray{"pen"}}}});
    // The other five terms get empty files for all three kinds; they still become packs, which is
    // why seven are expected later.
    for (const char *key : {"grade7b", "grade8a", "grade8b", "grade9a", "grade9b"})
        for (const char *kind : {"words", "phrases", "sentences"})
            store.writeAsset(StoreFixture::textbookPath(key, kind), QByteArray("[]"));
    store.db().loadBuiltinLearningPacks();
}

const QString kPack = QStringLiteral("fltrp_grade7a");

// Creates the progress row if it is missing and changes only the fields named; the rest keep their
// values. A call that sets just isFavorite therefore leaves the status at "new".
void setProgress(StoreFixture &store, const QString &type, const QString &id, const ItemProgress::Changes &changes)
{
    store.db().updateProgress(store.db().getOrCreateProgress(kPack, type, id).copyWith(changes));
}

// Keeps the order of the rows, so queue tests check sorting as well as membership.
QStringList ids(const QList<RowMap> &rows)
{
    QStringList result;
    for (const RowMap &row : rows)
        result.append(row.value("raw_id").toString());
    return result;
}

// Question and correct answer are built from the given answer, so when two mistakes are merged the
// stored texts reveal which call each came from.
Mistake mistake(const QString &itemId, const QString &type, const QString &answer, const QString &at,
                const QString &itemType = "word")
{
    return Mistake{.packId = kPack, .itemType = itemType, .itemId = itemId, .mistakeType = type, .question = "q-" + answer,
                   .userAnswer = answer, .correctAnswer = "right-" + answer, .lastMistakeAt = at};
}

// End time and duration are filler: the tests that use this vary only pack, start time and the
// three counts.
StudySession session(const QString &pack, const QString &startedAt, int words, int correct, int wrong)
{
    return StudySession{.packId = pack, .startedAt = startedAt, .endedAt = startedAt, .durationSeconds = 60,
                        .studiedWordsCount = words, .correctCount = correct, .wrongCount = wrong};
}

} // namespace

class TestStore : public QObject
{
    Q_OBJECT

private slots:
    void progressIsCreatedOnceAndUpdated()
    {
        StoreFixture store;
        const ItemProgress created = store.db().getOrCreateProgress(kPack, "word", "w1");
        QVERIFY(created.id.has_value());
        QCOMPARE(created.status, "new");
        // Asking again returns an equal record, id included, and the count below proves that no
        // second row was added.
        QCOMPARE(store.db().getOrCreateProgress(kPack, "word", "w1"), created);
        QCOMPARE(store.count("SELECT COUNT(*) FROM item_progress"), 1);

        // copyWith carries the id over, and the update finds its row by that record. The later
        // read must show the new values under the same id.
        store.db().updateProgress(created.copyWith({.status = "familiar", .recognitionScore = 3, .reviewCount = 1}));
        const ItemProgress read = store.db().getOrCreateProgress(kPack, "word", "w1");
        QCOMPARE(read.status, "familiar");
        QCOMPARE(read.recognitionScore, 3);
        QCOMPARE(read.id, created.id);

        // A record without a row changes nothing.
        ItemProgress stray = created.copyWith({.status = "mastered"});
        // With an unknown item and no id there is no row to hit. The update must neither insert
        // one nor touch w1's row, and the search for "mastered" would catch both.
        stray.itemId = "nobody";
        stray.id.reset();
        store.db().updateProgress(stray);
        QCOMPARE(store.count("SELECT COUNT(*) FROM item_progress WHERE status = 'mastered'"), 0);
    }

    // An open mistake is identified by pack, item type, item and mistake type. Repeating it raises
    // the count on the same row, resolving it closes the row, and the same mistake after that
    // starts a new row.
    void mistakeLifecycle()
    {
        StoreFixture store;
        importTerm(store);
        DatabaseHelper &db = store.db();
        db.addMistake(mistake("w1", "spelling", "atr", "2026-12-14T09:00:00.000"));
        db.addMistake(mistake("w1", "spelling", "arr", "2026-12-15T09:00:00.000"));
        db.addMistake(mistake("w1", "meaning", "派对", "2026-12-13T09:00:00.000"));
        db.addMistake(mistake("p1", "card", "?", "2026-12-12T09:00:00.000", "phrase"));

        QList<Mistake> open = db.getActiveMistakes(kPack);
        // Four calls give three rows, because the two spelling mistakes for w1 are merged.
        QCOMPARE(open.size(), 3);
        const Mistake &spelling = open.first(); // most recent first
        QCOMPARE(spelling.mistakeType, "spelling");
        QCOMPARE(spelling.mistakeCount, 2);
        QCOMPARE(spelling.userAnswer, "arr");
        QCOMPARE(spelling.lastMistakeAt, "2026-12-15T09:00:00.000");
        // A merge takes the answer and time of the latest call but keeps question and correct
        // answer from the first, hence "q-atr" beside the answer "arr".
        QCOMPARE(spelling.question, "q-atr");
        QCOMPARE(spelling.correctAnswer, "right-atr");
        // mistake() sets neither word nor meaning; both are looked up from the imported item when
        // mistakes are read.
        QCOMPARE(spelling.word, QString("art"));
        QCOMPARE(spelling.meaning, QString("意思"));
        QCOMPARE(open[1].mistakeType, "meaning");
        QCOMPARE(open[2].itemType, "phrase");
        QCOMPARE(open[2].word, QString("party start"));

        db.resolveMistake(kPack, "w1", "spelling");
        db.resolveMistake(kPack, "p1", "card"); // a word's resolve leaves the phrase of that id open
        open = db.getActiveMistakes(kPack);
        QCOMPARE(open.size(), 2);
        db.resolveMistake(kPack, "p1", "card", "phrase");
        QCOMPARE(db.getActiveMistakes(kPack).size(), 1);
        const auto resolvedAt = store.db().database().select("SELECT resolved_at FROM mistake_items WHERE mistake_type = 'spelling'");
        // The stamp is the fixture clock's 10:00, not the 09:00 of the mistake.
        QCOMPARE(resolvedAt.first().value("resolved_at").toString(), "2026-12-15T10:00:00.000");

        // The earlier spelling row is resolved, so this one starts again at a count of 1 and the
        // closed row stays as history.
        db.addMistake(mistake("w1", "spelling", "aart", "2026-12-15T11:00:00.000"));
        QCOMPARE(store.count("SELECT COUNT(*) FROM mistake_items WHERE mistake_type = 'spelling'"), 2);
        QCOMPARE(db.getActiveMistakes(kPack).first().mistakeCount, 1);

        // Resolving again leaves the earlier resolved row as it was.
        store.db().database().execute("UPDATE mistake_items SET resolved_at = '2026-01-01T00:00:00.000' WHERE resolved_at != ''");
        db.resolveMistake(kPack, "w1", "spelling");
        // The backdating reached the first spelling row and the phrase row, but not the reopened
        // one, whose resolved_at was still empty. If resolving also matched closed rows, the old
        // spelling row would be stamped anew and the count would drop to 1.
        QCOMPARE(store.count("SELECT COUNT(*) FROM mistake_items WHERE resolved_at = '2026-01-01T00:00:00.000'"), 2);
        QCOMPARE(db.getActiveMistakes("other_pack").size(), 0);
    }

    // The book shows every item's own text and Chinese, whatever its type.
    void mistakesShowTheirItem_data()
    {
        QTest::addColumn<QString>("itemType");
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("word") << "word" << "w2" << "party" << "意思";
        QTest::newRow("phrase") << "phrase" << "p2" << "art and craft" << "义-art and craft";
        QTest::newRow("sentence") << "sentence" << "s1" << "I like art." << "我喜欢美术。";
        // w2 exists only as a word. The lookup has to respect the item type and come back empty
        // rather than show "party".
        QTest::newRow("phrase id that is a word's") << "phrase" << "w2" << "" << "";
    }
    void mistakesShowTheirItem()
    {
        QFETCH(QString, itemType);
        QFETCH(QString, itemId);
        StoreFixture store;
        importTerm(store);
        store.db().addMistake(mistake(itemId, "card", "?", "2026-12-12T09:00:00.000", itemType));
        const QList<Mistake> open = store.db().getActiveMistakes(kPack);
        // The mistake is listed even when its item cannot be found, so a dangling id does not hide
        // the row.
        QCOMPARE(open.size(), 1);
        // QTEST compares with the data column of that name, which is why text and meaning are not
        // fetched above.
        QTEST(open.first().wordText(), "text");
        QTEST(open.first().meaningText(), "meaning");
    }

    void rewardsNewestFirst()
    {
        StoreFixture store;
        QCOMPARE(store.db().getRewards().size(), 0);
        // Added oldest first, so newest-first output cannot come from insertion order.
        store.db().addReward({.rewardType = "star", .rewardName = "first", .rewardValue = 1, .unlockedAt = "2026-12-01T08:00:00.000"});
        store.db().addReward({.rewardType = "badge", .rewardName = "second", .rewardValue = 7, .unlockedAt = "2026-12-10T08:00:00.000"});
        const QList<Reward> rewards = store.db().getRewards();
        QCOMPARE(rewards.size(), 2);
        QCOMPARE(rewards[0].rewardName, "second");
        QCOMPARE(rewards[1].rewardValue, 1);
    }

    void dueQueues()
    {
        StoreFixture store;
        importTerm(store);
        // now is 2026-12-15T10:00
        setProgress(store, "word", "w1", {.status = "mastered", .recognitionScore = 2, .nextReviewAt = "2026-12-30T00:00:00.000"});
        // Differs from w1 only in score. With the review date still ahead, w1's score of 2 brings
        // it into the queue and this word's 5 keeps it out.
        setProgress(store, "word", "w2", {.status = "mastered", .recognitionScore = 5, .nextReviewAt = "2026-12-30T00:00:00.000"});
        setProgress(store, "word", "w3", {.status = "mastered", .recognitionScore = 6, .nextReviewAt = "2026-12-15T09:00:00.000"});
        setProgress(store, "word", "w4", {.status = "learning", .recognitionScore = 1, .wrongCount = 1,
                                          .nextReviewAt = "2026-12-15T09:00:00.000"});
        setProgress(store, "word", "w5", {.status = "learning", .recognitionScore = 1, .wrongCount = 4,
                                          .nextReviewAt = "2026-12-15T09:00:00.000"});
        // Creating the row without a review time is enough to make the word due, and the empty
        // time sorts before every date.
        setProgress(store, "word", "w_6", {.isFavorite = 1}); // still "new", score 0
        // For phrases a low score is not enough: this mastered one stays out until its date, while
        // p2 is due early because it is only "familiar". p3 has no progress row and so is no
        // review item at all.
        setProgress(store, "phrase", "p1", {.status = "mastered", .recognitionScore = 2, .nextReviewAt = "2026-12-30T00:00:00.000"});
        setProgress(store, "phrase", "p2", {.status = "familiar", .nextReviewAt = "2026-12-30T00:00:00.000"});
        // Due exactly at the current time, which counts as due.
        setProgress(store, "sentence", "s2", {.status = "mastered", .nextReviewAt = "2026-12-15T10:00:00.000"});

        // Empty review time first; then by time, lower score, more wrong answers.
        QCOMPARE(ids(store.db().getTodayReviewItems(kPack, "word", 10)), (QStringList{"w_6", "w5", "w4", "w3", "w1"}));
        // The limit cuts after sorting, so the most urgent items survive it.
        QCOMPARE(ids(store.db().getTodayReviewItems(kPack, "word", 2)), (QStringList{"w_6", "w5"}));
        QCOMPARE(ids(store.db().getTodayReviewItems(kPack, "word", 0)), QStringList{});
        QCOMPARE(ids(store.db().getTodayReviewItems(kPack, "word", -1)), QStringList{}); // never "no limit"
        QCOMPARE(ids(store.db().getTodayReviewItems(kPack, "phrase", 10)), QStringList{"p2"});
        QCOMPARE(ids(store.db().getTodayReviewItems(kPack, "sentence", 10)), QStringList{"s2"});
        QCOMPARE(store.db().getTodayReviewItems(kPack, "word", 10).first().value("status").toString(), "new");
        QCOMPARE(store.db().getTodayReviewItems(kPack, "word", 10).first().value("word").toString(), "ink");
    }

    void newQueues()
    {
        StoreFixture store;
        importTerm(store);
        setProgress(store, "word", "w1", {.status = "learning", .recognitionScore = 1});
        setProgress(store, "word", "w3", {.isFavorite = 1}); // favourite before studied: still new
        // w1 has been studied and drops out; w2 and w4 have no progress row at all and count as
        // new just like the favourite w3. The limit of 3 leaves off w5 and w_6.
        QCOMPARE(ids(store.db().getTodayNewItems(kPack, "word", 3)), (QStringList{"w2", "w3", "w4"}));
        QCOMPARE(ids(store.db().getTodayNewItems(kPack, "word", 0)), QStringList{});
        QCOMPARE(ids(store.db().getTodayNewItems(kPack, "word", -1)), QStringList{});
        QCOMPARE(ids(store.db().getTodayNewItems(kPack, "phrase", 10)), (QStringList{"p1", "p2", "p3"}));
        // Any type other than word or phrase is answered with sentences, so a misspelt type gives
        // sentences, not an error.
        QCOMPARE(ids(store.db().getTodayNewItems(kPack, "anything", 1)), QStringList{"s1"});
        // w2 has no progress row, yet the result still carries the status "new", so callers need
        // not handle a missing one.
        QCOMPARE(store.db().getTodayNewItems(kPack, "word", 1).first().value("status").toString(), "new");
        QCOMPARE(ids(store.db().getTodayNewItems("ogden_850", "word", 5)), QStringList{});
    }

    void relatedItemsMatchWholeListItems_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("rawId");
        QTest::addColumn<QString>("phrase");   // empty: none
        QTest::addColumn<QString>("sentence"); // empty: none
        // A match needs a complete entry in the related list. Searching for "art" passes over the
        // first phrase, whose words merely contain it.
        QTest::newRow("whole item, not a substring") << "art" << "w1" << "art and craft" << "I like art.";
        QTest::newRow("ASCII case ignored") << "Art" << "zz" << "art and craft" << "I like art.";
        // The word matches nothing, so the phrase is found by id alone. The test sentences carry
        // no ids, so none is found.
        QTest::newRow("by raw id") << "nothing" << "w_6" << "ink pot" << "";
        QTest::newRow("underscore is literal") << "nothing" << "wX6" << "" << "";
        // "ar" begins "art" and "w" begins every word id, yet a prefix must not match in either
        // list.
        QTest::newRow("no match") << "ar" << "w" << "" << "";
        QTest::newRow("sentence only") << "pen" << "w5" << "" << "A pen.";
    }
    void relatedItemsMatchWholeListItems()
    {
        QFETCH(QString, word);
        QFETCH(QString, rawId);
        QFETCH(QString, phrase);
        QFETCH(QString, sentence);
        StoreFixture store;
        importTerm(store);
        // Word and id are alternatives: one of them matching is enough, as the rows with a made-up
        // word or id show.
        const auto foundPhrase = store.db().getRelatedPhraseForWord(kPack, word, rawId);
        const auto foundSentence = store.db().getRelatedSentenceForWord(kPack, word, rawId);
        // No result is turned into a null QString, which Qt treats as equal to the empty text in
        // the data row.
        QCOMPARE(foundPhrase ? foundPhrase->phrase : QString(), phrase);
        QCOMPARE(foundSentence ? foundSentence->sentenceEn : QString(), sentence);
        // Same word and id in a pack without phrases: the search must stay inside the pack it was
        // given.
        QVERIFY(!store.db().getRelatedPhraseForWord("ogden_850", word, rawId));
    }

    void packsUnitsAndWords()
    {
        StoreFixture store;
        importTerm(store);
        const QList<LearningPack> packs = store.db().getAllLearningPacks();
        // The word list plus six textbook terms, five of them empty. The word list has to come
        // first and the filled term second.
        QCOMPARE(packs.size(), 7);
        QCOMPARE(packs.first().packId, "ogden_850");
        QCOMPARE(packs[1].wordCount, 6);

        const auto units = store.db().getPackUnits(kPack);
        QStringList summary;
        for (const RowMap &unit : units)
            summary.append(QStringLiteral("%1:%2:%3").arg(unit.value("unit_no").toInt()).arg(unit.value("unit_title").toString())
                               .arg(unit.value("word_count").toInt()));
        // Each entry reads number, title and word count. Unit 0 holds only "ink", and units are
        // listed by number although that word is last in the file.
        QCOMPARE(summary, (QStringList{"0:Unit 0:1", "1:Unit 1:3", "2:Unit 2:2"}));
        // The key has to be absent, not merely empty, since its presence marks a category of a
        // list without units.
        QVERIFY(!units.first().contains("category_id")); // a textbook has units of its own

        QStringList words;
        for (const Word &w : store.db().getWordsByPack(kPack))
            words.append(w.word);
        // Sorted by unit and then by file order, so "ink" leads here, whereas the queue of new
        // words puts it last.
        QCOMPARE(words, (QStringList{"ink", "art", "party", "start", "craft", "pen"}));

        setProgress(store, "word", "w2", {.status = "learning"});
        // A progress row alone does not make a word studied: marking a favourite leaves the status
        // at "new", so only "party" is returned.
        setProgress(store, "word", "w3", {.isFavorite = 1});
        const QList<Word> studied = store.db().getStudiedWords(kPack);
        QCOMPARE(studied.size(), 1);
        QCOMPARE(studied.first().word, "party");
    }

    // A unit's queues hold only its words: a textbook unit by number, or a
    // category of a word list without units.
    void unitQueues_data()
    {
        QTest::addColumn<bool>("categories");
        QTest::addColumn<WordUnit>("unit");
        QTest::addColumn<QStringList>("fresh");
        QTest::addColumn<QStringList>("due");
        // Words w1 and w4 are set to "learning" before the queries, so unit 2 offers "pen" as new
        // and "craft" for review.
        QTest::newRow("unit 2") << false << WordUnit{.unitNo = 2} << QStringList{"pen"} << QStringList{"craft"};
        QTest::newRow("unit 1") << false << WordUnit{.unitNo = 1} << QStringList{"party", "start"}
                                << QStringList{"art"};
        // A default WordUnit sets no filter and means the whole pack.
        QTest::newRow("whole pack") << false << WordUnit{} << QStringList{"party", "start", "pen", "ink"}
                                    << QStringList{"art", "craft"};
        // A unit that matches nothing must give empty queues and must not fall back to the whole
        // pack.
        QTest::newRow("unit without words") << false << WordUnit{.unitNo = 9} << QStringList{} << QStringList{};
        QTest::newRow("category op") << true << WordUnit{.categoryId = "op"} << QStringList{"come"}
                                     << QStringList{"go"};
        QTest::newRow("category pt") << true << WordUnit{.categoryId = "pt"} << QStringList{"bird"} << QStringList{};
    }
    void unitQueues()
    {
        QFETCH(bool, categories);
        QFETCH(WordUnit, unit);
        StoreFixture store;
        importTerm(store);
        store.writeAsset("words.json", QJsonArray{QJsonObject{{"w", "go"}, {"c", "op"}},
                                                  QJsonObject{{"w", "bird"}, {"c", "pt"}},
                                                  QJsonObject{{"w", "come"}, {"c", "op"}},
                                                  QJsonObject{{"w", "able"}, {"c", "qg"}}});
        // importTerm has already stored this pack without words. Its row is removed so that the
        // next load brings it in again with the four words just written.
        store.db().database().execute("DELETE FROM learning_packs WHERE pack_id = 'ogden_850'");
        store.db().loadBuiltinLearningPacks();
        const QString pack = categories ? QStringLiteral("ogden_850") : kPack;
        // Word-list entries use the word itself as id, hence "go". Setting no review time makes
        // these words due at once.
        for (const QString &id : categories ? QStringList{"go"} : QStringList{"w1", "w4"})
            store.db().updateProgress(store.db().getOrCreateProgress(pack, "word", id).copyWith({.status = "learning"}));
        // Compares texts rather than ids, so the same columns serve both packs.
        const auto words = [](const QList<RowMap> &rows) {
            QStringList texts;
            for (const RowMap &row : rows)
                texts.append(row.value("word").toString());
            return texts;
        };
        QTEST(words(store.db().getTodayNewItems(pack, "word", 10, unit)), "fresh");
        QTEST(words(store.db().getTodayReviewItems(pack, "word", 10, unit)), "due");
        // Phrases are not divided by a word unit.
        QCOMPARE(store.db().getTodayNewItems(kPack, "phrase", 10, unit).size(), 3);
    }

    void wordListWithoutUnitsHasItsCategoriesAsUnits()
    {
        StoreFixture store;
        importTerm(store);
        store.writeAsset("words.json", QJsonArray{QJsonObject{{"w", "go"}, {"c", "op"}},
                                                  QJsonObject{{"w", "bird"}, {"c", "pt"}},
                                                  QJsonObject{{"w", "come"}, {"c", "op"}},
                                                  QJsonObject{{"w", "able"}, {"c", "qg"}}});
        // As in unitQueues, the empty pack from the first import has to go before the new list can
        // be loaded.
        store.db().database().execute("DELETE FROM learning_packs WHERE pack_id = 'ogden_850'");
        store.db().loadBuiltinLearningPacks();
        QStringList summary;
        for (const RowMap &unit : store.db().getPackUnits("ogden_850"))
            summary.append(QStringLiteral("%1:%2").arg(unit.value("category_id").toString())
                               .arg(unit.value("word_count").toInt()));
        // "come" stands after "bird" in the file but joins the group opened by "go", so a category
        // appears once with its total.
        QCOMPARE(summary, (QStringList{"op:2", "pt:1", "qg:1"})); // in the list's order
    }

    void statistics()
    {
        StoreFixture store;
        importTerm(store);
        const StudyStatistics empty = store.db().getStudyStatistics("ogden_850");
        // A pack without words gives all zeros; in particular the averages must not divide by
        // zero.
        QCOMPARE(empty, StudyStatistics{});
        QCOMPARE(store.db().getMasteryByCategories("ogden_850").size(), 0);

        setProgress(store, "word", "w1", {.status = "familiar", .recognitionScore = 3, .meaningScore = 2, .isFavorite = 1});
        setProgress(store, "word", "w2", {.status = "familiar", .recognitionScore = 2, .listeningScore = 4});
        StudyStatistics stats = store.db().getStudyStatistics(kPack);
        QCOMPARE(stats.total, 6);
        QCOMPARE(stats.studied, 2);
        // Both words are "familiar", which counts as studied but as neither mastered nor
        // reviewing.
        QCOMPARE(stats.mastered, 0);
        QCOMPARE(stats.reviewing, 0);
        QCOMPARE(stats.favorites, 1);
        // Averages are taken over the two words with progress, not all six: recognition is (3 + 2)
        // / 2 = 2.5 and listening (0 + 4) / 2 = 2.0. A score left at 0 still counts.
        QCOMPARE(stats.recognitionAvg, 2.5);
        QCOMPARE(stats.listeningAvg, 2.0);
        QCOMPARE(stats.meaningAvg, 1.0);
        QCOMPARE(stats.spellingAvg, 0.0);
        QCOMPARE(stats.phraseTotal, 3);
        QCOMPARE(stats.sentenceTotal, 2);

        setProgress(store, "word", "w3", {.status = "learning"});
        setProgress(store, "word", "w4", {.status = "mastered"});
        setProgress(store, "phrase", "p1", {.status = "learning"});
        stats = store.db().getStudyStatistics(kPack);
        // w1 to w4. The phrase studied in the same step is counted under phraseStudied only.
        QCOMPARE(stats.studied, 4);
        // The "learning" word w3 is the one under review.
        QCOMPARE(stats.reviewing, 1);
        QCOMPARE(stats.mastered, 1);
        QCOMPARE(stats.phraseStudied, 1);
        QCOMPARE(stats.sentenceStudied, 0);

        QList<CategoryMastery> mastery = store.db().getMasteryByCategories(kPack);
        // Sorted here so that the comparison does not depend on the order in which categories are
        // returned.
        std::sort(mastery.begin(), mastery.end(), [](auto &a, auto &b) { return a.categoryId < b.categoryId; });
        // The share of mastered words per category: u2 has w4 out of two words, 0.5. Studied words
        // that are not mastered add nothing, so u1 stays at 0.
        QCOMPARE(mastery, (QList<CategoryMastery>{{"st", 0.0}, {"u1", 0.0}, {"u2", 0.5}}));
    }

    void weeklyStats()
    {
        StoreFixture store;
        importTerm(store);
        const WeeklyStats none = store.db().getWeeklyStats(kPack);
        QCOMPARE(none.daysStudied, 0);
        QCOMPARE(none.reviewCount, 0);
        // Without answers there is nothing to divide, and accuracy is reported as 100 rather than
        // 0.
        QCOMPARE(none.accuracy, 100.0);
        QCOMPARE(none.commonMistakes, "无");

        DatabaseHelper &db = store.db();
        db.addStudySession(session(kPack, "2026-12-15T08:00:00.000", 5, 8, 2));
        db.addStudySession(session(kPack, "2026-12-15T09:00:00.000", 3, 1, 1));
        db.addStudySession(session(kPack, "2026-12-10T09:00:00.000", 4, 3, 1));
        db.addStudySession(session(kPack, "2026-12-01T09:00:00.000", 50, 0, 50)); // older than a week
        // Another pack on a counted day: its nine wrong answers must not lower this pack's
        // accuracy.
        db.addStudySession(session("ogden_850", "2026-12-15T09:00:00.000", 9, 0, 9));
        setProgress(store, "word", "w1", {.reviewCount = 1, .lastStudiedAt = "2026-12-14T08:00:00.000"});
        setProgress(store, "word", "w2", {.reviewCount = 2, .lastStudiedAt = "2026-12-14T08:00:00.000"});
        setProgress(store, "word", "w3", {.reviewCount = 1, .lastStudiedAt = "2026-12-01T08:00:00.000"});
        for (const char *type : {"spelling", "meaning", "listening"})
            db.addMistake(mistake("w2", type, "x", "2026-12-14T08:00:00.000"));
        db.addMistake(mistake("w1", "spelling", "x", "2026-12-14T08:00:00.000"));
        db.addMistake(mistake("w1", "spelling", "y", "2026-12-14T09:00:00.000")); // same row, counted once
        db.addMistake(mistake("w4", "meaning", "x", "2026-12-01T08:00:00.000"));  // older than a week
        db.addMistake(mistake("p1", "card", "x", "2026-12-14T08:00:00.000", "phrase"));

        const WeeklyStats week = db.getWeeklyStats(kPack);
        // Two sessions on the 15th and one on the 10th make two distinct days.
        QCOMPARE(week.daysStudied, 2);
        // Only w1 counts as new: w2 has been reviewed twice, and w3 was last studied before the
        // week began.
        QCOMPARE(week.newWordsCount, 1);
        // The sum of words studied in the three sessions that count, 5 + 3 + 4. The reviewCount
        // fields of the progress rows are not part of it.
        QCOMPARE(week.reviewCount, 12);
        // Correct answers are 8 + 1 + 3 = 12 and wrong ones 2 + 1 + 1 = 4, so the result is 75.
        QCOMPARE(week.accuracy, 12.0 / 16.0 * 100.0);
        // Words are ranked by their number of mistake rows, three for "party" against one for
        // "art". "craft" is too old, and the phrase is left out because only words are listed.
        QCOMPARE(week.commonMistakes, "party, art");
    }

    void streak_data()
    {
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<int>("streak");
        QTest::newRow("none") << QStringList{} << 0;
        // The 13th is missing, so counting stops after two days and the session on the 12th is not
        // reached.
        QTest::newRow("today, yesterday, three days ago")
            << QStringList{"2026-12-15T08:00:00.000", "2026-12-14T08:00:00.000", "2026-12-12T08:00:00.000"} << 2;
        // A streak may end today or yesterday. Here it ended earlier and is over.
        QTest::newRow("only the day before yesterday") << QStringList{"2026-12-13T08:00:00.000"} << 0;
        // Nothing has been studied yet today, but the run up to yesterday still stands. The times
        // sit at the edges of their days to show that calendar dates count, not 24-hour spans.
        QTest::newRow("yesterday and the day before")
            << QStringList{"2026-12-14T23:59:59.999", "2026-12-13T00:00:00.000"} << 2;
        QTest::newRow("twice today") << QStringList{"2026-12-15T08:00:00.000", "2026-12-15T09:00:00.000"} << 1;
        QTest::newRow("four days in a row")
            << QStringList{"2026-12-15T08:00:00.000", "2026-12-14T08:00:00.000", "2026-12-13T08:00:00.000",
                           "2026-12-12T08:00:00.000"}
            << 4;
        QTest::newRow("start that is not a date is skipped")
            << QStringList{"", "garbage", "2026-12-15T08:00:00.000"} << 1;
    }
    void streak()
    {
        QFETCH(QStringList, starts);
        StoreFixture store;
        // The sessions go under made-up pack names, which is fine because the streak is counted
        // over all packs.
        for (const QString &start : starts)
            store.db().addStudySession(session(start.isEmpty() ? "a" : "b", start, 1, 1, 0));
        QTEST(store.db().getGlobalConsecutiveDays(), "streak");
    }

    void streakCountsBackOverAMonthBoundary()
    {
        // The clock stands five minutes into 1 March 2026. That is not a leap year, so the day
        // before is 28 February, and subtracting from the day number alone would break the run.
        StoreFixture store(QDateTime(QDate(2026, 3, 1), QTime(0, 5)));
        for (const char *start : {"2026-03-01T00:01:00.000", "2026-02-28T22:00:00.000", "2026-02-27T22:00:00.000"})
            store.db().addStudySession(session("b", start, 1, 1, 0));
        QCOMPARE(store.db().getGlobalConsecutiveDays(), 3);
    }
};

// The macro defines main(), so this file has to be built as a test program of its own.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
