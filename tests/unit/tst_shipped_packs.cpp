// The packs compiled into the app, imported the way a first start imports them.

#include "core/database/database_helper.h"

#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

// Imports the packs once into a temporary database; the tests then only read from it, so their
// order does not matter.
class TestShippedPacks : public QObject
{
    Q_OBJECT

private:
    // Declared before the database so that it is destroyed after it: the file is closed before its
    // folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHelper> m_db;

    // Returns the single value of a one-column query. The query must yield a row, as COUNT does;
    // first() on an empty result is not allowed.
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        return m_db->database().select(sql, params).first().first().toLongLong();
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<DatabaseHelper>(m_dir.filePath("lumora.db"));
        // The pattern matches every non-empty warning. Set before the import, it turns a complaint
        // about any entry into a failure.
        QTest::failOnWarning(QRegularExpression("."));
        m_db->loadBuiltinLearningPacks(); // from ":/assets", without a single diagnostic
    }

    void ogdenIsComplete()
    {
        // The count recorded with the pack and the rows really stored are checked separately, so a
        // skipped word cannot hide behind a correct total.
        QCOMPARE(count("SELECT word_count FROM learning_packs WHERE pack_id = 'ogden_850'"), 850);
        QCOMPARE(count("SELECT COUNT(*) FROM words WHERE pack_id = 'ogden_850'"), 850);
        QCOMPARE(count("SELECT COUNT(*) FROM words WHERE pack_id = 'ogden_850' AND (phonetic_us = '' OR "
                       "phonetic_uk = '' OR meaning_zh_cn = '' OR example_en = '' OR example_zh_cn = '' OR en = '' "
                       "OR core_sense = '')"),
                 0);
        QCOMPARE(count("SELECT COUNT(DISTINCT category_id) FROM words WHERE pack_id = 'ogden_850'"), 5);
    }

    void textbookTermsImportWithoutSkips_data()
    {
        QTest::addColumn<QString>("pack");
        // Row "grade7a" becomes pack "fltrp_grade7a".
        for (const char *key : {"grade7a", "grade7b", "grade8a", "grade8b", "grade9a", "grade9b"})
            QTest::newRow(key) << QStringLiteral("fltrp_") + key;
    }
    void textbookTermsImportWithoutSkips()
    {
        QFETCH(QString, pack);
        const RowMap counts = m_db->database()
                                  .select("SELECT word_count, phrase_count, sentence_count FROM learning_packs "
                                          "WHERE pack_id = ?",
                                          {pack})
                                  .first();
        // These are lower bounds that catch a pack shipped nearly empty; the exact comparison with
        // the stored rows follows.
        QVERIFY(counts.value("word_count").toInt() >= 200);
        QVERIFY(counts.value("phrase_count").toInt() >= 60);
        QVERIFY(counts.value("sentence_count").toInt() >= 60);
        // Every counted entry became a row: nothing was skipped.
        QCOMPARE(count("SELECT COUNT(*) FROM words WHERE pack_id = ?", {pack}), counts.value("word_count").toLongLong());
        QCOMPARE(count("SELECT COUNT(*) FROM phrases WHERE pack_id = ?", {pack}), counts.value("phrase_count").toLongLong());
        QCOMPARE(count("SELECT COUNT(*) FROM sentences WHERE pack_id = ?", {pack}),
                 counts.value("sentence_count").toLongLong());
        QVERIFY(m_db->getPackUnits(pack).size() >= 6);

        // The context chain has something to show for most words.
        const QList<Word> words = m_db->getWordsByPack(pack);
        int linked = 0;
        for (const Word &word : words) {
            // A word counts once, whether it has a related phrase, a sentence or both.
            if (m_db->getRelatedPhraseForWord(pack, word.word, word.rawId) ||
                m_db->getRelatedSentenceForWord(pack, word.word, word.rawId))
                ++linked;
        }
        // Sixty percent in whole numbers: of 200 words 120 must be linked, since 1200 >= 1200
        // passes and 119 gives 1190.
        QVERIFY2(linked * 10 >= words.size() * 6, qPrintable(QStringLiteral("%1 of %2 linked").arg(linked).arg(words.size())));
    }
};

QTEST_GUILESS_MAIN(TestShippedPacks)
#include "tst_shipped_packs.moc"
