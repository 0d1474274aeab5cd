/*
 * Exercises the review view-model from its pure helpers (hints, judging, option drawing) up to
 * whole quizzes over a temporary store. Book supplies a mistakes list joined to its words, while
 * Quiz adds a study engine and feeds its state to the view-model. Reads, option draws and answer
 * logging finish in the background, so a test waits for the matching future or counter before it
 * looks at the result. The usual path is to start or retry a quiz, wait for the options, answer,
 * wait for the log, and then read the store directly. Signal spies and a marking translator cover
 * messages and texts.
 */
#include "core/database/database_executor.h"
#include "core/theme/app_theme.h"
#include "data/records/tables.h"
#include "fakes/fake_platform.h"
#include "state/app_context.h"
#include "unit/store_fixture.h"
#include "views/learning_tips_view.h"
#include "views/review_view.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

// Shared by the stored words, the mistakes, the engine and the pack state. They must agree on it
// for rows to be found.
const QString kPack = QStringLiteral("test_pack");

// Without an id the text doubles as the raw id, which is enough for tests that only judge an
// answer.
Word word(const QString &text, const QString &rawId = QString())
{
    Word w;
    w.packId = kPack;
    w.rawId = rawId.isEmpty() ? text : rawId;
    w.word = text;
    return w;
}

Mistake mistake(const QString &itemId, const QString &type, int count = 1, const QString &itemType = "word")
{
    Mistake m;
    m.packId = kPack;
    m.itemType = itemType;
    m.itemId = itemId;
    m.mistakeType = type;
    m.mistakeCount = count;
    // Only a word mistake carries a joined word, and here it equals the id. A phrase or sentence
    // has none, just as when the book's read finds no word row to join.
    m.word = itemType == QLatin1String("word") ? std::optional(itemId) : std::nullopt;
    return m;
}

// Marks every text of one context, so a test sees which texts went through tr()
// and when they were read again.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(const char *context) : m_context(context) {}
    // A QTranslator with no file loaded reports itself as empty, and Qt sends no language change
    // event when an empty one is installed. This one has no file but does translate.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char * = nullptr, int = -1) const override
    {
        // A null string tells Qt that this translator has no entry, so texts of other contexts
        // fall through to the next translator or to their source text.
        if (qstrcmp(context, m_context) != 0)
            return QString();
        return QStringLiteral("<") + QString::fromUtf8(source) + QStringLiteral(">");
    }

private:
    const char *m_context;
};

// Installs the translator for the life of the scope.
struct Installed
{
    // Holds a reference, so the translator must be declared before this guard. Locals are
    // destroyed in reverse order, and the guard can then remove the translator while it still
    // exists.
    explicit Installed(QTranslator &translator) : translator(translator)
    {
        QCoreApplication::installTranslator(&translator);
    }
    ~Installed() { QCoreApplication::removeTranslator(&translator); }
    QTranslator &translator;
};

AppSettings settingsIn(ChineseScript script)
{
    AppSettings settings;
    settings.chineseScript = script;
    return settings;
}

const QColor kOrange = QColor::fromRgba(Palette::orange);

// Keeps order and duplicates, so a comparison also checks the asking order and repeated items.
QStringList rawIds(const QList<QuizItem> &items)
{
    QStringList ids;
    for (const QuizItem &item : items)
        ids.append(item.item.rawId);
    return ids;
}

// A content row with every column empty or 0 but the ones given.
void insertContent(DatabaseHelper &db, const TableSchema &table, const QVariantMap &values)
{
    // Walks the table's columns and not the given values, so a new column gets a default without a
    // change here. A misspelt key in `values` is therefore dropped silently and its column stays
    // empty.
    Columns columns;
    for (const Column &column : table.columns())
        columns.append(column.name, values.value(column.name, column.kind == ColumnKind::Integer ? QVariant(0)
                                                                                                  : QVariant(QString())));
    db.database().insert(table.name(), columns);
}

// The book's rows by role name, once its last read has landed.
QList<QVariantMap> bookRows(ReviewViewModel &vm)
{
    MistakeBookModel *book = vm.mistakes();
    // A read that does not complete gives no rows, so the caller's size check fails instead of
    // passing on rows of an earlier read.
    if (!awaitFuture(book->pendingRead()))
        return {};
    QList<QVariantMap> rows;
    // Rows are keyed by role name, the same names a QML delegate would use, so a renamed role
    // shows up as an empty value in the tests.
    const QHash<int, QByteArray> names = book->roleNames();
    for (int i = 0; i < book->rowCount(); ++i) {
        QVariantMap row;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            row.insert(QString::fromUtf8(it.value()), book->data(book->index(i), it.key()));
        rows.append(row);
    }
    return rows;
}

QStringList bookIds(ReviewViewModel &vm)
{
    QStringList ids;
    for (const QVariantMap &row : bookRows(vm))
        ids.append(row["itemId"].toString());
    return ids;
}

// A mistakes book over a store: the words its rows join, and the mistakes,
// each one newer than the next in list order.
struct Book
{
    // Members are built in this order and destroyed in reverse: the view-model goes first, then
    // the executor it points to, then the store under both. Reordering them would leave a pointer
    // to a destroyed object.
    StoreFixture store;
    DatabaseExecutor executor{store.db()};
    ReviewViewModel vm;

    explicit Book(const QList<Mistake> &mistakes, const QHash<QString, QString> &meanings = {})
    {
        store.db().transaction([&] {
            QSet<QString> words;
            for (qsizetype i = 0; i < mistakes.size(); ++i) {
                Mistake m = mistakes.at(i);
                // Several mistakes may name the same word, but its row is inserted once. Phrase
                // and sentence mistakes get no content row here, so their titles stay empty.
                if (m.itemType == QLatin1String("word") && !words.contains(m.itemId)) {
                    words.insert(m.itemId);
                    insertContent(store.db(), Tables::words(),
                                  {{"pack_id", kPack}, {"raw_id", m.itemId}, {"word", m.itemId},
                                   {"meaning_zh_cn", meanings.value(m.itemId)}});
                }
                // The title should come from the join with the words table, not from the copy the
                // helper put in.
                m.word.reset();
                // Entry 0 gets 08:00:00, entry 1 gets 07:59:59 and so on, so a book sorted newest
                // first shows the list in the order it was written.
                m.lastMistakeAt = QDateTime(QDate(2026, 12, 15), QTime(8, 0)).addSecs(-i).toString(Qt::ISODateWithMs);
                store.db().addMistake(m);
            }
        });
        // The executor goes in before the state, because the state is what lets the book start
        // reading for this pack.
        vm.setExecutor(&executor);
        StudyState state;
        state.packId = kPack;
        state.isInitialized = true;
        vm.setStudyState(state);
    }
};

