/*
 * Checks what the pack home screen and the pack picker show, by testing their view models without
 * any window. Most tests hand a made-up PackState or StudyState to the view model and compare the
 * texts, counts and flags it derives. Others load the shipped packs into a temporary database or
 * point the executor at a path that cannot be opened, then wait until the loading flag clears.
 * Rows come out of the view models as lists of maps, which the helpers at the top reduce to one
 * value per row for comparison.
 */
#include "core/database/database_executor.h"
#include "fakes/fake_platform.h"
#include "views/pack_home_view.h"
#include "views/pack_selection_view.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a pack from its counts alone. The title repeats the id, and the remaining fields keep
// their defaults.
LearningPack pack(const QString &id, int words, int phrases, int sentences)
{
    LearningPack p;
    p.packId = id;
    p.title = id;
    p.wordCount = words;
    p.phraseCount = phrases;
    p.sentenceCount = sentences;
    return p;
}

// The one pack is both the whole list and the current choice. Loading is switched off explicitly,
// so a test that wants a loading state has to set it.
PackState loadedWith(const LearningPack &current)
{
    PackState state;
    state.allPacks = {current};
    state.currentPack = current;
    state.isLoading = false;
    return state;
}

// Values are turned into text: a bool becomes "true" or "false", which the picker test counts. A
// missing key gives an empty string, so the result keeps one entry per row.
QStringList column(const QVariantList &rows, const QString &key)
{
    QStringList values;
    for (const QVariant &row : rows)
        values.append(row.toMap().value(key).toString());
    return values;
}

// Keeps the order of the entries, so comparing the result also checks the order on the screen.
QList<ItemType> types(const QVariantList &entries)
{
    QList<ItemType> values;
    for (const QVariant &entry : entries)
        values.append(entry.toMap().value("type").value<ItemType>());
    return values;
}

// A real database with the shipped packs, reached through its executor.
struct ShippedStore
{
    // The order matters: the directory supplies the database path and is destroyed last. The
    // database starts out empty; a test fills it with loadBuiltinLearningPacks() or by creating a
    // PackManager.
    QTemporaryDir dir;
    DatabaseHelper db{dir.filePath("lumora.db")};
    DatabaseExecutor executor{db};
    MemoryPreferenceStore preferences;
};

} // namespace

class TestPackViews : public QObject
{
    Q_OBJECT

private slots:
    // The rows stand on both sides of each limit: the message changes at 10, 50, 100 and 300
    // mastered words. For example, 49 still gives the sprout text and 50 the sapling.
    void growthMessage_data()
    {
        QTest::addColumn<int>("mastered");
        QTest::addColumn<QString>("message");
        const QString seed = "播下一颗英语种子，每天浇灌 5 分钟吧！";
        const QString sprout = "小种子发芽啦！它需要更多单词水分。";
        const QString sapling = "小树苗正在茁壮成长，继续加油！";
        const QString leaves = "哇！成长树已经长出了繁茂的小叶子！";
        const QString full = "你的英语成长树已经枝繁叶茂啦！";
        QTest::newRow("0") << 0 << seed;
        QTest::newRow("9") << 9 << seed;
        QTest::newRow("10") << 10 << sprout;
        QTest::newRow("49") << 49 << sprout;
        QTest::newRow("50") << 50 << sapling;
        QTest::newRow("99") << 99 << sapling;
        QTest::newRow("100") << 100 << leaves;
        QTest::newRow("299") << 299 << leaves;
        QTest::newRow("300") << 300 << full;
        QTest::newRow("5000") << 5000 << full;
    }
    void growthMessage()
    {
        QFETCH(int, mastered);
        PackHomeViewModel vm;
        StudyState study;
        study.stats.mastered = mastered;
        vm.setStudyState(study);
        // No pack is set, so the message depends on the number of mastered words and not on the
        // size of the pack.
        QTEST(vm.growthMessage(), "message");
    }

