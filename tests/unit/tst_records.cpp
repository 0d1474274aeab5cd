/*
 * Checks how database rows become records and how records become columns again. A fromMap() call
 * reads a RowMap by column name, fills in defaults or fallback columns for what is absent or null,
 * and throws RecordError when a required column is missing or a value has the wrong kind. In the
 * other direction toMap() yields Columns whose names come in a fixed order, and toRowMap() feeds
 * them back for the round trips. Most tests take their rows from a data function, and the bad rows
 * reach their parser by record name through parserFor(). No database is opened.
 */
#include "data/records/item_progress.h"
#include "data/records/learning_pack.h"
#include "data/records/mistake.h"
#include "data/records/phrase.h"
#include "data/records/reward.h"
#include "data/records/sentence.h"
#include "data/records/study_session.h"
#include "data/records/word.h"

#include <QTest>

#include <functional>

// Lets whole rows be data columns for addColumn() and QFETCH. It must stand outside any namespace
// and before the first use of RowMap as a column.
Q_DECLARE_METATYPE(RowMap)

namespace {

// Unlike QVariant(), this is valid, since it has a type, but null. The tests use it for a column
// that is present without a value, and an invalid QVariant for a column that is absent.
const QVariant kNull = QVariant(QMetaType::fromType<QString>()); // a null text value

using Parser = std::function<void(const RowMap &)>;

// Maps a record's name to its fromMap(). The parsed record is dropped, because the callers care
// only whether parsing throws.
Parser parserFor(const QString &record)
{
    static const QHash<QString, Parser> parsers{
        {"Word", [](const RowMap &m) { Word::fromMap(m); }},
        {"Phrase", [](const RowMap &m) { Phrase::fromMap(m); }},
        {"Sentence", [](const RowMap &m) { Sentence::fromMap(m); }},
        {"LearningPack", [](const RowMap &m) { LearningPack::fromMap(m); }},
        {"ItemProgress", [](const RowMap &m) { ItemProgress::fromMap(m); }},
        {"Mistake", [](const RowMap &m) { Mistake::fromMap(m); }},
        {"Reward", [](const RowMap &m) { Reward::fromMap(m); }},
    };
    // An unknown name gives an empty function, and calling that throws std::bad_function_call, not
    // RecordError. A new record in badRows_data() therefore needs an entry in the table above.
    return parsers.value(record);
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    // Synonyms are stored as one text with commas. Empty parts are dropped, but blanks around a
    // part are kept.
    void wordSynonyms_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << QVariant("big,large") << QStringList{"big", "large"};
        QTest::newRow("double comma") << QVariant("big,,large") << QStringList{"big", "large"};
        QTest::newRow("trailing comma") << QVariant("big,large,") << QStringList{"big", "large"};
        QTest::newRow("leading blank kept") << QVariant("big, large") << QStringList{"big", " large"};
        // Must give an empty list; a plain split of empty text would give a list with one empty
        // string.
        QTest::newRow("empty text") << QVariant("") << QStringList{};
        QTest::newRow("null") << kNull << QStringList{};
        QTest::newRow("absent") << QVariant() << QStringList{};
    }
    void wordSynonyms()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        // The word itself is required, so the row carries it even though only the synonyms are
        // checked.
        RowMap row{{"word", "big"}};
        // An invalid value stands for an absent column, so it is left out of the row instead of
        // being stored under the key.
        if (stored.isValid())
            row.insert("synonyms", stored);
        QCOMPARE(Word::fromMap(row).synonyms, expected);
    }

    // Three fields have a second column to fall back on: meaning_zh, phonetic and example_zh. The
    // rows show when it is used: if the first column is absent or null, but not if it is empty.
    void wordFallbackKeys_data()
    {
        QTest::addColumn<RowMap>("row");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("phonetic");
        QTest::addColumn<QString>("exampleZh");
        QTest::newRow("first keys win")
            << RowMap{{"word", "a"}, {"meaning_zh_cn", "cn"}, {"meaning_zh", "zh"}, {"phonetic_us", "us"},
                      {"phonetic", "p"}, {"example_zh_cn", "ecn"}, {"example_zh", "ezh"}}
            << "cn" << "us" << "ecn";
        QTest::newRow("fallback keys when absent")
            << RowMap{{"word", "a"}, {"meaning_zh", "zh"}, {"phonetic", "p"}, {"example_zh", "ezh"}} << "zh" << "p"
            << "ezh";
        // A null first column counts like an absent one, so all three values come from the second
        // columns.
        QTest::newRow("fallback keys when null")
            << RowMap{{"word", "a"}, {"meaning_zh_cn", kNull}, {"meaning_zh", "zh"}, {"phonetic_us", kNull},
                      {"phonetic", "p"}, {"example_zh_cn", kNull}, {"example_zh", "ezh"}}
            << "zh" << "p" << "ezh";
        // The empty meaning_zh_cn is taken as the value and "zh" is ignored. Phonetic and example
        // have neither column here and end up empty.
        QTest::newRow("empty first key is not absent")
            << RowMap{{"word", "a"}, {"meaning_zh_cn", ""}, {"meaning_zh", "zh"}} << "" << "" << "";
        QTest::newRow("neither") << RowMap{{"word", "a"}} << "" << "" << "";
    }
    void wordFallbackKeys()
    {
        QFETCH(RowMap, row);
        const Word word = Word::fromMap(row);
        // QTEST compares the value with the data column of that name, so these columns need no
        // QFETCH.
        QTEST(word.meaningZhCn, "meaning");
        QTEST(word.phoneticUs, "phonetic");
        QTEST(word.exampleZhCn, "exampleZh");
    }

    void wordFromFullRow()
    {
        // Mixes columns that end up in the record with others, such as grade, that are just
        // accepted. A null unit_no must not make the row fail.
        const RowMap row{{"id", 3},          {"pack_id", "ogden_850"}, {"raw_id", "apple"},
                         {"word", "apple"},  {"category_id", "pt"},    {"meaning_zh_tw", "蘋果"},
                         {"phonetic_uk", "/ˈæp.əl/"}, {"en", "a fruit"}, {"grade", 7},
                         {"unit_no", kNull}, {"core_sense", "红色的果子"}};
        const Word word = Word::fromMap(row);
        QCOMPARE(word.packId, "ogden_850");
        QCOMPARE(word.rawId, "apple");
        QCOMPARE(word.categoryId, "pt");
        QCOMPARE(word.meaningZhTw, "蘋果");
        QCOMPARE(word.phoneticUk, "/ˈæp.əl/");
        QCOMPARE(word.coreSense, "红色的果子");
        // The row has "en" but no "example_en": the English definition must not slip into the
        // example.
        QCOMPARE(word.exampleEn, QString());
    }

    // Without a raw_id the integer row id is used as text, so 12 becomes "12". A null raw_id falls
    // back in the same way, and with neither column the result is empty.
    void rawIdFallsBackToRowId_data()
    {
        QTest::addColumn<RowMap>("row");
        QTest::addColumn<QString>("rawId");
        QTest::newRow("id only") << RowMap{{"id", 12}} << "12";
        QTest::newRow("raw id wins") << RowMap{{"id", 12}, {"raw_id", "p_7"}} << "p_7";
        // Uses a 64-bit id where the other rows use int; both integer types have to be accepted.
        QTest::newRow("null raw id") << RowMap{{"id", qint64(12)}, {"raw_id", kNull}} << "12";
        QTest::newRow("neither") << RowMap{} << "";
    }
    void rawIdFallsBackToRowId()
    {
        QFETCH(RowMap, row);
        QFETCH(QString, rawId);
        // Each record gets its own copy of the row, with its own text column added. Phrase refuses
        // a row without "phrase".
        RowMap phraseRow = row;
        phraseRow.insert("phrase", "look after");
        RowMap sentenceRow = row;
        sentenceRow.insert("sentence_en", "Hello.");
        QCOMPARE(Phrase::fromMap(phraseRow).rawId, rawId);
        QCOMPARE(Sentence::fromMap(sentenceRow).rawId, rawId);
    }

    void itemIdAcceptsInteger_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("itemId");
        QTest::newRow("integer") << QVariant(7) << "7";
        // This is beyond the 32-bit limit of 2147483647, so a conversion through int would lose
        // digits.
        QTest::newRow("64-bit integer") << QVariant(qint64(1234567890123)) << "1234567890123";
        QTest::newRow("text") << QVariant("apple") << "apple";
        QTest::newRow("absent") << QVariant() << "";
    }
    // Both records share the rule that item_id may be text or an integer and is kept as text. An
    // absent one gives empty text, not an error.
    void itemIdAcceptsInteger()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, itemId);
        RowMap row{{"pack_id", "p"}};
        if (stored.isValid())
            row.insert("item_id", stored);
        QCOMPARE(ItemProgress::fromMap(row).itemId, itemId);
        QCOMPARE(Mistake::fromMap(row).itemId, itemId);
    }

    // Only three columns are given; the rest must come from defaults, as for an item that has not
    // been studied yet.
    void itemProgressDefaults()
    {
        const ItemProgress p = ItemProgress::fromMap({{"pack_id", "ogden_850"}, {"item_type", "word"}, {"item_id", "go"}});
        QCOMPARE(p.userId, "default");
        QCOMPARE(p.status, "new");
        // The id is optional, and unset means that the row gave none. A default of 0 could be
        // taken for a real id.
        QVERIFY(!p.id.has_value());
        // isFavorite is checked along with the scores and counts because it is an integer too,
        // with 0 for no.
        for (int value : {p.masteryScore, p.recognitionScore, p.meaningScore, p.listeningScore, p.spellingScore,
                          p.usageScore, p.reviewCount, p.correctCount, p.wrongCount, p.isFavorite})
            QCOMPARE(value, 0);
        QCOMPARE(p.lastStudiedAt, QString());
        QCOMPARE(p.nextReviewAt, QString());
    }

    void itemProgressToMap()
    {
        // The names are compared as a list, so a change in their order fails the test just as a
        // lost column does.
        const QStringList tableOrder{"user_id",        "pack_id",         "item_type",      "item_id",
                                     "status",         "mastery_score",   "recognition_score", "meaning_score",
                                     "listening_score", "spelling_score", "usage_score",    "review_count",
                                     "correct_count",  "wrong_count",     "last_studied_at", "next_review_at",
                                     "is_favorite"};
        ItemProgress p = ItemProgress::fromMap({{"pack_id", "ogden_850"}, {"item_type", "word"}, {"item_id", "go"}});
        QCOMPARE(p.toMap().names(), tableOrder);
        // An unset id leaves the column out altogether instead of writing a null.
        QVERIFY(!p.toMap().contains("id"));

        p.id = 41;
        const Columns withId = p.toMap();
        // Once set, the id comes first and the other columns keep their order behind it.
        QCOMPARE(withId.names(), QStringList{"id"} + tableOrder);
        QCOMPARE(withId.value("id").toLongLong(), 41);

        // A written row reads back as the same record.
        QCOMPARE(ItemProgress::fromMap(withId.toRowMap()), p);
    }

    void itemProgressCopyWith()
    {
        const ItemProgress original = ItemProgress::fromMap({{"id", 9},
                                                             {"user_id", "u1"},
                                                             {"pack_id", "p"},
                                                             {"item_type", "word"},
                                                             {"item_id", "go"},
                                                             {"mastery_score", 4},
                                                             {"usage_score", 2},
                                                             {"recognition_score", 3},
                                                             {"review_count", 5},
                                                             {"next_review_at", "2026-01-01T00:00:00.000"}});
        // The three named fields are replaced; those left out of the initializer mean "keep", not
        // "reset to zero". masteryScore, for one, stays 4.
        const ItemProgress copy = original.copyWith({.status = "familiar", .recognitionScore = 4, .isFavorite = 1});
        QCOMPARE(copy.status, "familiar");
        QCOMPARE(copy.recognitionScore, 4);
        QCOMPARE(copy.isFavorite, 1);
        // Everything not given carries over, including what copyWith cannot replace.
        QCOMPARE(copy.id, original.id);
        QCOMPARE(copy.userId, "u1");
        QCOMPARE(copy.masteryScore, 4);
        QCOMPARE(copy.usageScore, 2);
        QCOMPARE(copy.reviewCount, 5);
        QCOMPARE(copy.nextReviewAt, original.nextReviewAt);
        // The row gave no status, so this is the default. It shows that copyWith() left its source
        // untouched.
        QCOMPARE(original.status, "new");
        // An empty set of changes must give an equal record.
        QCOMPARE(original.copyWith({}), original);
    }

    void mistakeDefaultsAndFallbacks()
    {
        // This row has the columns "mode" and "wrong_answer" instead of mistake_type and
        // user_answer, and both serve as fallbacks. The integer item_id is accepted as well.
        const Mistake m = Mistake::fromMap(
            {{"pack_id", "p"}, {"item_id", 5}, {"mode", "spelling"}, {"wrong_answer", "aple"}});
        QCOMPARE(m.mistakeCount, 1);
        QCOMPARE(m.itemType, "word");
        QCOMPARE(m.userId, "default");
        QCOMPARE(m.mistakeType, "spelling");
        QCOMPARE(m.userAnswer, "aple");
        // The word details are optional and stay unset without their columns, so a reader can tell
        // absent from empty.
        QVERIFY(!m.word && !m.meaning && !m.phonetic && !m.example && !m.exampleTranslation);

        // When both columns are present, the record's own win: "meaning" over "old" and "x" over
        // "y".
        const Mistake own = Mistake::fromMap({{"mistake_type", "meaning"}, {"mode", "old"}, {"user_answer", "x"},
                                              {"wrong_answer", "y"}});
        QCOMPARE(own.mistakeType, "meaning");
        QCOMPARE(own.userAnswer, "x");
    }

    void mistakeJoinedWordFields()
    {
        // The details of the word arrive in the same row as the mistake. Some field names differ
        // from their columns: meaning comes from meaning_zh_cn, and example from example_en.
        const Mistake m = Mistake::fromMap({{"id", 2},
                                            {"item_id", "apple"},
                                            {"word", "apple"},
                                            {"meaning_zh_cn", "n. 苹果"},
                                            {"phonetic", "/ˈæpəl/"},
                                            {"example_en", "An apple a day."},
                                            {"example_zh", "一天一个苹果。"},
                                            {"meaning_zh_tw", "n. 蘋果"}});
        QCOMPARE(m.word, QString("apple"));
        QCOMPARE(m.meaning, QString("n. 苹果"));
        QCOMPARE(m.phonetic, QString("/ˈæpəl/"));
        QCOMPARE(m.example, QString("An apple a day."));
        QCOMPARE(m.exampleTranslation, QString("一天一个苹果。"));
        QCOMPARE(m.meaningTw, QString("n. 蘋果"));
        // No traditional translation was in the row, and the simplified one must not be put in its
        // place.
        QVERIFY(!m.exampleTranslationTw);

        // The joined word fields are not written back; the list holds the mistake's own columns
        // alone. Columns the row never gave, such as question and resolved_at, are still named.
        const Columns written = m.toMap();
        QCOMPARE(written.names(), (QStringList{"id", "user_id", "pack_id", "item_type", "item_id", "mistake_type",
                                               "question", "user_answer", "correct_answer", "mistake_count",
                                               "last_mistake_at", "resolved_at"}));
    }

    void rewardRoundTrip()
    {
        // All four fields are set. The rows in badRows_data() show that a reward without its name
        // or value is refused, not filled with a default.
        const Reward reward{.rewardType = "badge", .rewardName = "坚持7天", .rewardValue = 7,
                            .unlockedAt = "2026-12-15T08:00:00.000"};
        const Columns written = reward.toMap();
        QCOMPARE(written.names(), (QStringList{"reward_type", "reward_name", "reward_value", "unlocked_at"}));
        QCOMPARE(Reward::fromMap(written.toRowMap()), reward);
    }

    void studySessionToMap()
    {
        // User, session type and the phrase and sentence counts are left out on purpose, so that
        // the checks below see their defaults.
        const StudySession session{.packId = "ogden_850", .startedAt = "2026-12-15T08:00:00.000",
                                   .endedAt = "2026-12-15T08:10:00.000", .durationSeconds = 600,
                                   .studiedWordsCount = 12, .correctCount = 10, .wrongCount = 2};
        const Columns written = session.toMap();
        // The columns of fields that were not set are written too, with their defaults: "default",
        // "daily" and 0.
        QCOMPARE(written.names(),
                 (QStringList{"user_id", "pack_id", "session_type", "started_at", "ended_at", "duration_seconds",
                              "studied_words_count", "studied_phrases_count", "studied_sentences_count",
                              "correct_count", "wrong_count"}));
        QCOMPARE(written.value("user_id").toString(), "default");
        QCOMPARE(written.value("session_type").toString(), "daily");
        QCOMPARE(written.value("studied_words_count").toInt(), 12);
        QCOMPARE(written.value("studied_phrases_count").toInt(), 0);
    }

    void learningPackDefaults()
    {
        // Neither an icon nor a word count is given, so the book icon and 0 must come from the
        // defaults.
        const LearningPack pack = LearningPack::fromMap({{"pack_id", "fltrp_grade7a"}, {"is_builtin", 1}});
        QCOMPARE(pack.coverIcon, "📚");
        QCOMPARE(pack.wordCount, 0);
        // Packs are the same when their ids match; the different title does not matter.
        QVERIFY(pack.isSamePack(LearningPack{.packId = "fltrp_grade7a", .title = "other"}));
    }

    // The message column holds a part of the expected error. Nothing is converted to make it fit:
    // each row here has a required column missing or a value of the wrong kind.
    void badRows_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<RowMap>("row");
        QTest::addColumn<QString>("message");
        QTest::newRow("word missing") << "Word" << RowMap{{"raw_id", "x"}} << "Word: \"word\" is missing";
        // For a required column null means missing, and the message is the same as for an absent
        // one.
        QTest::newRow("word null") << "Word" << RowMap{{"word", kNull}} << "Word: \"word\" is missing";
        // The integer 5 is refused, not turned into the text "5".
        QTest::newRow("word is integer") << "Word" << RowMap{{"word", 5}} << "Word: \"word\" must be text";
        // Since meaning_zh_cn is absent, the fallback column is the one read, and it is held to
        // the same kind.
        QTest::newRow("fallback of wrong kind")
            << "Word" << RowMap{{"word", "a"}, {"meaning_zh", 3}} << "\"meaning_zh\" must be text";
        // The kind is checked even for a column whose value the record does not keep.
        QTest::newRow("uncarried column of wrong kind")
            << "Word" << RowMap{{"word", "a"}, {"grade", "seven"}} << "\"grade\" must be an integer";
        // Text that looks like a number is refused as well; "3" is not parsed.
        QTest::newRow("row id as text") << "Word" << RowMap{{"word", "a"}, {"id", "3"}} << "\"id\" must be an integer";
        QTest::newRow("phrase missing") << "Phrase" << RowMap{{"id", 1}} << "Phrase: \"phrase\" is missing";
        QTest::newRow("sentence list as integer")
            << "Sentence" << RowMap{{"related_words", 4}} << "\"related_words\" must be text";
        QTest::newRow("pack id missing") << "LearningPack" << RowMap{{"title", "t"}} << "\"pack_id\" is missing";
        QTest::newRow("count as text")
            << "LearningPack" << RowMap{{"pack_id", "p"}, {"word_count", "12"}} << "\"word_count\" must be an integer";
        QTest::newRow("score as text")
            << "ItemProgress" << RowMap{{"recognition_score", "3"}} << "\"recognition_score\" must be an integer";
        QTest::newRow("status as integer") << "ItemProgress" << RowMap{{"status", 1}} << "\"status\" must be text";
        // Integers pass as item ids, but 1.5 does not: a real number is neither of the two kinds
        // allowed.
        QTest::newRow("item id as real")
            << "ItemProgress" << RowMap{{"item_id", 1.5}} << "\"item_id\" must be text or an integer";
        QTest::newRow("mistake count as text")
            << "Mistake" << RowMap{{"mistake_count", "2"}} << "\"mistake_count\" must be an integer";
        // Optional columns from the join are checked too. They may be absent, but not of the wrong
        // kind.
        QTest::newRow("joined word as integer") << "Mistake" << RowMap{{"word", 2}} << "\"word\" must be text";
        QTest::newRow("reward value missing")
            << "Reward" << RowMap{{"reward_type", "star"}, {"reward_name", "s"}, {"unlocked_at", "t"}}
            << "\"reward_value\" is missing";
        QTest::newRow("reward name missing")
            << "Reward" << RowMap{{"reward_type", "star"}, {"reward_value", 1}, {"unlocked_at", "t"}}
            << "\"reward_name\" is missing";
    }
    void badRows()
    {
        QFETCH(QString, record);
        QFETCH(RowMap, row);
        QFETCH(QString, message);
        try {
            // Has to throw. If it returns, QFAIL on the next line ends the test, so an accepted
            // row cannot pass unnoticed.
            parserFor(record)(row);
            QFAIL("the row was accepted");
        } catch (const RecordError &error) {
            // Looks for a part of the message, so a row may leave out the record's name in front.
            // On a mismatch the full message is printed.
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
    }
};

// Runs with a core application only, so no display is needed; these records use nothing from the
// GUI.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