// A temp database holding one pack of hand-made words, an engine over it and
// the view-model wired to both.
struct Quiz
{
    // The order matters for destruction. The view-model is declared after the engine and so goes
    // first, which also ends the stateChanged connection that has it as context. The engine then
    // goes before the preferences, executor and store it was built on.
    StoreFixture store;
    DatabaseExecutor executor{store.db()};
    MemoryPreferenceStore preferences;
    std::unique_ptr<StudyEngine> study;
    ReviewViewModel vm;
    QStringList spoken;

    explicit Quiz(const QStringList &words, const QList<Mistake> &mistakes = {})
    {
        // Ids follow the list: for {"apple", "go"} the store holds w1 = apple and w2 = go, with
        // the meanings "义apple" and "义go". The same text given twice becomes two words with
        // different ids.
        int order = 0;
        for (const QString &text : words) {
            ++order;
            // The words share unit 1 and differ in word_order, which rises with the list. Tests
            // that expect the first words of a pack rely on that. The five placeholders take the
            // pack, id, text, simplified meaning and order.
            store.db().database().execute(
                "INSERT INTO words (pack_id, raw_id, word, category_id, part_of_speech, meaning_zh_cn, meaning_zh_tw,"
                " phonetic_us, phonetic_uk, en, example_en, example_zh_cn, example_zh_tw, audio_us_url, audio_uk_url,"
                " core_sense, synonyms, book_version, publisher, grade, semester, book_name, unit_no, unit_title,"
                " unit_order, word_order, source_note) VALUES (?, ?, ?, '', '', ?, '', '', '', '', '', '', '', '',"
                " '', '', '', '', '', 0, '', '', 1, '', 1, ?, '')",
                {kPack, QStringLiteral("w%1").arg(order), text, QStringLiteral("义") + text, order});
        }
        // Stored before the engine exists, so its first load already sees these mistakes.
        for (Mistake m : mistakes) {
            m.word.reset();
            store.db().addMistake(m);
        }
        study = std::make_unique<StudyEngine>(kPack, executor, preferences, nullptr, nullptr);
        awaitFuture(study->initialLoad());
        vm.setExecutor(&executor); // before the state: the book reads through it
        QObject::connect(study.get(), &StudyEngine::stateChanged, &vm,
                         [this] { vm.setStudyState(study->state()); });
        // Connecting does not replay a signal, and the first load has already finished. The state
        // it produced must be handed over once by hand.
        vm.setStudyState(study->state());
        vm.setStudy(study.get());
        // Keeps the spoken texts in order instead of playing them, so a listening test can compare
        // the last one with the current word.
        vm.setSpeaker([this](const QString &text, const QString &, double) { spoken.append(text); });
        // A fixed seed makes the shuffle the same on each run. Tests that compare the asked order
        // with the stored order depend on it.
        vm.setSeed(7);
        PackState packs;
        LearningPack pack;
        pack.packId = kPack;
        packs.currentPack = pack;
        packs.isLoading = false;
        vm.setPackState(packs);
    }

    bool optionsReady() { return awaitFuture(vm.pendingOptions()); }
    // Answers are written in the background. Reading the tables before this counter is back at 0
    // could miss the last one.
    bool logged() { return QTest::qWaitFor([&] { return vm.logsInFlight() == 0; }, 20000); }
    bool refreshed() { return awaitFuture(study->refreshAllData()); }

    bool startFromPack(QuizMode mode)
    {
        vm.startPackQuiz(mode);
        // The pack's words are read first, so the quiz starts some time after the call. The
        // options are awaited only once it runs, since before that there is no question to draw
        // them for.
        return QTest::qWaitFor([&] { return vm.quizRunning(); }, 20000) && optionsReady();
    }
    bool retry(const QString &itemId, const QString &mode)
    {
        // The view-model retries by row number, so the book must be settled before the row is
        // looked up. The search covers the pages loaded so far, and a mistake further down gives
        // false.
        if (!awaitFuture(vm.mistakes()->pendingRead()))
            return false;
        const QList<Mistake> open = vm.mistakes()->loaded();
        for (int row = 0; row < open.size(); ++row) {
            if (open.at(row).itemId == itemId && open.at(row).mistakeType == mode) {
                vm.retry(row);
                // No wait for the start here: a retry is built from rows already in memory, so the
                // quiz must be running as soon as the call returns. Only its options arrive later.
                return vm.quizRunning() && optionsReady();
            }
        }
        return false;
    }
    // Moves on until the current question asks for `rawId`.
    bool moveTo(const QString &rawId)
    {
        while (vm.current().rawId != rawId) {
            // Stops on the last question instead of calling next(), which would end the round. The
            // search goes forward only and leaves the questions it passes unanswered.
            if (vm.currentIndex() >= vm.count() - 1)
                return false;
            vm.next();
            if (!optionsReady())
                return false;
        }
        return true;
    }
    // Ids count from p1, so the second text is p2. The rows go straight into the store without the
    // engine knowing, so a test calls refreshed() before it relies on them.
    void addPhrases(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            insertContent(store.db(), Tables::phrases(),
                          {{"pack_id", kPack}, {"raw_id", QStringLiteral("p%1").arg(i + 1)}, {"phrase", texts[i]},
                           {"meaning_zh", "短语" + texts[i]}});
    }
    void addSentences(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            insertContent(store.db(), Tables::sentences(),
                          {{"pack_id", kPack}, {"raw_id", QStringLiteral("s%1").arg(i + 1)}, {"sentence_en", texts[i]},
                           {"sentence_zh", "句子" + texts[i]}});
    }
    // Rows of a learner's table as "type/item".
    QStringList typedRows(const QString &table)
    {
        // Resolved mistakes are included, unlike in openMistakes(), so a test can tell a resolved
        // row from a deleted one.
        QStringList rows;
        for (const RowMap &row : store.db().database().select("SELECT item_type, item_id FROM " + table + " ORDER BY id"))
            rows.append(row["item_type"].toString() + "/" + row["item_id"].toString());
        return rows;
    }
    // The first option that differs from the answer. It needs the options to have arrived, and
    // gives an empty string when the answer is the only one.
    QString wrongOption() const
    {
        for (const QString &option : vm.options())
            if (option != vm.current().word)
                return option;
        return QString();
    }
    // Open mistakes as "item/mode×count:answer".
    QStringList openMistakes()
    {
        // One mistake on w1 in meaning mode, answered "go", reads "w1/meaningx1:go". A mistake
        // with no stored answer ends at the colon. Sorting by item and mode keeps the result
        // independent of the order of writing.
        QStringList rows;
        for (const RowMap &row : store.db().database().select(
                 "SELECT item_id, mistake_type, mistake_count, user_answer FROM mistake_items"
                 " WHERE resolved_at = '' ORDER BY item_id, mistake_type"))
            rows.append(QStringLiteral("%1/%2x%3:%4")
                            .arg(row["item_id"].toString(), row["mistake_type"].toString(),
                                 row["mistake_count"].toString(), row["user_answer"].toString()));
        return rows;
    }
};

} // namespace