    // The share is kept between 0.01 and 1: 12 of 300 is 0.04, 2 of 1000 would be 0.002 and is
    // raised to 0.01, and 320 of 300 is cut to 1.
    void progress_data()
    {
        QTest::addColumn<int>("mastered");
        QTest::addColumn<int>("words");
        QTest::addColumn<qreal>("progress");
        QTest::newRow("share") << 12 << 300 << 0.04;
        QTest::newRow("nothing yet shows a sliver") << 0 << 300 << 0.01;
        QTest::newRow("below the sliver") << 2 << 1000 << 0.01;
        QTest::newRow("empty pack") << 0 << 0 << 0.01;
        // With no words there is nothing to divide by, yet a mastered count above zero must fill
        // the bar and not give an infinite value.
        QTest::newRow("empty pack, mastered elsewhere") << 3 << 0 << 1.0;
        QTest::newRow("more than the pack") << 320 << 300 << 1.0;
        QTest::newRow("all of it") << 300 << 300 << 1.0;
    }
    void progress()
    {
        QFETCH(int, mastered);
        QFETCH(int, words);
        QFETCH(qreal, progress);
        // QCOMPARE allows for rounding between floating-point numbers, so 12 / 300 may be compared
        // with 0.04.
        QCOMPARE(PackHomeViewModel::progressFor(mastered, words), progress);
    }

    // Pack and study state arrive through separate setters, and the line joins a number from each.
    // The first half has no study state yet and must show zeros.
    void masteryLineAndCounts()
    {
        PackHomeViewModel vm;
        vm.setPackState(loadedWith(pack("p", 0, 0, 0)));
        QCOMPARE(vm.masteryLine(), "已掌握: 0 / 0");
        QCOMPARE(vm.progress(), 0.01);

        vm.setPackState(loadedWith(pack("p", 300, 0, 0)));
        StudyState study;
        study.stats.mastered = 12;
        vm.setStudyState(study);
        QCOMPARE(vm.masteryLine(), "已掌握: 12 / 300");
    }

    void todayTaskCountsWordsOnly_data()
    {
        QTest::addColumn<int>("newWords");
        QTest::addColumn<int>("dueWords");
        QTest::addColumn<bool>("hasTask");
        QTest::newRow("nothing but phrases and sentences") << 0 << 0 << false;
        QTest::newRow("new words") << 3 << 0 << true;
        QTest::newRow("due words") << 0 << 1 << true;
    }
    void todayTaskCountsWordsOnly()
    {
        QFETCH(int, newWords);
        QFETCH(int, dueWords);
        StudyState study;
        // Creates that many default words; only the size of the lists matters here.
        study.todayNewWords = QList<Word>(newWords);
        study.todayReviewWords = QList<Word>(dueWords);
        // Every row also has four new phrases and two due sentences. If they counted, the first
        // row would wrongly report a task for today.
        study.todayNewPhrases = QList<Phrase>(4);
        study.todayReviewSentences = QList<Sentence>(2);
        PackHomeViewModel vm;
        vm.setStudyState(study);
        QCOMPARE(vm.newToday(), newWords);
        QCOMPARE(vm.dueToday(), dueWords);
        QTEST(vm.hasTodayTask(), "hasTask");
    }

