/*
 * Checks how StatsViewModel turns a StudyState into the texts, bar fractions and colours that a
 * statistics page shows. Most tests fill a state by hand, pass it to a fresh model through
 * setStudyState and compare what the getters derive from it, while the percentage, bar and unit
 * label rules are called directly as static functions. Slots ending in _data supply rows to the
 * slot of the same name, which Qt Test runs once per row. The last test watches the changed
 * signal, because a change of script has to refresh texts without a new state.
 */
#include "views/stats_view.h"

#include <QSignalSpy>
#include <QTest>

namespace {

Reward reward(const QString &type, const QString &name)
{
    Reward r;
    r.rewardType = type;
    r.rewardName = name;
    return r;
}

// Sets the flag that marks statistics as loaded. beforeStatisticsLoad builds its state without
// this helper, so that the flag keeps its default there.
StudyState loadedState(const QString &packId)
{
    StudyState s;
    s.packId = packId;
    s.isInitialized = true;
    return s;
}

// Pulls one key out of a list of maps in row order, so a comparison checks order as well as
// content. A key that is absent yields an empty string, so a misspelt key shows up as a failed
// comparison.
QStringList field(const QVariantList &rows, const char *key)
{
    QStringList values;
    for (const QVariant &row : rows)
        values.append(row.toMap().value(QLatin1String(key)).toString());
    return values;
}

} // namespace

class TestStatsView : public QObject
{
    Q_OBJECT

private slots:
    void beforeStatisticsLoad()
    {
        StatsViewModel vm;
        StudyState s;
        s.packId = StatsViewModel::kOgdenPackId;
        vm.setStudyState(s);

        // No statistics were set, yet the third figure is 850, not 0: the word list counts as
        // wholly unstarted until its numbers arrive.
        QCOMPARE(field(vm.figures(), "value"), (QStringList{"0", "0", "850"}));
        QCOMPARE(field(vm.figures(), "label"), (QStringList{"已掌握", "待复习", "未开始"}));
        const auto bars = vm.abilityBars();
        QCOMPARE(bars.size(), 4);
        for (const auto &bar : bars) {
            QCOMPARE(bar.percentText, QStringLiteral("0%"));
            QCOMPARE(bar.fraction, 0.01);
        }
    }