class TestReviewView : public QObject
{
    Q_OBJECT

private slots:
    void spellingHint_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("hint");
        // Words of one or two letters show no letter at all, only a star and a blank for each.
        // From three letters on the first one is shown and the trailing blank is gone.
        QTest::newRow("go") << "go" << "* * ";
        QTest::newRow("cat") << "cat" << "c * *";
        // The blank inside the phrase counts as a character to hide: nine characters give "i" and
        // eight stars.
        QTest::newRow("ice cream masks the blank") << "ice cream" << "i * * * * * * * *";
        QTest::newRow("apple") << "apple" << "a * * * *";
        QTest::newRow("a") << "a" << "* ";
        QTest::newRow("empty") << "" << "";
    }
    void spellingHint()
    {
        QFETCH(QString, word);
        QTEST(ReviewViewModel::spellingHint(word), "hint");
    }

    void judging_data()
    {
        QTest::addColumn<bool>("spelling");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("right");
        // Typing is judged leniently, with outer blanks and letter case ignored. A chosen option
        // is compared exactly, because it was picked from texts the quiz itself offered.
        QTest::newRow("typed with capital and blanks") << true << "  Apple " << "apple" << true;
        QTest::newRow("typed misspelt") << true << "aple" << "apple" << false;
        QTest::newRow("stored with capital, typed small") << true << "english" << "English" << true;
        QTest::newRow("typed nothing") << true << "" << "apple" << false;
        QTest::newRow("chosen exact") << false << "English" << "English" << true;
        QTest::newRow("chosen other case") << false << "english" << "English" << false;
    }
    void judging()
    {
        QFETCH(bool, spelling);
        QFETCH(QString, answer);
        QFETCH(QString, word);
        // The local variable hides the helper of the same name, so the helper needs the "::" in
        // front.
        const Word item = ::word(word);
        QTEST(spelling ? ReviewViewModel::isRightSpelling(answer, item) : ReviewViewModel::isRightChoice(answer, item),
              "right");
    }

    void optionDraw_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("pack");
        QTest::addColumn<int>("size");
        // The size is the answer plus up to three other distinct texts. Here go, cat and dog join
        // apple for 4; in the next row only go and cat are left, which gives 3.
        QTest::newRow("duplicate texts") << "apple" << QStringList{"apple", "apple", "go", "go", "go", "cat", "dog"} << 4;
        QTest::newRow("three distinct words") << "apple" << QStringList{"apple", "go", "go", "cat"} << 3;
        QTest::newRow("only the answer") << "apple" << QStringList{"apple", "apple"} << 1;
        QTest::newRow("empty pack") << "apple" << QStringList{} << 1;
        QTest::newRow("answer outside the pack") << "" << QStringList{"go", "cat", "dog", "go"} << 4;
        // Texts are told apart by exact case, so "Go" and "go" are two options and cat makes
        // three.
        QTest::newRow("case differs") << "Go" << QStringList{"go", "cat"} << 3;
    }
    void optionDraw()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, pack);
        QFETCH(int, size);
        // Collects the option in front for each seed. No row has more than three other texts to
        // draw from, so the set of options is the same for each seed, and over 50 seeds each of
        // them should lead at least once. A row with more candidates could exceed `size` and would
        // break the last check.
        QSet<QString> seenFirst;
        for (quint32 seed = 1; seed <= 50; ++seed) {
            QRandomGenerator random(seed);
            const QStringList options = ReviewViewModel::drawOptions(answer, pack, random);
            QCOMPARE(options.size(), size);
            QCOMPARE(options.count(answer), 1);
            QCOMPARE(QSet<QString>(options.cbegin(), options.cend()).size(), options.size());
            for (const QString &option : options)
                QVERIFY(option == answer || pack.contains(option));
            seenFirst.insert(options.first());
        }
        // Shuffled: the answer is not always in front.
        QCOMPARE(seenFirst.size(), size);
    }

    void retryItems()
    {
        QList<Mistake> list{mistake("w1", "meaning"), mistake("w2", "spelling"), mistake("w1", "spelling"),
                            mistake("w3", "listening"), mistake("p9", "card", 1, "phrase")};
        list[0].meaning = QStringLiteral("义");
        list.append(mistake("w3", "card", 1, "phrase")); // another item that shares a word's id
        // The chosen row comes first and the rest follow in list order. Row 2 is w1, so its other
        // entry in row 0 is left out. The phrase w3 stays beside the word w3, because items are
        // matched by type as well as id.
        QCOMPARE(rawIds(ReviewViewModel::retryItems(list, 2)), (QStringList{"w1", "w2", "w3", "p9", "w3"}));
        // Only repeats of the chosen item are dropped. With row 3 in front, both w1 entries
        // remain, each in its own place.
        QCOMPARE(rawIds(ReviewViewModel::retryItems(list, 3)), (QStringList{"w3", "w1", "w2", "w1", "p9", "w3"}));
        const QList<QuizItem> items = ReviewViewModel::retryItems(list, 0);
        QCOMPARE(items.first().item.word, "w1");
        QCOMPARE(items.first().item.meaningZhCn, "义");
        QCOMPARE(items.first().item.packId, kPack);
        QCOMPARE(items.first().type, ItemType::Word);
        QCOMPARE(items[3].type, ItemType::Phrase);
        QCOMPARE(items.last().type, ItemType::Phrase);
        // The list has six entries, so 6 is one past the end and must give nothing to ask.
        QVERIFY(ReviewViewModel::retryItems(list, 6).isEmpty());
    }

    void titles_data()
    {
        QTest::addColumn<QuizMode>("mode");
        QTest::addColumn<QString>("title");
        QTest::newRow("listening") << QuizMode::Listening << "强化训练: 听音识词";
        QTest::newRow("meaning") << QuizMode::Meaning << "强化训练: 词义选择";
        QTest::newRow("spelling") << QuizMode::Spelling << "强化训练: 拼写冲关";
        // Asked by meaning, and titled so.
        QTest::newRow("card") << QuizMode::Card << "强化训练: 词义选择";
        QTest::newRow("ai_practice") << QuizMode::AiPractice << "强化训练: 词义选择";
        QTest::newRow("recognition") << QuizMode::Recognition << "强化训练: 词义选择";
    }
    void titles()
    {
        QFETCH(QuizMode, mode);
        QTEST(ReviewViewModel::titleForMode(mode), "title");
    }

    void mistakeRows()
    {
        Book book({mistake("w1", "spelling", 2), mistake("p1", "card", 1, "phrase"), mistake("w2", "ai_practice"),
                   mistake("w3", "drawing", 3)},
                  {{"w1", QStringLiteral("苹果")}});
        // This also waits for the book's read, so it has to come before the header check: the
        // count is known only once the read has landed.
        const QList<QVariantMap> rows = bookRows(book.vm);
        QCOMPARE(book.vm.mistakeHeader(), "4 个错词需要消灭");
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0]["title"].toString(), "w1");
        QCOMPARE(rows[0]["meaning"].toString(), "苹果");
        QCOMPARE(rows[1]["title"].toString(), QString()); // a phrase has no joined word
        // The kind reads by its name; one this build does not know shows as stored.
        QCOMPARE(rows[0]["detail"].toString(), "次错误: 2  |  模式: 拼写冲关");
        QCOMPARE(rows[1]["detail"].toString(), "次错误: 1  |  模式: 单词卡片");
        QCOMPARE(rows[2]["detail"].toString(), "次错误: 1  |  模式: AI 魔法小测");
        QCOMPARE(rows[3]["detail"].toString(), "次错误: 3  |  模式: drawing");

        // Content follows the script through the record, not the translator.
        QSignalSpy changed(book.vm.mistakes(), &QAbstractItemModel::dataChanged);
        // The row was stored with a simplified meaning only, so the traditional text has to be
        // derived from it. No translator is installed in this test.
        book.vm.setSettings(settingsIn(ChineseScript::Traditional));
        QVERIFY(!changed.isEmpty());
        QCOMPARE(bookRows(book.vm).first()["meaning"].toString(), "蘋果");
    }

    // A long book is read a page at a time as the list asks for more, newest
    // first with no row twice, ties in time broken by the later entry.
    void largeBookLoadsPageByPage()
    {
        // Two full pages and a last one of 20 rows, so both the step between full pages and the
        // short end are covered.
        constexpr int kMistakes = 2 * MistakeBookModel::kPageSize + 20;
        QList<Mistake> mistakes;
        QStringList expected;
        for (int i = 0; i < kMistakes; ++i)
            mistakes.append(mistake(QStringLiteral("w%1").arg(i), "spelling"));
        // Each second holds three entries, the later one first.
        for (int second = 0; second * 3 < kMistakes; ++second) {
            // Second 0 gives w2, w1, w0 and second 1 gives w5, w4, w3. The minimum keeps the last
            // group inside the list when it holds fewer than three.
            for (int i = qMin(kMistakes, second * 3 + 3) - 1; i >= second * 3; --i)
                expected.append(QStringLiteral("w%1").arg(i));
        }
        // The constructor spaces the mistakes one second apart, which would give no ties. The
        // update below regroups them: ids 1 to 3 get second 59, ids 4 to 6 get second 58. The
        // formula fits up to 180 rows, after which the second would fall below 0.
        Book book(mistakes);
        // Three entries share each second: a page must still continue exactly.
        book.store.db().database().execute(
            "UPDATE mistake_items SET last_mistake_at = '2026-12-15T08:00:' || printf('%02d', 59 - (id - 1) / 3) || '.000'");
        // The update went past the model, so it has to be told to read again.
        book.vm.mistakes()->reload();
        MistakeBookModel *model = book.vm.mistakes();
        QCOMPARE(bookIds(book.vm), expected.mid(0, MistakeBookModel::kPageSize));
        QCOMPARE(model->totalCount(), kMistakes);
        QCOMPARE(book.vm.mistakeHeader(), QStringLiteral("%1 个错词需要消灭").arg(kMistakes));
        for (int page = 2; page <= 3; ++page) {
            QVERIFY(model->canFetchMore({}));
            model->fetchMore({});
            QVERIFY(!model->canFetchMore({})); // one page at a time
            // Waits for the page to land, after which the whole list is compared. A row repeated
            // or skipped at the seam between two pages would shift what follows it.
            QCOMPARE(bookIds(book.vm), expected.mid(0, qMin(kMistakes, page * MistakeBookModel::kPageSize)));
        }
        QVERIFY(!model->canFetchMore({}));
    }

    // Resolving a mistake reaches the book through the engine's new day: the
    // count drops and the row leaves, the pages read so far stay read.
    void resolvingUpdatesCountAndRows()
    {
        QList<Mistake> mistakes;
        for (int i = 0; i < MistakeBookModel::kPageSize + 10; ++i)
            mistakes.append(mistake(QStringLiteral("w%1").arg(i), "meaning"));
        // Only w1 and w2 have a word behind them. The other mistakes are bare ids, which is enough
        // for counting and paging.
        Quiz quiz({"apple", "go"}, mistakes);
        MistakeBookModel *model = quiz.vm.mistakes();
        QStringList ids = bookIds(quiz.vm);
        QCOMPARE(ids.size(), MistakeBookModel::kPageSize);
        QCOMPARE(model->totalCount(), MistakeBookModel::kPageSize + 10);
        const QString resolved = ids.at(1);
        // The later entry comes first, so with kPageSize + 10 mistakes the first page runs down to
        // w10 and w9 waits on the next. When a row leaves the first page, w9 has to move up to
        // keep the page full.
        const QString next = QStringLiteral("w%1").arg(9); // the first row of the next page
        QVERIFY(!ids.contains(next));

        QSignalSpy changed(&quiz.vm, &ReviewViewModel::mistakesChanged);
        QVERIFY(awaitFuture(quiz.study->resolveMistake(resolved, QuizMode::Meaning)));
        ids = bookIds(quiz.vm);
        QCOMPARE(model->totalCount(), MistakeBookModel::kPageSize + 9);
        QCOMPARE(quiz.vm.mistakeHeader(), QStringLiteral("%1 个错词需要消灭").arg(MistakeBookModel::kPageSize + 9));
        QCOMPARE(ids.size(), MistakeBookModel::kPageSize);
        QVERIFY(!ids.contains(resolved));
        QCOMPARE(ids.last(), next);
        QVERIFY(!changed.isEmpty());
    }

    void dashboardEntries()
    {
        ReviewViewModel vm;
        const QVariantList cards = vm.dashboardCards();
        QCOMPARE(cards.size(), 6);
        QStringList routes;
        QList<QuizMode> modes;
        for (const QVariant &card : cards) {
            const QVariantMap entry = card.toMap();
            QVERIFY(entry["colour"].value<QColor>().isValid());
            // A card either starts a quiz mode or leads to a route. A mode card must carry an
            // empty route, so that a click cannot mean both.
            if (entry.contains("mode")) {
                QCOMPARE(entry["route"].toString(), QString());
                modes.append(entry["mode"].value<QuizMode>());
            } else {
                routes.append(entry["route"].toString());
            }
        }
        QCOMPARE(routes, (QStringList{"/learning-tips", "/ai-practice", "/ai-sparring"}));
        QCOMPARE(modes, (QList<QuizMode>{QuizMode::Listening, QuizMode::Meaning, QuizMode::Spelling}));
        QCOMPARE(cards[5].toMap()["title"].toString(), "✍️ 拼写冲关");
        QCOMPARE(cards[5].toMap()["colour"].value<QColor>(), QColor::fromRgba(Palette::purple));
    }

    // A script switch installs the translator first, then reaches the view-models:
    // every text they compose must be read again, whole, through tr().
    void textsFollowTheTranslator()
    {
        Book book({mistake("w1", "meaning", 2)});
        ReviewViewModel &vm = book.vm;
        // Waits for the first read before the spies are set up, so that signals from loading are
        // not taken for signals of the script switch.
        QCOMPARE(bookRows(vm).size(), 1);
        LearningTipsViewModel tips;
        tips.setUserName("小明");
        QSignalSpy mistakes(&vm, &ReviewViewModel::mistakesChanged);
        QSignalSpy dashboard(&vm, &ReviewViewModel::settingsChanged);
        QSignalSpy quiz(&vm, &ReviewViewModel::quizChanged);
        QSignalSpy tipTexts(&tips, &LearningTipsViewModel::scriptChanged);
        QSignalSpy greeting(&tips, &LearningTipsViewModel::greetingChanged);

        // Both translators stand before their guards, so they outlive them at the end of the test.
        MarkingTranslator reviewTranslator("ReviewViewModel");
        MarkingTranslator tipsTranslator("LearningTipsViewModel");
        Installed review(reviewTranslator);
        Installed tipsInstalled(tipsTranslator);
        vm.setSettings(settingsIn(ChineseScript::Traditional));
        tips.setScript(ChineseScript::Traditional);
        QVERIFY(!mistakes.isEmpty() && !dashboard.isEmpty() && !quiz.isEmpty());
        QCOMPARE(tipTexts.size(), 1);
        QCOMPARE(greeting.size(), 1);

        QCOMPARE(vm.mistakeHeader(), "<1 个错词需要消灭>");
        // Two pairs of marks: the mode name is translated on its own and then placed into the
        // line, which is translated as a whole.
        QCOMPARE(bookRows(vm).first()["detail"].toString(), "<次错误: 2  |  模式: <词义选择>>");
        QCOMPARE(ReviewViewModel::titleForMode(QuizMode::Listening), "<强化训练: <听音识词>>");
        // The emoji sits outside the marks, so it is joined to the title after translation and a
        // translation cannot change it.
        QCOMPARE(vm.dashboardCards().first().toMap()["title"].toString(), "🧙\u200D♂️ <学习魔法卡片>");
        QCOMPARE(tips.greeting(), "<Hey 小明，掌握这些神奇的“学习魔法”，能让你的英语学得轻松又好玩哦！✨>");
        const QVariantMap tip = LearningTipsViewModel::tips().first().toMap();
        QCOMPARE(tip["title"].toString(), "<🧩 单词就像乐高积木>");
        QCOMPARE(tip["action"].toString(), "<尝试把今天的单词连成词组>");
        QCOMPARE(tip["route"].toString(), "/study?type=word"); // not a text
    }

    void startTab_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("shared");
        QTest::addColumn<int>("tab");
        // An initial tab of 0 gives way to the shared tab, so 0 and 1 give 1. An initial tab of 1
        // stands on its own, so 1 and 0 also give 1.
        QTest::newRow("main layout reads the shared tab") << 0 << 1 << 1;
        QTest::newRow("main layout, dashboard") << 0 << 0 << 0;
        QTest::newRow("mistakes route") << 1 << 0 << 1;
    }
    void startTab()
    {
        QFETCH(int, initial);
        QFETCH(int, shared);
        QTEST(ReviewViewModel::startTab(initial, shared), "tab");
    }

    void emptyPackGivesTheOrangeMessage()
    {
        Quiz quiz({});
        QSignalSpy messages(&quiz.vm, &ReviewViewModel::message);
        quiz.vm.startPackQuiz(QuizMode::Meaning);
        QVERIFY(messages.count() == 1 || messages.wait(20000)); // a fast store may answer at once
        QCOMPARE(messages.first().at(0).toString(), "词库暂无单词进行此练习，先去多背几个词吧！");
        QCOMPARE(messages.first().at(1).value<QColor>(), kOrange);
        QVERIFY(!quiz.vm.quizRunning());
    }

    // A store that cannot be read gives the orange message, whether the quiz
    // is started from the dashboard or retried from the book.
    void unreadableStoreGivesAMessage_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("dashboard") << false;
        QTest::newRow("retry") << true;
    }
    void unreadableStoreGivesAMessage()
    {
        QFETCH(bool, retry);
        QTemporaryDir dir;
        // A plain file stands where the database path needs a directory, so the store can neither
        // be opened nor created there.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The broken store and its executor are declared before the book, so they outlive the
        // view-model that is switched over to them.
        DatabaseHelper broken(dir.filePath("file/lumora.db"));
        DatabaseExecutor executor(broken);
        // The book was read while the store could still be read.
        Book book({mistake("w1", "meaning")});
        ReviewViewModel &vm = book.vm;
        QCOMPARE(bookRows(vm).size(), 1);
        // From here on new reads fail, while the rows already in the book stay available for the
        // retry.
        vm.setExecutor(&executor);
        QSignalSpy messages(&vm, &ReviewViewModel::message);
        if (retry)
            vm.retry(0);
        else
            vm.startPackQuiz(QuizMode::Meaning);
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 20000);
        QCOMPARE(messages.first().at(0).toString(), "读取单词失败，请稍后再试");
        QCOMPARE(messages.first().at(1).value<QColor>(), kOrange);
        QCOMPARE(vm.quizRunning(), retry); // a retry shows its question; the options never come
        QVERIFY(vm.options().isEmpty());
    }

    void packQuizTakesTheFirstFifteenWords_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("questions");
        QTest::newRow("small pack") << 6 << 6;
        QTest::newRow("large pack") << 20 << 15;
    }
    void packQuizTakesTheFirstFifteenWords()
    {
        QFETCH(int, words);
        QFETCH(int, questions);
        QStringList texts;
        QStringList expected;
        for (int i = 1; i <= words; ++i) {
            texts.append(QStringLiteral("word%1").arg(i));
            // For 20 words the ids w1 to w15 are expected. The test thus checks that the first
            // fifteen are taken and not fifteen at random.
            if (i <= questions)
                expected.append(QStringLiteral("w%1").arg(i));
        }
        Quiz quiz(texts);
        QVERIFY(quiz.startFromPack(QuizMode::Meaning));
        QCOMPARE(quiz.vm.count(), questions);
        QStringList asked = rawIds(quiz.vm.items());
        QVERIFY(asked != expected); // shuffled (seeded, so this holds every run)
        // Sorting as text puts w10 before w2, which does no harm because both lists are sorted the
        // same way.
        asked.sort();
        expected.sort();
        QCOMPARE(asked, expected);
        QCOMPARE(quiz.vm.options().size(), 4);
        QCOMPARE(quiz.vm.promptMeaning(), "义" + quiz.vm.current().word);
    }

    void smallPackQuizEnds()
    {
        // Two distinct texts only: every question still gets its options and the quiz finishes.
        Quiz quiz({"go", "go", "cat"});
        QVERIFY(quiz.startFromPack(QuizMode::Listening));
        QSignalSpy messages(&quiz.vm, &ReviewViewModel::message);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(quiz.vm.counterText(), QStringLiteral("%1 / 3").arg(i + 1));
            QCOMPARE(quiz.vm.options().size(), 2);
            QCOMPARE(quiz.spoken.last(), quiz.vm.current().word);
            quiz.vm.chooseOption(quiz.vm.current().word);
            QVERIFY(quiz.vm.correct());
            // Shown after the answer just to see that next() clears it for the following question.
            quiz.vm.showHint();
            quiz.vm.next();
            if (i < 2) {
                QVERIFY(!quiz.vm.hintShown() && !quiz.vm.answered());
                QVERIFY(quiz.optionsReady());
            }
        }
        // The summary first; closing it brings the tabs and, for a clean round, the green message.
        QVERIFY(quiz.vm.quizRunning() && quiz.vm.finished());
        QCOMPARE(quiz.vm.summaryTitle(), "全部答对，太棒了！🎉");
        QCOMPARE(messages.size(), 0);
        quiz.vm.closeQuiz();
        QVERIFY(!quiz.vm.quizRunning() && !quiz.vm.finished());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(0).toString(), "🎉 恭喜完成这轮强化练习！");
        QCOMPARE(messages.first().at(1).value<QColor>(), QColor::fromRgba(Palette::green));
        // Closing does not wait for the answers still being written, so the store is read only
        // after they are in.
        QVERIFY(quiz.logged());
        QCOMPARE(quiz.openMistakes(), QStringList());
    }

    void rightAnswerResolvesOnlyItsMode()
    {
        Quiz quiz({"apple", "go", "cat", "dog"}, {mistake("w1", "meaning"), mistake("w1", "spelling")});
        QVERIFY(quiz.retry("w1", "meaning"));
        QCOMPARE(quiz.vm.mode(), QuizMode::Meaning);
        QCOMPARE(quiz.vm.quizTitle(), "强化训练: 词义选择");
        QCOMPARE(quiz.vm.count(), 1); // the other entry is the same item
        quiz.vm.chooseOption("apple");
        QVERIFY(quiz.vm.answered() && quiz.vm.correct());
        QVERIFY(quiz.logged());
        // Only the meaning entry was resolved. The spelling one keeps its count of 1 and, as it
        // was stored without an answer, ends at the colon.
        QCOMPARE(quiz.openMistakes(), QStringList{"w1/spellingx1:"});
        quiz.vm.next();
        QVERIFY(quiz.refreshed());
        QCOMPARE(bookRows(quiz.vm).size(), 1);
    }

    void wrongAnswerCountsOnceWithTheLearnersAnswer_data()
    {
        QTest::addColumn<QuizMode>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // An empty `typed` marks the choice case. The wrong option depends on the draw, so the
        // expected answer is filled in during the test.
        QTest::newRow("choice") << QuizMode::Meaning << QString() << QString();
        // The stored answer is the trimmed, small-letter form, not the raw input.
        QTest::newRow("spelling") << QuizMode::Spelling << " Aple " << "aple";
    }
    void wrongAnswerCountsOnceWithTheLearnersAnswer()
    {
        QFETCH(QuizMode, mode);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Quiz quiz({"apple", "go", "cat", "dog"});
        QVERIFY(quiz.startFromPack(mode));
        QVERIFY(quiz.moveTo("w1"));
        if (typed.isEmpty()) {
            stored = quiz.wrongOption();
            quiz.vm.chooseOption(stored);
        } else {
            quiz.vm.setSpellingInput(typed);
            quiz.vm.submitSpelling();
        }
        QVERIFY(quiz.vm.answered() && !quiz.vm.correct());
        QVERIFY(quiz.logged());
        QCOMPARE(quiz.openMistakes(), QStringList{QStringLiteral("w1/%1x1:%2").arg(storageName(mode), stored)});

        // Wrong again in a retry: one more.
        quiz.vm.closeQuiz();
        // The retry looks its row up in the book, so the new mistake must have reached the book
        // first.
        QVERIFY(quiz.refreshed());
        QVERIFY(quiz.retry("w1", storageName(mode)));
        QVERIFY(quiz.moveTo("w1"));
        if (mode == QuizMode::Spelling) {
            quiz.vm.setSpellingInput("appel");
            quiz.vm.submitSpelling();
            stored = "appel";
        } else {
            stored = quiz.wrongOption();
            quiz.vm.chooseOption(stored);
        }
        QVERIFY(quiz.logged());
        // The same row is updated: the count goes from 1 to 2, and the latest answer takes the
        // place of the earlier one.
        QCOMPARE(quiz.openMistakes(), QStringList{QStringLiteral("w1/%1x2:%2").arg(storageName(mode), stored)});
    }

    // Nothing typed is no answer: the question stays open and nothing is written.
    void blankSpellingIsNoAnswer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answered");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("tab and newline") << "\t\n" << false;
        // One letter is an answer, though a wrong one for either word, so it leaves exactly one
        // mistake and one progress row.
        QTest::newRow("a letter") << " a " << true;
    }
    void blankSpellingIsNoAnswer()
    {
        QFETCH(QString, typed);
        QFETCH(bool, answered);
        Quiz quiz({"apple", "go"});
        QVERIFY(quiz.startFromPack(QuizMode::Spelling));
        quiz.vm.setSpellingInput(typed);
        quiz.vm.submitSpelling();
        QCOMPARE(quiz.vm.answered(), answered);
        // Also for the blank inputs: a log started by mistake would have to finish before the
        // empty tables prove anything.
        QVERIFY(quiz.logged());
        QCOMPARE(quiz.openMistakes().size(), answered ? 1 : 0);
        QCOMPARE(quiz.typedRows("item_progress").size(), answered ? 1 : 0);
    }

    void typedWithBlanksAndCapitalIsRight()
    {
        Quiz quiz({"apple", "go"}, {mistake("w1", "spelling")});
        QVERIFY(quiz.retry("w1", "spelling"));
        quiz.vm.showHint();
        QCOMPARE(quiz.vm.hintText(), "提示: a * * * *");
        quiz.vm.setSpellingInput("  Apple ");
        quiz.vm.submitSpelling();
        QVERIFY(quiz.vm.correct());
        QVERIFY(quiz.logged());
        QCOMPARE(quiz.openMistakes(), QStringList());
    }

    // A mistake of the cards, the AI practice or a kind this build does not
    // know is retried as a meaning choice: the meaning is the question.
    void otherModesAskByMeaning_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QuizMode>("mode");
        QTest::addColumn<QStringList>("open");
        QTest::newRow("card") << "card" << QuizMode::Card << QStringList();
        QTest::newRow("ai practice") << "ai_practice" << QuizMode::AiPractice << QStringList();
        // The unknown kind is asked as a card, so the right answer is logged under card. The
        // stored "drawing" entry does not match that and stays open.
        QTest::newRow("unknown kind") << "drawing" << QuizMode::Card << QStringList{"w1/drawingx1:"};
    }
    void otherModesAskByMeaning()
    {
        QFETCH(QString, kind);
        // Five words, so three of the four others are drawn beside the answer.
        Quiz quiz({"apple", "go", "cat", "dog", "red"}, {mistake("w1", kind)});
        QVERIFY(quiz.retry("w1", kind));
        QCOMPARE(quiz.vm.quizTitle(), "强化训练: 词义选择");
        QTEST(quiz.vm.mode(), "mode");
        QVERIFY(quiz.vm.meaningPromptShown());
        QCOMPARE(quiz.vm.promptMeaning(), "义apple");
        QCOMPARE(quiz.vm.options().size(), 4);
        QVERIFY(quiz.vm.options().contains("apple"));
        quiz.vm.chooseOption("apple");
        QVERIFY(quiz.logged());
        QTEST(quiz.openMistakes(), "open");
    }

    // A phrase or sentence mistake, end to end: the book shows it, its retry
    // asks it among items of its type, and the answer is written for its type.
    void phraseAndSentenceMistakes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("phrase") << "phrase" << "p2" << "look after" << "短语look after";
        QTest::newRow("sentence") << "sentence" << "s1" << "I like tea." << "句子I like tea.";
    }
    void phraseAndSentenceMistakes()
    {
        QFETCH(QString, type);
        QFETCH(QString, id);
        QFETCH(QString, text);
        const QStringList phrases{"look at", "look after", "look for", "look up", "get up"};
        const QStringList sentences{"I like tea.", "It is red.", "Go home.", "Sit down."};
        // The mistake is stored before its phrase or sentence exists. The later refresh lets the
        // book find the text.
        Quiz quiz({"apple", "go", "cat", "dog"}, {mistake(id, "card", 1, type)});
        quiz.addPhrases(phrases);
        quiz.addSentences(sentences);
        QVERIFY(quiz.refreshed());
        // value(0) gives an empty map when the book has no rows, so the next comparison fails with
        // a message instead of the test reading out of bounds.
        const QVariantMap row = bookRows(quiz.vm).value(0);
        QCOMPARE(row["title"].toString(), text);
        QTEST(row["meaning"].toString(), "meaning");

        QVERIFY(quiz.retry(id, "card"));
        QCOMPARE(quiz.vm.current().word, text);
        QTEST(quiz.vm.promptMeaning(), "meaning");
        QCOMPARE(quiz.vm.options().size(), 4);
        // Both lists hold at least four texts, enough for a full set of options from one type. A
        // word such as "apple" among them would show that the types were mixed.
        const QStringList pool = type == "phrase" ? phrases : sentences;
        for (const QString &option : quiz.vm.options())
            QVERIFY2(pool.contains(option), qPrintable(option));

        // Wrong once, then right in a second retry: the mistake is resolved.
        quiz.vm.chooseOption(quiz.wrongOption());
        QVERIFY(quiz.logged());
        QCOMPARE(quiz.openMistakes().size(), 1);
        quiz.vm.closeQuiz();
        QVERIFY(quiz.refreshed());
        QVERIFY(quiz.retry(id, "card"));
        quiz.vm.chooseOption(text);
        QVERIFY(quiz.vm.correct());
        QVERIFY(quiz.logged());
        QCOMPARE(quiz.openMistakes(), QStringList());
        // Two answers leave one progress row, under the item's own type. The mistake row is also
        // still there: resolving marks it and does not delete it.
        QCOMPARE(quiz.typedRows("item_progress"), QStringList{type + "/" + id});
        QCOMPARE(quiz.typedRows("mistake_items"), QStringList{type + "/" + id});
    }

    void closingKeepsWhatWasAnswered()
    {
        Quiz quiz({"apple", "go", "cat", "dog"});
        QVERIFY(quiz.startFromPack(QuizMode::Meaning));
        QSignalSpy messages(&quiz.vm, &ReviewViewModel::message);
        // The shuffle decides which question comes first, so its id is read here instead of being
        // assumed.
        const QString asked = quiz.vm.current().rawId;
        const QString chosen = quiz.wrongOption();
        quiz.vm.chooseOption(chosen);
        quiz.vm.closeQuiz();
        QVERIFY(!quiz.vm.quizRunning());
        QVERIFY(quiz.logged());
        QCOMPARE(quiz.openMistakes(), QStringList{QStringLiteral("%1/meaningx1:%2").arg(asked, chosen)});
        QCOMPARE(messages.size(), 0);
        // Choosing after the close changes nothing.
        quiz.vm.chooseOption(chosen);
        // Checked without waiting: a late choice must not even start a write.
        QCOMPARE(quiz.vm.logsInFlight(), 0);
    }

    // Closing or finishing reloads the mistakes book once every answer is
    // written, so it shows the learner's last answers with their full count.
    void bookShowsTheAnswersAfterTheQuiz_data()
    {
        QTest::addColumn<bool>("finish");
        QTest::newRow("closed after one answer") << false;
        QTest::newRow("finished right after the last answer") << true;
    }

    void bookShowsTheAnswersAfterTheQuiz()
    {
        QFETCH(bool, finish);
        Quiz quiz({"apple", "go"});
        QVERIFY(quiz.startFromPack(QuizMode::Meaning));
        quiz.vm.chooseOption(quiz.wrongOption());
        if (finish) {
            quiz.vm.next();
            QVERIFY(quiz.optionsReady());
            quiz.vm.chooseOption(quiz.wrongOption());
            // The move comes straight after the answer, without logged(), so the reload has to
            // wait for the write by itself.
            quiz.vm.next(); // while the answer is still being written
            QVERIFY(quiz.vm.finished()); // the book reloads under the summary
        } else {
            quiz.vm.closeQuiz();
            QVERIFY(!quiz.vm.quizRunning());
        }
        const int expected = finish ? 2 : 1;
        // Polls the row count and does not call refreshed(), because a refresh made by the test
        // would hide a missing reload.
        QTRY_COMPARE_WITH_TIMEOUT(quiz.vm.mistakes()->rowCount(), expected, 20000);
        QVERIFY(quiz.logged());
        // The engine's own count must agree with the book. It is checked once loading is over, so
        // that a half-updated state is not accepted.
        QTRY_VERIFY_WITH_TIMEOUT(quiz.study->state().activeMistakeCount == expected
                                     && !quiz.study->state().isLoading, 20000);
        for (const QVariantMap &row : bookRows(quiz.vm))
            QVERIFY2(row["detail"].toString() == "次错误: 1  |  模式: 词义选择", qPrintable(row["detail"].toString()));
    }

    // The round ends on a summary: how many right and wrong, and the words to
    // look at again, whatever the share of wrong answers.
    void roundEndsOnASummary_data()
    {
        QTest::addColumn<QList<bool>>("right"); // per question, in asking order
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("wrongWords");
        QTest::newRow("all right") << QList<bool>{true, true, true, true} << "全部答对，太棒了！🎉"
                                   << "答对 4 题，答错 0 题" << 0;
        QTest::newRow("half wrong") << QList<bool>{true, false, true, false} << "本轮练习完成！"
                                    << "答对 2 题，答错 2 题" << 2;
        QTest::newRow("all wrong") << QList<bool>{false, false, false, false} << "本轮练习完成！"
                                   << "答对 0 题，答错 4 题" << 4;
    }
    void roundEndsOnASummary()
    {
        QFETCH(QList<bool>, right);
        QFETCH(int, wrongWords);
        Quiz quiz({"apple", "go", "cat", "dog"});
        QVERIFY(quiz.startFromPack(QuizMode::Meaning));
        // Gathers the missed words in asking order, the order the summary is expected to list them
        // in.
        QStringList missed;
        for (qsizetype i = 0; i < right.size(); ++i) {
            QCOMPARE(quiz.vm.counterText(), QStringLiteral("%1 / 4").arg(i + 1));
            QVERIFY(!quiz.vm.finished());
            if (right[i]) {
                quiz.vm.chooseOption(quiz.vm.current().word);
            } else {
                missed.append(quiz.vm.current().word);
                quiz.vm.chooseOption(quiz.wrongOption());
            }
            quiz.vm.next();
            // After the last question there is nothing left to draw options for, so the wait is
            // skipped.
            if (i < right.size() - 1)
                QVERIFY(quiz.optionsReady());
        }
        QVERIFY(quiz.vm.finished());
        QTEST(quiz.vm.summaryTitle(), "title");
        QTEST(quiz.vm.summaryLine(), "line");
        QCOMPARE(quiz.vm.wrongWords(), missed);
        QCOMPARE(quiz.vm.wrongWords().size(), wrongWords);
        quiz.vm.next(); // the summary takes no more answers
        quiz.vm.chooseOption("apple");
        // The two calls above came after the end. A total of 4 shows that neither was counted as a
        // fifth answer.
        QCOMPARE(quiz.vm.rightCount() + quiz.vm.wrongCount(), 4);
        QVERIFY(quiz.logged());
        QCOMPARE(quiz.openMistakes().size(), wrongWords);
    }

    // Speech that cannot be played is said once per quiz, in orange.
    void speechFailureIsSaidOncePerQuiz_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("said");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("every question") << 4 << 1;
    }
    void speechFailureIsSaidOncePerQuiz()
    {
        QFETCH(int, failures);
        QFETCH(int, said);
        Quiz quiz({"apple", "go", "cat", "dog"});
        QVERIFY(quiz.startFromPack(QuizMode::Listening));
        QSignalSpy messages(&quiz.vm, &ReviewViewModel::message);
        for (int i = 0; i < failures; ++i)
            quiz.vm.noteSpeechFailure();
        QCOMPARE(messages.size(), said);
        if (said) {
            QCOMPARE(messages.first().at(0).toString(), "暂时无法播放发音，请检查电脑的声音设置");
            QCOMPARE(messages.first().at(1).value<QColor>(), kOrange);
        }
        // The next quiz says it again, once.
        quiz.vm.closeQuiz();
        QVERIFY(quiz.startFromPack(QuizMode::Listening));
        quiz.vm.noteSpeechFailure();
        quiz.vm.noteSpeechFailure();
        // The spy has run since the first quiz, so its count covers both: with no failures in the
        // first it is 0 + 1, otherwise 1 + 1. It also shows that closing an unanswered quiz adds
        // no message.
        QCOMPARE(messages.size(), said + 1);
    }

    // A person emoji with a sign is one symbol only with the joiner between them.
    void emojiKeepTheirJoiner_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("wizard card") << ReviewViewModel().dashboardCards().first().toMap()["title"].toString();
        QTest::newRow("superhero tip") << LearningTipsViewModel::tips().at(3).toMap()["title"].toString();
    }
    void emojiKeepTheirJoiner()
    {
        QFETCH(QString, text);
        // In the wizard title the person takes positions 0 and 1 as a surrogate pair, the joiner
        // is at 2 and the sign at 3. The lookups before the sign therefore need it to be found
        // past the start.
        const qsizetype sign = text.indexOf(QChar(0x2642));
        QVERIFY(sign > 0);
        QCOMPARE(text.at(sign - 1), QChar(0x200D));
        QVERIFY(text.at(sign - 2).isLowSurrogate()); // right after the person
    }

    void tips()
    {
        const QVariantList tips = LearningTipsViewModel::tips();
        QCOMPARE(tips.size(), 6);
        QCOMPARE(tips[2].toMap()["activeTab"].toInt(), 1);
        QCOMPARE(tips[2].toMap()["reviewTab"].toInt(), 1);
        QCOMPARE(tips[3].toMap()["activeTab"].toInt(), 3);
        // A missing key would read as 0 through toInt(), so -1 shows that the value is really set.
        QCOMPARE(tips[3].toMap()["reviewTab"].toInt(), -1);
        QCOMPARE(tips[4].toMap()["route"].toString(), "/ai-practice");
        for (int i : {0, 1, 5})
            QCOMPARE(tips[i].toMap()["route"].toString(), "/study?type=word");
        LearningTipsViewModel vm;
        vm.setUserName("小明");
        QCOMPARE(vm.greeting(), "Hey 小明，掌握这些神奇的“学习魔法”，能让你的英语学得轻松又好玩哦！✨");
    }
};

// Creates the application object that the translators are installed on and whose event loop
// delivers the background results the tests wait for.
QTEST_MAIN(TestReviewView)
#include "tst_review_view.moc"