    // The home screen counts as loading while either of the two states is loading; each row
    // switches on at most one of them.
    void loading_data()
    {
        QTest::addColumn<bool>("packLoading");
        QTest::addColumn<bool>("studyLoading");
        QTest::newRow("packs") << true << false;
        QTest::newRow("study") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void loading()
    {
        QFETCH(bool, packLoading);
        QFETCH(bool, studyLoading);
        PackState packs = loadedWith(pack("p", 1, 0, 0));
        packs.isLoading = packLoading;
        StudyState study;
        study.isLoading = studyLoading;
        PackHomeViewModel vm;
        vm.setPackState(packs);
        vm.setStudyState(study);
        QCOMPARE(vm.isLoading(), packLoading || studyLoading);
    }

    // Word study is offered in every row, while phrases and sentences appear only when the pack
    // has some.
    void entries_data()
    {
        QTest::addColumn<int>("phrases");
        QTest::addColumn<int>("sentences");
        QTest::addColumn<QList<ItemType>>("kinds");
        QTest::newRow("words only") << 0 << 0 << QList<ItemType>{ItemType::Word};
        QTest::newRow("phrases") << 12 << 0 << QList<ItemType>{ItemType::Word, ItemType::Phrase};
        QTest::newRow("sentences without phrases") << 0 << 40 << QList<ItemType>{ItemType::Word, ItemType::Sentence};
        QTest::newRow("everything") << 12 << 40
                                    << QList<ItemType>{ItemType::Word, ItemType::Phrase, ItemType::Sentence};
    }
    void entries()
    {
        QFETCH(int, phrases);
        QFETCH(int, sentences);
        PackHomeViewModel vm;
        vm.setPackState(loadedWith(pack("p", 250, phrases, sentences)));
        StudyState study;
        study.activeMistakeCount = 3;
        vm.setStudyState(study);
        const QVariantList entries = vm.entries();
        // Compares the kinds as an ordered list, so words come first, then phrases, then
        // sentences.
        QTEST(types(entries), "kinds");
        QCOMPARE(vm.mistakesLine(), "3 个未解决");

        // Each entry opens the study page of its own type, with its own count.
        const QMap<ItemType, QStringList> expected{
            {ItemType::Word, {"单词学习", "250 个词", "/study?type=word"}},
            {ItemType::Phrase, {"短语学习", "12 个搭配", "/study?type=phrase"}},
            {ItemType::Sentence, {"句子学习", "40 个句子", "/study?type=sentence"}},
        };
        // Looks up the expected texts by the entry's own type, so the same table serves rows with
        // one, two or three entries. The counts 12 and 40 match the rows in which those kinds
        // appear.
        for (const QVariant &row : entries) {
            const QVariantMap entry = row.toMap();
            const QStringList shown{entry.value("title").toString(), entry.value("countLine").toString(),
                                    entry.value("path").toString()};
            QCOMPARE(shown, expected.value(entry.value("type").value<ItemType>()));
        }
    }

    void scriptSwitchRenotifies()
    {
        // The translation is already installed when the script reaches the
        // view-models: each must re-announce its texts.
        PackHomeViewModel home;
        // The spies are connected before the script is set, so each count covers exactly the
        // announcements made by the calls below.
        QSignalSpy homeChanged(&home, &PackHomeViewModel::changed);
        QSignalSpy unitsChanged(&home, &PackHomeViewModel::unitsChanged);
        PackSelectionViewModel picker;
        QSignalSpy packsChanged(&picker, &PackSelectionViewModel::packsChanged);

        // The home view model has two signals to send, one for its general texts and one for the
        // unit list; the picker needs one for its packs.
        home.setChineseScript(ChineseScript::Traditional);
        picker.setChineseScript(ChineseScript::Traditional);
        QCOMPARE(homeChanged.count(), 1);
        QCOMPARE(unitsChanged.count(), 1);
        QCOMPARE(packsChanged.count(), 1);

        // The same script again is no change.
        home.setChineseScript(ChineseScript::Traditional);
        picker.setChineseScript(ChineseScript::Traditional);
        QCOMPARE(homeChanged.count(), 1);
        QCOMPARE(unitsChanged.count(), 1);
        QCOMPARE(packsChanged.count(), 1);
    }

    // Compares the number of units and the complete first row, including the path it opens. The
    // first textbook begins with unit 0, so zero has to work as a real unit number.
    void unitsOfShippedPacks_data()
    {
        QTest::addColumn<QString>("packId");
        QTest::addColumn<ChineseScript>("script");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QVariantMap>("first");
        QTest::newRow("textbook") << "fltrp_grade7a" << ChineseScript::Simplified << 7
            << QVariantMap{{"number", "0"}, {"title", "Welcome to Junior High"}, {"countLine", "75 个词"},
                           {"path", "/study?type=word&unit=0"}};
        QTest::newRow("textbook, traditional titles") << "fltrp_grade7b" << ChineseScript::Traditional << 6
            << QVariantMap{{"number", "1"}, {"title", "Animal Friends"}, {"countLine", "49 个词"},
                           {"path", "/study?type=word&unit=1"}};
        // A list without units shows its five categories as units.
        QTest::newRow("Ogden: its categories") << "ogden_850" << ChineseScript::Simplified << 5
            << QVariantMap{{"number", "1"}, {"title", "动作/操作 (Operations)"}, {"countLine", "100 个词"},
                           {"path", "/study?type=word&category=op"}};
    }
    void unitsOfShippedPacks()
    {
        QFETCH(QString, packId);
        QFETCH(ChineseScript, script);
        ShippedStore store;
        // The shipped packs are loaded and waited for first, because the view model only reads
        // what is already in the store.
        QVERIFY(awaitFuture(store.executor.run([](DatabaseHelper &db) { db.loadBuiltinLearningPacks(); })));

        PackHomeViewModel vm;
        vm.setExecutor(&store.executor);
        vm.setChineseScript(script);
        // Only the id matters for finding the units. The word count of 1 is made up and must not
        // show in the result.
        vm.setPackState(loadedWith(pack(packId, 1, 0, 0)));
        // The list already counts as loading once a pack is set, before loadUnits() is called, so
        // the screen never takes "not read yet" for "no units".
        QVERIFY(vm.unitsLoading());
        QVERIFY(!vm.showUnits());
        // A fast store may answer before loadUnits() returns: only the end state is certain.
        vm.loadUnits();
        QTRY_VERIFY_WITH_TIMEOUT(!vm.unitsLoading(), 20000);
        QVERIFY(vm.showUnits());
        // The cast matches the int type of the data column; QTEST compares values of the same
        // type.
        QTEST(int(vm.units().size()), "rows");
        QTEST(vm.units().first().toMap(), "first");
        // Ordered by unit number.
        const QStringList numbers = column(vm.units(), "number");
        // Compares neighbours as numbers, since as text "10" would sort before "9". The strict
        // comparison also rules out two units with the same number.
        for (qsizetype i = 1; i < numbers.size(); ++i)
            QVERIFY(numbers.at(i - 1).toInt() < numbers.at(i).toInt());
    }

    void unitTitle_data()
    {
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("own title") << QVariant(qint64(3)) << "Sports and Games" << "Sports and Games";
        QTest::newRow("no title") << QVariant(qint64(3)) << "" << "Unit 3";
        // Zero is a valid number and must not be treated as missing.
        QTest::newRow("unit zero") << QVariant(qint64(0)) << "" << "Unit 0";
    }
    void unitTitle()
    {
        QFETCH(QVariant, number);
        QFETCH(QString, title);
        QTEST(PackHomeViewModel::unitTitleFor(number, title), "shown");
    }

    void unitsWithoutPackOrStore()
    {
        // No current pack: nothing to read, the list stays hidden.
        PackHomeViewModel none;
        PackState empty;
        empty.isLoading = false;
        none.setPackState(empty);
        // No executor has been set on this view model either, so the call must return without
        // touching a store and without leaving the loading flag on.
        none.loadUnits();
        QVERIFY(!none.unitsLoading());
        QVERIFY(!none.showUnits());

        // A store that cannot open: the flag clears, the list stays empty.
        QTemporaryDir dir;
        // An ordinary file takes the place where the database path expects a directory. Nothing
        // can be created below a file, so opening "file/lumora.db" fails.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DatabaseHelper broken(dir.filePath("file/lumora.db"));
        DatabaseExecutor executor(broken);
        PackHomeViewModel vm;
        vm.setExecutor(&executor);
        vm.setPackState(loadedWith(pack("ogden_850", 850, 0, 0)));
        vm.loadUnits();
        // The failed read must still end the loading state; otherwise the screen would wait for
        // ever.
        QTRY_VERIFY_WITH_TIMEOUT(!vm.unitsLoading(), 20000);
        QVERIFY(vm.units().isEmpty());
        QVERIFY(!vm.showUnits());
    }

    void statTags_data()
    {
        QTest::addColumn<LearningPack>("pack");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("words only") << pack("a", 850, 0, 0) << QStringList{"850"} << QStringList{"单词"};
        // The word tag stays even at 0, while phrase and sentence tags are left out when their
        // count is 0. Without this exception the card would have no tag at all.
        QTest::newRow("no words still shows the word tag")
            << pack("b", 0, 0, 0) << QStringList{"0"} << QStringList{"单词"};
        QTest::newRow("sentences without phrases")
            << pack("c", 200, 0, 35) << QStringList{"200", "35"} << QStringList{"单词", "句子"};
        QTest::newRow("all") << pack("d", 260, 48, 72) << QStringList{"260", "48", "72"}
                             << QStringList{"单词", "短语", "句子"};
    }
    // Counts and labels are compared as two lists of equal order, so a count placed next to the
    // wrong label is noticed.
    void statTags()
    {
        QFETCH(LearningPack, pack);
        const QVariantList tags = PackSelectionViewModel::statTags(pack);
        QTEST(column(tags, "count"), "counts");
        QTEST(column(tags, "label"), "labels");
    }

    // Being able to go back comes first, whether or not a pack is chosen. Without a page to return
    // to, the answer is the main layout if there is a pack, and nothing if there is none.
    void backAction_data()
    {
        QTest::addColumn<bool>("canGoBack");
        QTest::addColumn<bool>("hasPack");
        QTest::addColumn<int>("action");
        QTest::newRow("pushed from settings") << true << true << int(PackSelectionViewModel::PopBack);
        QTest::newRow("stack replaced") << false << true << int(PackSelectionViewModel::HomeBack);
        QTest::newRow("first start") << false << false << int(PackSelectionViewModel::NoBack);
        QTest::newRow("pushed, no pack") << true << false << int(PackSelectionViewModel::PopBack);
    }
    void backAction()
    {
        QFETCH(bool, canGoBack);
        QFETCH(bool, hasPack);
        // The enum is compared as an int because the data column holds plain integers.
        QTEST(int(PackSelectionViewModel::backActionFor(canGoBack, hasPack)), "action");
    }

    void pickerAfterAFailedLoad()
    {
        // The pack state falls back to no packs: no cards, and nowhere to go back to.
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DatabaseHelper broken(dir.filePath("file/lumora.db"));
        DatabaseExecutor executor(broken);
        MemoryPreferenceStore preferences;
        // The manager starts loading on its own when it is created, so the view model is connected
        // while that is still under way and has to follow the later change to "failed".
        PackManager packs(executor, preferences);
        PackSelectionViewModel vm;
        vm.setManager(&packs);
        QTRY_VERIFY_WITH_TIMEOUT(!vm.isLoading(), 20000);
        QVERIFY(vm.packs().isEmpty());
        QCOMPARE(vm.backAction(), PackSelectionViewModel::NoBack);
        // The same empty state gives another answer once a page lies underneath; the view model
        // must work it out again from the new flag.
        vm.setCanGoBack(true);
        QCOMPARE(vm.backAction(), PackSelectionViewModel::PopBack);
    }

    void pickerOverShippedPacks()
    {
        ShippedStore store;
        PackManager packs(store.executor, store.preferences);
        PackSelectionViewModel vm;
        vm.setManager(&packs);
        // Right after setManager() the picker already shows the manager's loading state; it does
        // not wait for the first change signal.
        QVERIFY(vm.isLoading());
        QVERIFY(awaitFuture(packs.initialized()));
        QVERIFY(!vm.isLoading());

        QVariantList list = vm.packs();
        QCOMPARE(list.size(), 7);
        QCOMPARE(list.first().toMap().value("packId").toString(), "ogden_850");
        // Exactly one card may be marked as current, and the next line checks that it is the first
        // one, the Ogden list.
        QCOMPARE(column(list, "isCurrent").count("true"), 1);
        QCOMPARE(list.first().toMap().value("isCurrent").toBool(), true);
        // The Ogden pack has words only, so its card carries the single word tag.
        QCOMPARE(column(list.first().toMap().value("tags").toList(), "label"), QStringList{"单词"});
        for (const QVariant &entry : list)
            QVERIFY(!entry.toMap().value("coverIcon").toString().isEmpty());

        // The home tab's picker with nothing to go back to still offers the main layout.
        QCOMPARE(vm.backAction(), PackSelectionViewModel::HomeBack);

        // The main layout is asked for only once the new pack is current.
        QSignalSpy packsChanged(&vm, &PackSelectionViewModel::packsChanged);
        // Connected before choose(), because wait() only notices signals that arrive after it is
        // called. That is why the count is looked at first below.
        QSignalSpy chosen(&vm, &PackSelectionViewModel::chosen);
        vm.choose("fltrp_grade8b");
        // A fast store may have answered already; otherwise wait for it.
        QVERIFY(chosen.count() == 1 || chosen.wait(20000));
        QVERIFY(!vm.isLoading());
        // At least two changes are expected, one when loading begins and one when it ends; more
        // are allowed.
        QVERIFY(packsChanged.count() >= 2); // through loading and back
        list = vm.packs();
        // indexOf() gives -1 for a missing pack and 0 for the first place, which belongs to Ogden,
        // so the check for a value above 0 rules out both.
        const qsizetype picked = column(list, "packId").indexOf("fltrp_grade8b");
        QVERIFY(picked > 0);
        QVERIFY(list.at(picked).toMap().value("isCurrent").toBool());
        // The old mark must be gone, so the choice moves from one card to the other and does not
        // add a second.
        QVERIFY(!list.first().toMap().value("isCurrent").toBool());
        // The choice is also written to the preferences, so the next start can find it again.
        QCOMPARE(store.preferences.values.value(PackManager::kActivePackKey).toString(), "fltrp_grade8b");
    }
};

QTEST_MAIN(TestPackViews)
#include "tst_pack_views.moc"
