/*
 * Checks how the built-in learning packs get from JSON assets into the database, by running
 * loadBuiltinLearningPacks() and reading the tables back with SQL. A typical test starts a fresh
 * StoreFixture, writes a small good set of assets, damages or changes one part, announces the
 * warnings it expects, then loads. Two kinds of failure are kept apart: a bad asset costs a
 * warning and leaves its own content empty or as it was, while a database error is thrown to the
 * caller. Warnings must be announced before the load that gives them, and again before each
 * further load.
 */
#include "core/database/database_error.h"
#include "unit/store_fixture.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Builds an entry in the short-key form of words.json. The Chinese meaning is derived from the
// word, so "go" gets "n. go", the value the refill test expects once Ogden has been read again.
QJsonObject ogdenWord(const QString &w, const QString &c)
{
    return {{"w", w}, {"c", c}, {"zh", "n. " + w}, {"en", "def"}, {"ex", "An " + w + "."}, {"exz", "例句"},
            {"s", QJsonArray{"a", "b"}}, {"core", "核心"}};
}

// Builds an entry in the long-key textbook form. The id is a QJsonValue so that a test can pass a
// number or a string. The unit feeds three members: unit 1 gives unit_no 1, unit_order 1 and
// category_code "u1". word_order is 1 for every word, so it does not tell words of one unit apart.
QJsonObject textbookWord(const QJsonValue &id, const QString &word, int unit)
{
    return {{"id", id},           {"word", word},        {"part_of_speech", "n."}, {"meaning_zh", "意思"},
            {"phonetic", "wɝd"},  {"phonetic_uk", "wɜːd"}, {"definition_en", "d"}, {"example_en", "e"},
            {"example_zh", "例"},
            {"core_sense_zh", "核心"}, {"synonyms", QJsonArray{"x", "y"}}, {"grade", 7}, {"semester", "上册"},
            {"unit_no", unit},    {"unit_title", "Unit title"}, {"unit_order", unit}, {"word_order", 1},
            {"category_code", "u" + QString::number(unit)}, {"source_note", "note"}};
}

// The smallest complete set of assets: Ogden with three words and one textbook term.
void writeGoodAssets(StoreFixture &store)
{
    // "Apple" is capitalised here but lower-case in ipa.json, and "red" has no entry there at all.
    // The catalogue test relies on both differences.
    store.writeAsset("words.json", QJsonArray{ogdenWord("Apple", "pt"), ogdenWord("go", "op"), ogdenWord("red", "qg")});
    store.writeAsset("ipa.json", QJsonObject{{"apple", QJsonObject{{"us", "ˈæpəl"}, {"uk", "ˈæp.əl"}}},
                                             {"go", QJsonObject{{"us", "ɡoʊ"}, {"uk", "ɡəʊ"}}}});
    // The list sits under a "words" member, while the sentences below are a bare array, so both
    // accepted layouts are covered. The third entry has an empty word: it adds to the pack's count
    // but gives no row.
    store.writeAsset(StoreFixture::textbookPath("grade7a", "words"),
                     QJsonObject{{"words", QJsonArray{textbookWord(12, "pen", 1), textbookWord("g7a_w2", "book", 1),
                                                      textbookWord("g7a_w3", "", 2)}}});
    // The related id is the string "12" although the word's own id is the number 12; the import
    // stores that id as text.
    store.writeAsset(StoreFixture::textbookPath("grade7a", "phrases"),
                     QJsonObject{{"phrases", QJsonArray{QJsonObject{{"id", "g7a_p1"},
                                                                    {"phrase", "a pen"},
                                                                    {"related_words", QJsonArray{"pen"}},
                                                                    {"related_word_ids", QJsonArray{"12"}},
                                                                    {"tags", QJsonArray{"school", "things"}}}}}});
    // One complete sentence, one with only Chinese and one with only English. They give two rows
    // but a sentence count of 3.
    store.writeAsset(StoreFixture::textbookPath("grade7a", "sentences"),
                     QJsonArray{QJsonObject{{"id", "g7a_s1"}, {"sentence_en", "This is a pen."}, {"sentence_zh", "这是一支钢笔。"}},
                                QJsonObject{{"id", "g7a_s2"}, {"sentence_zh", "只有中文。"}},
                                QJsonObject{{"id", "g7a_s3"}, {"sentence_en", "No Chinese."}}});
}