    void figuresOfALoadedPack_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("studied");
        QTest::addColumn<int>("notStarted");
        QTest::newRow("fresh") << 120 << 0 << 120;
        QTest::newRow("part") << 850 << 300 << 550;
        QTest::newRow("all") << 40 << 40 << 0;
        // 10 - 25 would be -15; the count stops at 0.
        QTest::newRow("studied beyond total") << 10 << 25 << 0;
        // Once loaded, a total of 0 is believed, so the 850 of the unloaded state must not appear
        // here.
        QTest::newRow("empty pack") << 0 << 0 << 0;
    }

    void figuresOfALoadedPack()
    {
        QFETCH(int, total);
        QFETCH(int, studied);
        QFETCH(int, notStarted);
        StudyState s = loadedState(QStringLiteral("fltrp_7a"));
        s.stats.total = total;
        s.stats.studied = studied;
        // These two stay fixed while total and studied vary, which shows that they pass straight
        // through and that only the third figure is calculated.
        s.stats.mastered = 7;
        s.stats.reviewing = 3;
        StatsViewModel vm;
        vm.setStudyState(s);
        QCOMPARE(vm.notStartedCount(), notStarted);
        QCOMPARE(field(vm.figures(), "value"), (QStringList{"7", "3", QString::number(notStarted)}));
    }

    // Text and bar follow different limits. The text is the rounded percentage with no upper
    // bound, so 1.4 reads 140%, while the bar is held between 0.01 and 1.0, so 0.004 reads 0% but
    // still draws a sliver.
    void percentAndBar_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("bar");
        QTest::newRow("zero keeps a sliver") << 0.0 << "0%" << 0.01;
        QTest::newRow("half") << 0.5 << "50%" << 0.5;
        QTest::newRow("full") << 1.0 << "100%" << 1.0;
        QTest::newRow("rounds down") << 0.123 << "12%" << 0.123;
        // 0.125 is exact in binary, so 12.5 is a true tie and the row pins down the rounding
        // direction.
        QTest::newRow("half rounds up") << 0.125 << "13%" << 0.125;
        QTest::newRow("tiny") << 0.004 << "0%" << 0.01;
        QTest::newRow("beyond full") << 1.4 << "140%" << 1.0;
    }

    void percentAndBar()
    {
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QFETCH(double, bar);
        QCOMPARE(StatsViewModel::percentText(fraction), text);
        QCOMPARE(StatsViewModel::barFraction(fraction), bar);
    }

    void abilityBars()
    {
        StudyState s = loadedState(StatsViewModel::kOgdenPackId);
        // Averages are on a scale of 0 to 5, so 2.5 becomes 2.5 / 5 = 50% and 1.0 becomes 20%. A
        // score of 0 reads 0% with the minimum bar of 0.01.
        s.stats.recognitionAvg = 5.0;
        s.stats.listeningAvg = 2.5;
        s.stats.meaningAvg = 1.0;
        s.stats.spellingAvg = 0.0;
        StatsViewModel vm;
        vm.setStudyState(s);

        const auto bars = vm.abilityBars();
        // QCOMPARE leaves the test when it fails, so the indexed loop below cannot run past a
        // shorter list.
        QCOMPARE(bars.size(), 4);
        const QStringList labels{"👁️ 视觉识词", "👂 听力识别", "📖 词义映射", "✍️ 拼写能力"};
        const QStringList texts{"100%", "50%", "20%", "0%"};
        const QList<double> fractions{1.0, 0.5, 0.2, 0.01};
        const QList<QColor> colours{QColor(0xFF2196F3), QColor(0xFF9C27B0), QColor(0xFF4CAF50), QColor(0xFFFF9800)};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(bars[i].label, labels[i]);
            QCOMPARE(bars[i].percentText, texts[i]);
            QCOMPARE(bars[i].fraction, fractions[i]);
            QCOMPARE(bars[i].color, colours[i]);
        }
        // The track is the bar colour at a tenth of its opacity.
        const QColor track = vm.abilities().first().toMap().value("trackColor").value<QColor>();
        // rgb() leaves out the real alpha, so this compares the colour alone and the next line
        // checks opacity.
        QCOMPARE(track.rgb(), QColor(0xFF2196F3).rgb());
        // Alpha is stored as a rounded integer, so 0.1 may not come back exactly and a tolerance
        // is needed.
        QVERIFY(qAbs(track.alphaF() - 0.1) < 0.01);
    }

    void rewards_data()
    {
        QTest::addColumn<QList<Reward>>("rewards");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("badges");
        QTest::newRow("none") << QList<Reward>{} << "星星总数: ⭐ 0" << QStringList{};
        QTest::newRow("stars only") << QList<Reward>{reward("star", "每日之星"), reward("star", "每日之星")}
                                    << "星星总数: ⭐ 2" << QStringList{};
        QTest::newRow("mixed, list order")
            << QList<Reward>{reward("badge", "英语探索者"), reward("star", "每日之星"), reward("badge", "专注徽章"),
                             reward("star", "每日之星"), reward("star", "每日之星")}
            << "星星总数: ⭐ 3" << QStringList{"英语探索者", "专注徽章"};
        // A type that is neither star nor badge adds to neither result and raises no error.
        QTest::newRow("unknown type ignored") << QList<Reward>{reward("trophy", "x")} << "星星总数: ⭐ 0"
                                              << QStringList{};
    }

    void rewards()
    {
        QFETCH(QList<Reward>, rewards);
        QFETCH(QString, summary);
        QFETCH(QStringList, badges);
        StudyState s = loadedState(StatsViewModel::kOgdenPackId);
        s.rewards = rewards;
        StatsViewModel vm;
        vm.setStudyState(s);
        QCOMPARE(vm.starSummary(), summary);
        QCOMPARE(vm.badgeNames(), badges);
        // The flag, the name list and the row list are separate getters over the same rewards and
        // have to agree.
        QCOMPARE(vm.hasBadges(), !badges.isEmpty());
        QCOMPARE(field(vm.badges(), "name"), badges);
    }

    // Rows come from a fixed list of five categories in its own order, not from the state. A
    // category missing from the state still gets a row at 0%, and a code outside the list gets
    // none, so five entries in and five rows out is a coincidence.
    void ogdenCategoryRows()
    {
        StudyState s = loadedState(StatsViewModel::kOgdenPackId);
        // Out of order, one missing ("pt") and one the list does not know.
        s.categoryMastery = {{"qo", 1.0}, {"zz", 0.9}, {"op", 0.25}, {"gt", 0.004}, {"qg", 0.5}};
        StatsViewModel vm;
        vm.setStudyState(s);

        QVERIFY(vm.isCategoryPack());
        QVERIFY(!vm.progressEmpty());
        QCOMPARE(vm.progressHeading(), QStringLiteral("分类掌握进度"));
        const auto rows = vm.progressBars();
        QCOMPARE(rows.size(), 5);
        const QStringList labels{"动作/操作", "通用事物", "图示事物", "性质/描述", "反义对"};
        const QStringList texts{"25%", "0%", "0%", "50%", "100%"};
        // The second value is "gt", 0.004 raised to the minimum, and the third is the missing
        // "pt", 0 raised to the same minimum.
        const QList<double> fractions{0.25, 0.01, 0.01, 0.5, 1.0};
        const QList<QColor> colours{QColor(0xFFB45309), QColor(0xFF166534), QColor(0xFFA16207), QColor(0xFF1E40AF),
                                    QColor(0xFF7C3AED)};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(rows[i].label, labels[i]);
            QCOMPARE(rows[i].percentText, texts[i]);
            QCOMPARE(rows[i].fraction, fractions[i]);
            QCOMPARE(rows[i].color, colours[i]);
        }
    }

    // Only the exact lower-case id "st" is the starter unit. Any other id keeps its ASCII digits,
    // joined in order, after "Unit ", so "m1u2" gives 12, and an id without digits leaves the
    // trailing space.
    void unitLabel_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        QTest::newRow("starter") << "st" << "Starter";
        QTest::newRow("digits") << "u3" << "Unit 3";
        QTest::newRow("letters dropped") << "unit12b" << "Unit 12";
        QTest::newRow("digits keep order") << "m1u2" << "Unit 12";
        QTest::newRow("no digits") << "intro" << "Unit ";
        QTest::newRow("empty") << "" << "Unit ";
        QTest::newRow("upper-case ST is a unit") << "ST" << "Unit ";
        QTest::newRow("other digits dropped") << "u٣4" << "Unit 4";
    }

    void unitLabel()
    {
        QFETCH(QString, id);
        QFETCH(QString, label);
        QCOMPARE(StatsViewModel::unitLabel(id), label);
    }

    // A textbook pack shows the units it was given, in the order given: u2, st, u10 is not sorted.
    // The heading is expected in simplified characters although the script is Traditional, so
    // setting the script does not by itself convert it as it does badge names.
    void unitRows()
    {
        StudyState s = loadedState(QStringLiteral("fltrp_8b"));
        s.categoryMastery = {{"u2", 0.335}, {"st", 0.0}, {"u10", 1.0}};
        StatsViewModel vm;
        vm.setChineseScript(ChineseScript::Traditional);
        vm.setStudyState(s);

        QVERIFY(!vm.isCategoryPack());
        QCOMPARE(vm.progressHeading(), QStringLiteral("单元掌握进度"));
        QCOMPARE(field(vm.progressRows(), "label"), (QStringList{"Unit 2", "Starter", "Unit 10"}));
        QCOMPARE(field(vm.progressRows(), "percentText"), (QStringList{"34%", "0%", "100%"}));
        for (const auto &row : vm.progressBars())
            QCOMPARE(row.color, QColor(0xFF1E3A8A));
        QVERIFY(!vm.progressEmpty());

        // A second state replaces the first entirely; no rows of the earlier one may remain.
        s.categoryMastery.clear();
        vm.setStudyState(s);
        QVERIFY(vm.progressEmpty());
        QVERIFY(vm.progressRows().isEmpty());
    }

    void scriptSwitch()
    {
        StudyState s = loadedState(StatsViewModel::kOgdenPackId);
        s.rewards = {reward("star", "每日之星"), reward("badge", "专注徽章")};
        StatsViewModel vm;
        vm.setStudyState(s);
        // Attached after setStudyState, so that only signals caused by the script are counted.
        QSignalSpy spy(&vm, &StatsViewModel::changed);
        vm.setChineseScript(ChineseScript::Traditional);
        // The translation is installed before the script arrives: one signal re-reads every text.
        QCOMPARE(spy.count(), 1);
        // Setting the script already in use must emit nothing, or views would re-read every text
        // for no change.
        vm.setChineseScript(ChineseScript::Traditional);
        QCOMPARE(spy.count(), 1);

        // A badge's name is stored simplified and shown in the chosen script.
        QCOMPARE(vm.badgeNames(), QStringList{"專注徽章"});
        // Going back restores the stored spelling, so the conversion works on the displayed copy
        // and leaves the reward's name alone.
        vm.setChineseScript(ChineseScript::Simplified);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(vm.badgeNames(), QStringList{"专注徽章"});
    }
};

// Runs under QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStatsView)
#include "tst_stats_view.moc"
