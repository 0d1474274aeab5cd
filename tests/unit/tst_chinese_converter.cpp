/*
 * Checks the turning of simplified Chinese into traditional, from the converter up to the records
 * that show it, and the names under which enum members are stored. Phrases go straight to
 * ChineseConverter first. Then the records' script accessors are asked: they show a traditional
 * field of their own where it is filled and convert the simplified text otherwise. If the shared
 * converter is unavailable, initTestCase() fails and Qt Test runs none of the other tests.
 */
#include "core/i18n/chinese_converter.h"
#include "data/records/learning_pack.h"
#include "data/records/mistake.h"
#include "data/records/phrase.h"
#include "data/records/sentence.h"
#include "data/records/word.h"

#include <QMetaEnum>
#include <QRegularExpression>
#include <QTest>

class TestChineseConverter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ChineseConverter::instance().isAvailable()); }

    // Rows where one simplified character has several traditional forms, so a
    // character-by-character table would get at least one of them wrong.
    void phraseLevelConversion_data()
    {
        QTest::addColumn<QString>("simplified");
        QTest::addColumn<QString>("traditional");
        QTest::newRow("发 as hair") << "头发" << "頭髮";
        QTest::newRow("发 as send out") << "发现" << "發現";
        QTest::newRow("干 as dry") << "干净" << "乾淨";
        QTest::newRow("干 as do") << "干活" << "幹活";
        // Here 后 has to stay as it is, while the next row turns it into 後: leaving a character
        // alone can be the right answer too.
        QTest::newRow("后 as queen") << "皇后" << "皇后";
        QTest::newRow("后 as after") << "后来" << "後來";
        // 裡 is the form used in Taiwan, where other traditional text may have 裏, so this row pins
        // the regional variant.
        QTest::newRow("里 inside, Taiwan form") << "里面" << "裡面";
        QTest::newRow("面 as noodles") << "面条" << "麵條";
        QTest::newRow("吃 stays") << "吃饭" << "吃飯";
        QTest::newRow("nothing to change") << "一天" << "一天";
        QTest::newRow("sentence with punctuation") << "过来看看我的画！" << "過來看看我的畫！";
        QTest::newRow("mixed with English") << "v. 来，过来 (come)" << "v. 來，過來 (come)";
        QTest::newRow("plain ASCII") << "An apple a day." << "An apple a day.";
        QTest::newRow("empty") << "" << "";
    }
    void phraseLevelConversion()
    {
        QFETCH(QString, simplified);
        // QTEST compares with the named column of the current row, so that column needs no QFETCH.
        QTEST(ChineseConverter::instance().toTraditional(simplified), "traditional");
        // A second look is served the same (from the cache).
        QTEST(ChineseConverter::instance().toTraditional(simplified), "traditional");
        // The texts are kept in simplified form, so asking for that script gives the input back
        // unchanged.
        QCOMPARE(ChineseConverter::inScript(simplified, ChineseScript::Simplified), simplified);
    }

    void missingConfigPassesTextThrough()
    {
        // Announced before the constructor runs, because the warning comes while the configuration
        // is loaded. The test also fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("OpenCC cannot load no-such-config\\.json"));
        // A separate object, so the shared instance() used by the other tests stays as it was.
        ChineseConverter broken("no-such-config.json");
        QVERIFY(!broken.isAvailable());
        QCOMPARE(broken.toTraditional("头发"), "头发");
    }

    void ownTraditionalFieldWins_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("shown");
        // The own field differs from what OpenCC would give, so the test tells them apart.
        QTest::newRow("own field") << "頭髮絲" << "頭髮絲";
        // An empty own field counts as none, so 头发 is converted to 頭髮. The row above has an extra
        // 絲 that no conversion of 头发 would add.
        QTest::newRow("no own field") << "" << "頭髮";
    }
    void ownTraditionalFieldWins()
    {
        QFETCH(QString, own);
        QFETCH(QString, shown);
        Word word;
        word.meaningZhCn = QStringLiteral("头发");
        word.meaningZhTw = own;
        word.exampleZhCn = QStringLiteral("头发");
        word.exampleZhTw = own;
        QCOMPARE(word.meaningIn(ChineseScript::Traditional), shown);
        QCOMPARE(word.exampleZhIn(ChineseScript::Traditional), shown);
        // The own traditional field must not show up when simplified text is asked for.
        QCOMPARE(word.meaningIn(ChineseScript::Simplified), "头发");

        // The mistakes book shows a word's meaning as its card does.
        Mistake mistake;
        mistake.meaning = QStringLiteral("头发");
        mistake.meaningTw = own;
        QCOMPARE(mistake.meaningIn(ChineseScript::Traditional), shown);
    }

    void recordsWithoutOwnFieldConvert()
    {
        // Only simplified fields are filled from here on, so each accessor asked for traditional
        // text has to convert.
        Word word;
        word.coreSense = QStringLiteral("发现新东西");
        Phrase phrase;
        phrase.meaningZh = QStringLiteral("洗干净");
        phrase.exampleZh = QStringLiteral("把手洗干净。");
        phrase.usageNoteZh = QStringLiteral("后面接名词");
        Sentence sentence;
        sentence.sentenceZh = QStringLiteral("我的头发很长。");
        LearningPack pack;
        pack.title = QStringLiteral("七年级上册");
        pack.subtitle = QStringLiteral("外研版 · 单词");
        const auto t = ChineseScript::Traditional;
        QCOMPARE(word.coreSenseIn(t), "發現新東西");
        QCOMPARE(phrase.meaningIn(t), "洗乾淨");
        QCOMPARE(phrase.exampleZhIn(t), "把手洗乾淨。");
        QCOMPARE(phrase.usageNoteIn(t), "後面接名詞");
        QCOMPARE(sentence.translationIn(t), "我的頭髮很長。");
        QCOMPARE(pack.titleIn(t), "七年級上冊");
        QCOMPARE(pack.subtitleIn(t), "外研版 · 單詞");
        // Asked after the traditional title, so this also shows that converting left the stored
        // title alone.
        QCOMPARE(pack.titleIn(ChineseScript::Simplified), "七年级上册");
    }

    // Every member survives the storage boundary, and what is not ours is not guessed.
    void storageNamesRoundTrip()
    {
        // Turns a member into its stored name and back. The name must not be empty, since an empty
        // text is refused on reading, as cardVerdictFromStorage() shows below.
        const auto check = [](auto member, auto fromStorage) {
            const QString name = storageName(member);
            QVERIFY(!name.isEmpty());
            QCOMPARE(fromStorage(name), member);
        };
        // Walks the enum through its meta-object, so a member added later is covered without a
        // change here. `type` only lets decltype name the enum; its value is not used.
        const auto each = [&](QMetaEnum meta, auto fromStorage, auto type) {
            QStringList names;
            for (int i = 0; i < meta.keyCount(); ++i) {
                const auto member = static_cast<decltype(type)>(meta.value(i));
                check(member, fromStorage);
                names.append(storageName(member));
            }
            // Two members sharing a name would leave fewer names than keys, say 3 for 4, and the
            // second could not be read back.
            names.removeDuplicates();
            QCOMPARE(names.size(), meta.keyCount());
        };
        each(QMetaEnum::fromType<ChineseScript>(), chineseScriptFromStorage, ChineseScript{});
        // This reader and the two below give a result that may be empty, unwrapped here so that
        // check() compares plain members.
        each(QMetaEnum::fromType<ItemType>(), [](QStringView s) { return *itemTypeFromStorage(s); }, ItemType{});
        each(QMetaEnum::fromType<CardVerdict>(), [](QStringView s) { return *cardVerdictFromStorage(s); },
             CardVerdict{});
        each(QMetaEnum::fromType<QuizMode>(), [](QStringView s) { return *quizModeFromStorage(s); }, QuizMode{});

        // An unknown script falls back to Simplified, while the other readers return nothing.
        // "Word" with a capital is refused, so case matters.
        QCOMPARE(chineseScriptFromStorage(u"zh_TW"), ChineseScript::Simplified);
        QVERIFY(!itemTypeFromStorage(u"Word"));
        QVERIFY(!cardVerdictFromStorage(u""));
        QVERIFY(!quizModeFromStorage(u"grammar"));
    }
};

QTEST_GUILESS_MAIN(TestChineseConverter)
#include "tst_chinese_converter.moc"