// Returns one string per row, so the SQL should select a single expression; several values are
// joined with || in the query. A NULL also turns into an empty string, so a comparison with ""
// cannot tell the two apart.
QStringList column(DatabaseHelper &db, const QString &sql, const QVariantList &params = {})
{
    QStringList values;
    for (const RowMap &row : db.database().select(sql, params))
        values.append(row.first().toString());
    return values;
}

// Announces the warnings for terms that have no asset files, three for each key. QTest uses up one
// announcement per message and fails the test if an announced message never comes, so call this
// once before each load and only for terms that will really be tried.
void ignoreMissingTextbooks(const QStringList &keys)
{
    for (const QString &key : keys) {
        for (const char *kind : {"words", "phrases", "sentences"})
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^No %1 loaded for fltrp_%2: cannot read").arg(kind, key)));
    }
}

// The terms for which writeGoodAssets() writes nothing. Five terms with three kinds each make 15
// expected warnings per load.
const QStringList kOtherTerms{"grade7b", "grade8a", "grade8b", "grade9a", "grade9b"};

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

private slots:
    // Follows one load of the good assets through the catalogue, the Ogden words and the three
    // kinds of textbook content.
    void importsCatalogueAndContent()
    {
        StoreFixture store;
        writeGoodAssets(store);
        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();
        DatabaseHelper &db = store.db();

        // The catalogue lists all seven packs, including the five terms whose files are missing,
        // so a pack row does not depend on its content.
        QCOMPARE(column(db, "SELECT pack_id FROM learning_packs ORDER BY id"),
                 (QStringList{"ogden_850", "fltrp_grade7a", "fltrp_grade7b", "fltrp_grade8a", "fltrp_grade8b",
                              "fltrp_grade9a", "fltrp_grade9b"}));
        const RowMap ogden = db.database().select("SELECT * FROM learning_packs WHERE pack_id = 'ogden_850'").first();
        QCOMPARE(ogden.value("cover_icon").toString(), "🌱");
        QCOMPARE(ogden.value("word_count").toInt(), 3);
        QCOMPARE(ogden.value("created_at").toString(), "2026-12-15T10:00:00.000");
        QCOMPARE(ogden.value("updated_at").toString(), ogden.value("created_at").toString());
        QCOMPARE(ogden.value("is_builtin").toInt(), 1);
        QVERIFY(db.isDatabaseInitialized());

        // The capitalised Ogden word finds its transcription under the lower-case key.
        const RowMap apple = db.database().select("SELECT * FROM words WHERE raw_id = 'Apple'").first();
        QCOMPARE(apple.value("phonetic_us").toString(), "ˈæpəl");
        QCOMPARE(apple.value("phonetic_uk").toString(), "ˈæp.əl");
        QCOMPARE(apple.value("synonyms").toString(), "a,b");
        QCOMPARE(apple.value("source_note").toString(), "Built-in Ogden 850");
        // A word without a transcription is still imported, with an empty phonetic.
        QCOMPARE(column(db, "SELECT phonetic_us FROM words WHERE raw_id = 'red'"), QStringList{""});

        // Wrapped words: numeric id as text, the entry without a word skipped but counted.
        QCOMPARE(column(db, "SELECT raw_id FROM words WHERE pack_id = 'fltrp_grade7a' ORDER BY id"),
                 (QStringList{"12", "g7a_w2"}));
        // A textbook word keeps both transcriptions.
        QCOMPARE(column(db, "SELECT phonetic_us || ' ' || phonetic_uk FROM words WHERE raw_id = 'g7a_w2'"),
                 QStringList{"wɝd wɜːd"});
        QCOMPARE(column(db, "SELECT synonyms FROM words WHERE raw_id = '12'"), QStringList{"x,y"});
        QCOMPARE(column(db, "SELECT category_id FROM words WHERE raw_id = '12'"), QStringList{"u1"});
        QCOMPARE(column(db, "SELECT tags || '|' || source_type || '|' || difficulty_level FROM phrases"),
                 QStringList{"school,things|textbook_phrase|1"});
        // Bare-array sentences: the one without English waits for alignment, the one without Chinese is skipped.
        QCOMPARE(column(db, "SELECT raw_id || ':' || needs_english_alignment FROM sentences ORDER BY id"),
                 (QStringList{"g7a_s1:0", "g7a_s2:1"}));
        // The counts are entries in the files, not rows stored: three words give two rows, and
        // three sentences give two rows.
        QCOMPARE(column(db, "SELECT word_count || '/' || phrase_count || '/' || sentence_count FROM learning_packs "
                            "WHERE pack_id = 'fltrp_grade7a'"),
                 QStringList{"3/1/3"});
        QCOMPARE(column(db, "SELECT word_count || '/' || phrase_count || '/' || sentence_count FROM learning_packs "
                            "WHERE pack_id = 'fltrp_grade9b'"),
                 QStringList{"0/0/0"});
    }

    // Loads twice with nothing changed in between. The changed title shows that an existing pack
    // row is not overwritten, and the row counts show that nothing is inserted a second time.
    void reimportKeepsPacksAndProgress()
    {
        StoreFixture store;
        writeGoodAssets(store);
        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();
        store.db().getOrCreateProgress("ogden_850", "word", "go");
        store.db().database().execute("UPDATE learning_packs SET title = 'kept' WHERE pack_id = 'ogden_850'");

        // The terms without files are still empty after the first load, so the second one tries
        // them again and gives the same warnings.
        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();
        QCOMPARE(store.count("SELECT COUNT(*) FROM learning_packs"), 7);
        // Three Ogden words plus the two textbook words that are not blank.
        QCOMPARE(store.count("SELECT COUNT(*) FROM words"), 5);
        QCOMPARE(store.count("SELECT COUNT(*) FROM phrases"), 1);
        QCOMPARE(store.count("SELECT COUNT(*) FROM sentences"), 2);
        QCOMPARE(store.count("SELECT COUNT(*) FROM item_progress"), 1);
        QCOMPARE(column(store.db(), "SELECT title FROM learning_packs WHERE pack_id = 'ogden_850'"), QStringList{"kept"});
    }

    // A learner's file filled by an older build (other files, or before files
    // were fingerprinted) is filled again: new entries arrive, mended ones are
    // replaced, and progress stays on the ids. A file filled by this build is
    // not read again.
    void packsFromOtherFilesAreFilledAgain_data()
    {
        // An SQL statement that puts the revision records into the state an older build would have
        // left.
        QTest::addColumn<QString>("olderBuild");
        QTest::addColumn<QString>("ogdenMeaning"); // Ogden is filled again only when its own files changed
        // Only the grade7a revision differs, so Ogden is left alone and the hand-edited meaning of
        // "go" survives.
        QTest::newRow("other files for the term")
            << "UPDATE builtin_revisions SET revision = 'older' WHERE pack_id = 'fltrp_grade7a'" << "edited";
        // With no revisions at all every pack counts as outdated, so Ogden is refilled too and
        // "go" returns to the meaning in its asset.
        QTest::newRow("before fingerprints") << "DROP TABLE builtin_revisions" << "n. go";
    }
    // Goes through four loads: the first fill, one with nothing changed, one with newer files and
    // one with an unreadable file.
    void packsFromOtherFilesAreFilledAgain()
    {
        QFETCH(QString, olderBuild);
        QFETCH(QString, ogdenMeaning);
        StoreFixture store;
        writeGoodAssets(store);
        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();
        store.db().getOrCreateProgress("ogden_850", "word", "go");
        store.db().getOrCreateProgress("fltrp_grade7a", "word", "g7a_w2");
        // The edit is a marker: it stays as long as a pack is not read again and disappears when
        // its words are replaced.
        store.db().database().execute("UPDATE words SET meaning_zh_cn = 'edited' WHERE raw_id IN ('go', 'g7a_w2')");

        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();
        QCOMPARE(column(store.db(), "SELECT meaning_zh_cn FROM words WHERE raw_id IN ('go', 'g7a_w2')"),
                 (QStringList{"edited", "edited"}));

        // The next build mends a transcription, adds a word at the end of unit 1
        // and no longer has "pen".
        QJsonObject book = textbookWord("g7a_w2", "book", 1);
        book["phonetic"] = "bʊk";
        // The blank g7a_w3 is still in the list, now in front, so the file again has three entries
        // and gives two rows.
        store.writeAsset(StoreFixture::textbookPath("grade7a", "words"),
                         QJsonObject{{"words", QJsonArray{textbookWord("g7a_w3", "", 2), book,
                                                          textbookWord("g7a_w4", "desk", 1)}}});
        // Rewriting the asset does not cause a refill by itself; the stored revision must differ
        // or be absent. Without this statement the load would leave the old words in place.
        store.db().database().exec(olderBuild);
        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();

        QCOMPARE(column(store.db(), "SELECT meaning_zh_cn FROM words WHERE raw_id = 'go'"), QStringList{ogdenMeaning});
        QCOMPARE(column(store.db(), "SELECT phonetic_us FROM words WHERE raw_id = 'g7a_w2'"), QStringList{"bʊk"});
        // "pen" is gone, so a refill also removes rows that the new file no longer has.
        QCOMPARE(column(store.db(), "SELECT raw_id FROM words WHERE pack_id = 'fltrp_grade7a' ORDER BY id"),
                 (QStringList{"g7a_w2", "g7a_w4"}));
        QCOMPARE(column(store.db(), "SELECT word_count FROM learning_packs WHERE pack_id = 'fltrp_grade7a'"),
                 QStringList{"3"});
        // Progress is tied to the pack and the item's text id, not to the word's row, so it
        // outlives the replacement of g7a_w2.
        QCOMPARE(column(store.db(), "SELECT item_id FROM item_progress ORDER BY item_id"),
                 (QStringList{"g7a_w2", "go"}));

        // A newer file that cannot be read leaves the words, and their count, as they were.
        store.writeAsset(StoreFixture::textbookPath("grade7a", "words"), QByteArray("{\"words\": [ broken"));
        // This needs the builtin_revisions table, so in the case that dropped it the previous load
        // must have created it again. It marks every pack as outdated, not just grade7a.
        store.db().database().exec("UPDATE builtin_revisions SET revision = 'older'");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^No words loaded for fltrp_grade7a: "));
        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();
        QCOMPARE(column(store.db(), "SELECT raw_id FROM words WHERE pack_id = 'fltrp_grade7a' ORDER BY id"),
                 (QStringList{"g7a_w2", "g7a_w4"}));
        QCOMPARE(column(store.db(), "SELECT word_count FROM learning_packs WHERE pack_id = 'fltrp_grade7a'"),
                 QStringList{"3"});
    }

    // An object without the expected member counts as an empty list, not as damage. A member that
    // is present but has the wrong type is an error, as damagedTextbookFileRollsBack() shows.
    void phrasesWithoutMemberGiveNoneSilently()
    {
        StoreFixture store;
        writeGoodAssets(store);
        store.writeAsset(StoreFixture::textbookPath("grade7a", "phrases"), QJsonObject{{"title", "no phrases here"}});
        ignoreMissingTextbooks(kOtherTerms);
        // Turns a matching warning into a test failure; without it the warning would only be
        // printed and the test would still pass.
        QTest::failOnWarning(QRegularExpression("No phrases loaded for fltrp_grade7a"));
        store.db().loadBuiltinLearningPacks();
        QCOMPARE(store.count("SELECT phrase_count FROM learning_packs WHERE pack_id = 'fltrp_grade7a'"), 0);
        QCOMPARE(store.count("SELECT sentence_count FROM learning_packs WHERE pack_id = 'fltrp_grade7a'"), 3);
    }

    void damagedOgdenRollsBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("words not an array") << "words.json" << QByteArray(R"({"w": "go"})") << "must hold an array";
        // The first entry is good and the second is bad, so the test can tell a rollback from an
        // import that merely stops at the error.
        QTest::newRow("member of wrong type")
            << "words.json" << QByteArray(R"([{"w": "go", "zh": "v. 去"}, {"w": "come", "zh": 5}])") << "\"zh\" must be a string";
        QTest::newRow("synonyms not an array")
            << "words.json" << QByteArray(R"([{"w": "go", "s": "move"}])") << "\"s\" must be an array";
        QTest::newRow("element not an object") << "words.json" << QByteArray(R"([{"w": "go"}, "come"])") << "not an object";
        QTest::newRow("invalid json") << "words.json" << QByteArray(R"([{"w": "go"},)") << "not valid JSON";
        QTest::newRow("ipa not an object") << "ipa.json" << QByteArray(R"([])") << "must hold an object";
        // Empty content stands for a missing file: the test deletes the asset instead of writing
        // it.
        QTest::newRow("ipa missing") << "ipa.json" << QByteArray() << "cannot read";
    }
    // An error in either words.json or ipa.json must leave Ogden with no words and a count of 0,
    // with a single warning that gives the reason.
    void damagedOgdenRollsBack()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        StoreFixture store;
        writeGoodAssets(store);
        if (content.isEmpty())
            QFile::remove(store.db().assetRoot() + "/assets/" + file);
        else
            store.writeAsset(file, content);

        // The pattern allows any detail between the prefix and the reason, and escape() makes the
        // reason match literally.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Failed to load Ogden 850: .*" + QRegularExpression::escape(reason)));
        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();
        QCOMPARE(store.count("SELECT COUNT(*) FROM words WHERE pack_id = 'ogden_850'"), 0);
        QCOMPARE(store.count("SELECT word_count FROM learning_packs WHERE pack_id = 'ogden_850'"), 0);
        // The textbooks still load.
        QCOMPARE(store.count("SELECT COUNT(*) FROM words WHERE pack_id = 'fltrp_grade7a'"), 2);
    }

    void damagedTextbookFileRollsBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // "words" is present but holds an object, which is an error and not an empty list.
        QTest::newRow("member not an array") << "words" << QByteArray(R"({"words": {"id": 1}})") << "must be an array";
        QTest::newRow("list member not an array")
            << "words" << QByteArray(R"([{"id": 1, "word": "pen"}, {"id": 2, "word": "ink", "synonyms": "a,b"}])")
            << "\"synonyms\" must be an array";
        QTest::newRow("word not a string")
            << "words" << QByteArray(R"([{"id": 1, "word": "pen"}, {"id": 2, "word": 7}])") << "\"word\" must be a string";
        QTest::newRow("phrase list not an array")
            << "phrases" << QByteArray(R"({"phrases": [{"id": 1, "phrase": "a pen", "tags": 3}]})") << "\"tags\" must be an array";
        QTest::newRow("sentence text not a string")
            << "sentences" << QByteArray(R"([{"id": 1, "sentence_zh": "好", "sentence_en": ["x"]}])") << "must be a string";
        QTest::newRow("invalid json") << "sentences" << QByteArray("{") << "not valid JSON";
    }
    // Damages one kind of grade7a and expects only that kind to be empty. With damaged words, for
    // example, the counts still add up to 0 + 1 + 3 = 4.
    void damagedTextbookFileRollsBack()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        StoreFixture store;
        writeGoodAssets(store);
        store.writeAsset(StoreFixture::textbookPath("grade7a", kind), content);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No %1 loaded for fltrp_grade7a: .*%2")
                                                                  .arg(kind, QRegularExpression::escape(reason))));
        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();
        // The kinds have the same names as their tables. A table name cannot be bound as an SQL
        // parameter, so it is put into the query text.
        const QString table = kind;
        QCOMPARE(store.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE pack_id = 'fltrp_grade7a'").arg(table)), 0);
        const QString countColumn = kind == "words" ? "word_count" : kind == "phrases" ? "phrase_count" : "sentence_count";
        QCOMPARE(store.count(QStringLiteral("SELECT %1 FROM learning_packs WHERE pack_id = 'fltrp_grade7a'").arg(countColumn)), 0);
        // The other kinds of the same term are unaffected.
        QCOMPARE(store.count("SELECT word_count + phrase_count + sentence_count FROM learning_packs WHERE pack_id = "
                             "'fltrp_grade7a'") > 0,
                 true);
    }

    // Makes the database itself fail while grade7a is being written. Its rows must disappear with
    // its counts, while Ogden, finished earlier in the same load, stays complete.
    void packIsWrittenWholeOrNotAtAll()
    {
        StoreFixture store;
        writeGoodAssets(store);
        // A failure after a term's files were read, where a kill could also strike.
        store.db().database().exec("CREATE TRIGGER fail_counts BEFORE UPDATE OF word_count ON learning_packs "
                                   "WHEN NEW.pack_id = 'fltrp_grade7a' BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
        // Unlike a damaged asset, a database error is not reduced to a warning but leaves the load
        // as an exception.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.db().loadBuiltinLearningPacks());
        for (const char *table : {"words", "phrases", "sentences"})
            QCOMPARE(store.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE pack_id = 'fltrp_grade7a'").arg(table)), 0);
        QCOMPARE(store.count("SELECT word_count FROM learning_packs WHERE pack_id = 'ogden_850'"), 3);

        // The next start fills the empty pack and does not read the complete one again.
        store.db().database().exec("DROP TRIGGER fail_counts");
        // Ogden is already complete under the current revision, so this damaged file must go
        // unread. Reading it would give an Ogden warning, which the next line turns into a
        // failure.
        store.writeAsset("words.json", QByteArray("damaged"));
        QTest::failOnWarning(QRegularExpression("Ogden"));
        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();
        QCOMPARE(store.count("SELECT COUNT(*) FROM words WHERE pack_id = 'ogden_850'"), 3);
        QCOMPARE(column(store.db(), "SELECT word_count || '/' || phrase_count || '/' || sentence_count FROM "
                                    "learning_packs WHERE pack_id = 'fltrp_grade7a'"),
                 QStringList{"3/1/3"});
        QCOMPARE(store.count("SELECT COUNT(*) FROM words WHERE pack_id = 'fltrp_grade7a'"), 2);
    }

    // Integer members accept whole numbers in the signed 64-bit range, even when written as 12.0.
    // Anything else fails the file instead of being rounded or cut. Text members take a number as
    // text.
    void numbersInATextbookFile_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("number"); // as the file writes it
        QTest::addColumn<QString>("stored"); // typeof and value, or empty when the file fails
        QTest::newRow("largest integer") << "grade" << "9223372036854775807" << "integer 9223372036854775807";
        QTest::newRow("smallest integer") << "grade" << "-9223372036854775808" << "integer -9223372036854775808";
        QTest::newRow("whole real") << "unit_no" << "12.0" << "integer 12";
        // One more than the largest signed 64-bit integer. A conversion through double could not
        // tell it from the largest one, which must be accepted.
        QTest::newRow("just past 64 bits") << "grade" << "9223372036854775808" << "";
        QTest::newRow("huge") << "word_order" << "1e300" << "";
        QTest::newRow("huge negative") << "unit_order" << "-1e19" << "";
        QTest::newRow("fraction") << "unit_no" << "7.5" << "";
        // Compare the spelling with the next row: 1.0e+300 is how SQLite writes a real as text,
        // while the id comes out as 1e+300.
        QTest::newRow("huge in a text member") << "unit_title" << "1e300" << "text 1.0e+300";
        QTest::newRow("huge id") << "id" << "1e300" << "text 1e+300";
    }
    void numbersInATextbookFile()
    {
        QFETCH(QString, member);
        QFETCH(QString, number);
        QFETCH(QString, stored);
        StoreFixture store;
        writeGoodAssets(store);
        // The entry is built as text because a QJsonObject would not keep the number as written,
        // such as 12.0. MEMBER and NUMBER are filled in below, giving for example "unit_no": 12.0.
        QByteArray entry = R"({"id": "n1", "word": "pen", "MEMBER": NUMBER})";
        // The id needs a template of its own, or the object would have two "id" members.
        if (member == "id")
            entry = R"({"word": "pen", "id": NUMBER})";
        store.writeAsset(StoreFixture::textbookPath("grade7a", "words"),
                         "[" + entry.replace("MEMBER", member.toUtf8()).replace("NUMBER", number.toUtf8()) + "]");
        if (stored.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^No words loaded for fltrp_grade7a: .*\"" + member + "\" must be a whole number"));
        ignoreMissingTextbooks(kOtherTerms);
        store.db().loadBuiltinLearningPacks();
        // The id is stored in raw_id; the other members tested have columns of the same name.
        const QString stores = member == "id" ? "raw_id" : member;
        // typeof shows the storage class, so an integer 12 is not mistaken for a real 12.0 or the
        // text "12".
        const QStringList rows = column(store.db(), QStringLiteral("SELECT typeof(%1) || ' ' || %1 FROM words WHERE "
                                                                   "pack_id = 'fltrp_grade7a'").arg(stores));
        // For a rejected number no row at all is expected: the entry is not stored with that
        // member left out.
        QCOMPARE(rows, stored.isEmpty() ? QStringList() : QStringList{stored});
        if (!stored.isEmpty())
            QCOMPARE(store.db().getWordsByPack("fltrp_grade7a").size(), 1); // and the pack reads back
    }

    // Without the learning_packs table the catalogue cannot be written, so the load has to throw
    // instead of warning and carrying on.
    void catalogueFailureReachesTheCaller()
    {
        StoreFixture store;
        store.db().database().exec("DROP TABLE learning_packs");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, store.db().loadBuiltinLearningPacks());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
