#include "core/ai_service/ai_service.h"
#include "core/database/database_executor.h"
#include "fakes/stand_in_http.h"
#include "helpers/ai_test_support.h"
#include "unit/store_fixture.h"
#include "views/parent_report_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPackId = QStringLiteral("fltrp_7a");
const QString kMarkdown = QStringLiteral("## 本周亮点\n\n- 坚持了**三天**\n- 建议玩单词卡片游戏");

// Start and end are the same stamp, and the studied count is the sum of the answers: 5 right and 1
// wrong make 6 studied words.
StudySession session(const QString &pack, const QString &startedAt, int correct, int wrong)
{
    return StudySession{.packId = pack, .startedAt = startedAt, .endedAt = startedAt, .durationSeconds = 60,
                        .studiedWordsCount = correct + wrong, .correctCount = correct, .wrongCount = wrong};
}

// With false, currentPack stays unset, and the view model is expected to fall back to the sessions
// of the basic list.
PackState packState(bool withPack)
{
    PackState state;
    state.isLoading = false;
    if (withPack) {
        LearningPack pack;
        pack.packId = kPackId;
        pack.title = QStringLiteral("外研版七年级上册");
        state.currentPack = pack;
    }
    return state;
}

// A report screen over a throw-away store (clock at 2026-12-15 10:00) and an
// AI stand-in, with speech and the keychain replaced by recorders.
struct Report
{
    // Declared before the executor that is built on its database, so it is constructed earlier and
    // destroyed later.
    StoreFixture store;
    DatabaseExecutor executor{store.db()};
    StandInHttpServer server;
    // Held by pointer so that a test can leave the screen with vm.reset() while the server and the
    // counters live on.
    std::unique_ptr<ParentReportViewModel> vm = std::make_unique<ParentReportViewModel>();
    QStringList spoken;
    int stops = 0;
    int keyLoads = 0;

    // Every collaborator is set before a test can call load(). The reply in server.fallback is
    // read when a request arrives, so a test may still replace it after this.
    Report()
    {
        server.fallback.body = openAiAnswer(kMarkdown);
        vm->setExecutor(&executor);
        vm->setSettings(standInAiSettings(server));
        vm->setPackState(packState(true));
        vm->setSpeech([this](const QString &text) { spoken.append(text); }, [this] { ++stops; });
        vm->setKeyLoader([this] {
            ++keyLoads;
            // The future is already finished, so the key is there without a wait and without a
            // real keychain.
            return QtFuture::makeReadyFuture(QStringLiteral("from-keychain"));
        });
    }
    // The view model calls the stop callback as it goes, and that callback writes to stops, which
    // is declared after vm and would otherwise be gone first. The executor shuts down once its
    // user has left. If a test has already reset vm, the first step does nothing.
    ~Report() { vm.reset(); executor.shutdown(); }

    // The mastery is tied to the same pack id that the constructor's pack state carries.
    void setMastery(const QList<CategoryMastery> &mastery)
    {
        StudyState study;
        study.packId = kPackId;
        study.categoryMastery = mastery;
        vm->setStudyState(study);
    }

    // Runs the event loop until the report has succeeded or failed, and gives false if the wait
    // times out. It returns at once when the status is not Pending, so call it after load().
    bool settled()
    {
        return QTest::qWaitFor([this] { return vm->reportStatus() != ParentReportViewModel::Pending; });
    }

    // Takes the text of the first chat message in a request body. If no such request came, value()
    // gives an empty one and the result is an empty string, so the caller's check fails instead of
    // reading out of range.
    QString sentPrompt(int index = 0) const
    {
        return QJsonDocument::fromJson(server.requests.value(index).body)["messages"][0]["content"].toString();
    }

    QStringList figureValues() const
    {
        QStringList values;
        for (const QVariant &f : vm->figures())
            values.append(f.toMap().value("value").toString());
        return values;
    }
};

// The text pdftotext finds in a file, without any white space (lines break anywhere).
QString pdfText(const QString &path)
{
    QProcess process;
    // The last "-" sends the text to standard output, and the encoding is fixed because the output
    // is decoded as UTF-8 below.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                 QStringLiteral("-")});
    // A failure comes back as text, so the caller's contains() check fails and prints the reason.
    // A program that could not be started also ends here.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(process.readAllStandardError()));
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// A text as the glyphs the PDF's font draws for it. Qt's PDF writer names a
// glyph that an ideograph shares with a radical (长 and ⻓, 小 and ⼩) by the
// lower code point, so the PDF's text is compared glyph by glyph.
QString asGlyphs(QString text)
{
    // Made on the first call, when the GUI application that fonts need already exists. Glyph
    // numbers mean something within one font only, so both sides of a comparison must come through
    // here.
    static const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    // Expected texts lose their blanks as pdfText() does: "AI 家长报告" becomes "AI家长报告".
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    // Each glyph number is stored as one character, which lets a plain contains() search for a run
    // of glyphs.
    QString glyphs;
    for (const quint32 glyph : font.glyphIndexesForString(text))
        glyphs.append(QChar(char16_t(glyph)));
    return glyphs;
}

} // namespace

// Lets these lists be data columns for addColumn() and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<CategoryMastery>)
Q_DECLARE_METATYPE(QList<StudySession>)

class TestParentReportView : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and data row. The timeout is static, so a changed value would
    // otherwise carry over into the next test.
    void cleanup() { AiService::setTimeoutMs(AiService::kTimeoutMs); }

    // A category is weak strictly below 0.6. The column "weak" is what the prompt must say,
    // "shown" what the parent reads; they differ for textbook units.
    void weakCategoriesReachThePrompt_data()
    {
        QTest::addColumn<QList<CategoryMastery>>("mastery");
        QTest::addColumn<QString>("weak");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing measured") << QList<CategoryMastery>{} << "暂无薄弱项" << "暂无薄弱项";
        QTest::newRow("none below the mark")
            << QList<CategoryMastery>{{"op", 0.6}, {"gt", 1.0}, {"zz", 0.75}} << "暂无薄弱项" << "暂无薄弱项";
        QTest::newRow("0.6 is not weak, 0.59 is")
            << QList<CategoryMastery>{{"op", 0.6}, {"gt", 0.59}} << "通用事物 (General Things)"
            << "通用事物 (General Things)";
        // The weak ones keep the order of the given list: qo, zz, op, qg, with pt dropped for its
        // 0.9. A code without a known name appears as itself.
        QTest::newRow("map order, unknown code by its code")
            << QList<CategoryMastery>{{"qo", 0.1}, {"zz", 0.2}, {"pt", 0.9}, {"op", 0.0}, {"qg", 0.5999}}
            << "反义对 (Opposites)、zz、动作/操作 (Operations)、性质/描述 (Qualities)"
            << "反义对 (Opposites)、zz、动作/操作 (Operations)、性质/描述 (Qualities)";
        // The prompt gets a textbook's unit ids as they are; the parent reads them as units.
        QTest::newRow("textbook units")
            << QList<CategoryMastery>{{"st", 0.0}, {"u1", 0.9}, {"u12", 0.3}, {"unit", 0.1}}
            << "st、u12、unit" << "Starter、Unit 12、unit";
    }

    void weakCategoriesReachThePrompt()
    {
        QFETCH(QList<CategoryMastery>, mastery);
        QFETCH(QString, weak);
        QFETCH(QString, shown);
        Report report;
        report.setMastery(mastery);
        report.vm->load();
        QVERIFY(report.settled());
        QCOMPARE(report.vm->reportStatus(), ParentReportViewModel::Done);
        QCOMPARE(report.server.requests.size(), 1);
        // The match runs on into the start of the next prompt item, so an extra category at the
        // end of the list would fail it.
        QVERIFY2(report.sentPrompt().contains("相对薄弱的单词分类：" + weak + "- 易错单词"),
                 qPrintable(report.sentPrompt()));
        QCOMPARE(report.vm->weakCategoriesText(), shown);
    }

    // Sessions are (start, right, wrong) of the week, with one older than a week.
    void figuresInTheGridAndThePrompt_data()
    {
        QTest::addColumn<bool>("withPack");
        QTest::addColumn<QList<StudySession>>("sessions");
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QString>("promptFigures");
        const QString old = QStringLiteral("2026-12-01T09:00:00.000");
        // The old session is two weeks back and would give 10%. With no answers inside the week
        // the accuracy is expected to be 100%, not zero.
        QTest::newRow("no study this week")
            << true << QList<StudySession>{session(kPackId, old, 1, 9)} << QStringList{"0 天", "0 个", "100%"}
            << "本周学习天数：0天- 新学单词数：0个- 复习单词数：0个- 平均答题正确率：100.0%";
        // 5 + 2 right of 8 answers is 87.5%: the grid rounds it, the prompt keeps one decimal. The
        // 8 reviewed words are 6 + 2 studied. Counting the old session's 50 wrong answers would
        // give about 12%.
        QTest::newRow("87.5 shows as 88")
            << true
            << QList<StudySession>{session(kPackId, "2026-12-15T08:00:00.000", 5, 1),
                                   session(kPackId, "2026-12-14T08:00:00.000", 2, 0),
                                   session(kPackId, old, 0, 50)}
            << QStringList{"2 天", "0 个", "88%"}
            << "本周学习天数：2天- 新学单词数：0个- 复习单词数：8个- 平均答题正确率：87.5%";
        // 1 of 8 is 12.5%, and a half must round up. Rounding halves to the even number would give
        // 12 here, which the 87.5 row could not reveal.
        QTest::newRow("12.5 shows as 13")
            << true << QList<StudySession>{session(kPackId, "2026-12-15T08:00:00.000", 1, 7)}
            << QStringList{"1 天", "0 个", "13%"} << "平均答题正确率：12.5%";
        // 2 of 3 gives 66.7%. The session of the textbook pack has to stay out, or 11 of 12 would
        // show as 92%.
        QTest::newRow("no pack: the basic list's week")
            << false
            << QList<StudySession>{session("ogden_850", "2026-12-10T08:00:00.000", 2, 1),
                                   session(kPackId, "2026-12-15T08:00:00.000", 9, 0)}
            << QStringList{"1 天", "0 个", "67%"} << "平均答题正确率：66.7%";
    }

    void figuresInTheGridAndThePrompt()
    {
        QFETCH(bool, withPack);
        QFETCH(QList<StudySession>, sessions);
        QFETCH(QStringList, grid);
        QFETCH(QString, promptFigures);
        Report report;
        // The sessions must be in the store before load() reads the week.
        for (const StudySession &s : sessions)
            report.store.db().addStudySession(s);
        report.vm->setPackState(packState(withPack));
        // The screen counts as loading even before load() is called, as no figures have been read
        // yet.
        QVERIFY(report.vm->loading());
        report.vm->load();
        // This waits for the figures alone; the answer of the AI may still be on its way.
        QTRY_VERIFY(!report.vm->loading());
        QCOMPARE(report.figureValues(), grid);
        QVERIFY(report.settled());
        QVERIFY2(report.sentPrompt().contains(promptFigures), qPrintable(report.sentPrompt()));
        QVERIFY(report.sentPrompt().contains("关于小朋友小明本周"));
        // No mistakes were stored, so the prompt has to say "none" in words instead of leaving a
        // gap.
        QVERIFY(report.sentPrompt().contains("易错单词：无。"));
    }

    void failureThenRetry()
    {
        Report report;
        // 3 right of 4 answers is the 75% expected both after the failure and after the retry.
        report.store.db().addStudySession(session(kPackId, "2026-12-15T08:00:00.000", 3, 1));
        report.server.fallback = {500, "boom"};
        report.vm->load();
        QVERIFY(report.settled());
        QCOMPARE(report.vm->reportStatus(), ParentReportViewModel::Failed);
        QVERIFY(report.vm->report().isEmpty());
        // The figures came from the store all the same.
        QCOMPARE(report.figureValues(), (QStringList{"1 天", "0 个", "75%"}));
        // With an empty report nothing may reach the speech callback.
        report.vm->speakReport();
        QVERIFY(report.spoken.isEmpty());

        report.server.fallback = {200, openAiAnswer(kMarkdown)};
        // Set up after the first load, so it records the retry's signals only.
        QSignalSpy figures(report.vm.get(), &ParentReportViewModel::figuresChanged);
        report.vm->load();
        // The figures stay while the report is asked for again.
        QVERIFY(!report.vm->loading());
        // Checked without running the event loop in between: load() itself has to set Pending
        // before it returns.
        QCOMPARE(report.vm->reportStatus(), ParentReportViewModel::Pending);
        report.vm->load(); // a second tap while it runs sends nothing more
        QVERIFY(report.settled());
        QCOMPARE(report.vm->reportStatus(), ParentReportViewModel::Done);
        // One failed request and one retry; the second tap added none.
        QCOMPARE(report.server.requests.size(), 2);
        QCOMPARE(report.vm->report(), kMarkdown);
        QCOMPARE(report.figureValues(), (QStringList{"1 天", "0 个", "75%"}));
        // The signal comes again on the retry although the values are equal.
        QVERIFY(!figures.isEmpty());
    }

    // The store cannot be opened: the figures keep their first values, no request goes out.
    void storeFailureShowsTheFailure()
    {
        QTemporaryDir dir;
        // A plain file stands where the database path needs a folder, so the path below it cannot
        // be opened.
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DatabaseHelper broken(dir.filePath("blocker/lumora.db"));
        DatabaseExecutor executor(broken);
        // Declared after the local executor, so on an early return from a failed check its view
        // model is destroyed while that executor still exists.
        Report report;
        report.vm->setExecutor(&executor);
        report.vm->load();
        QVERIFY(report.settled());
        QCOMPARE(report.vm->reportStatus(), ParentReportViewModel::Failed);
        QVERIFY(!report.vm->loading());
        // With nothing read, the accuracy shows its starting value of 100%.
        QCOMPARE(report.figureValues(), (QStringList{"0 天", "0 个", "100%"}));
        QCOMPARE(report.server.requests.size(), 0);
        // The same order as in ~Report(): the user of the executor goes first. The fixture's
        // destructor later finds vm empty.
        report.vm.reset();
        executor.shutdown();
    }

    // The request goes out whatever the AI settings say; a kept key is read only when the AI is on.
    void keyAndSwitch_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<int>("keyLoads");
        QTest::newRow("on, key known") << true << "typed" << QByteArray("Bearer typed") << 0;
        QTest::newRow("on, key in the keychain") << true << "" << QByteArray("Bearer from-keychain") << 1;
        // With the AI off the keychain is left alone, and the header is sent with nothing after
        // "Bearer".
        QTest::newRow("off, no key: asked anyway") << false << "" << QByteArray("Bearer") << 0;
    }

    void keyAndSwitch()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, key);
        QFETCH(QByteArray, authorization);
        QFETCH(int, keyLoads);
        Report report;
        AppSettings settings = report.vm->settings();
        settings.aiEnabled = enabled;
        settings.apiKey = key;
        report.vm->setSettings(settings);
        report.vm->load();
        QVERIFY(report.settled());
        QCOMPARE(report.server.requests.size(), 1);
        // Trimmed because an empty key can leave a blank after "Bearer".
        QCOMPARE(report.server.requests[0].headers.value("authorization").trimmed(), authorization);
        QCOMPARE(report.keyLoads, keyLoads);
    }

    void readAloudAndLeaving()
    {
        Report report;
        report.vm->load();
        QVERIFY(report.settled());
        QVERIFY(report.vm->displayReport().contains("**三天**"));
        report.vm->speakReport();
        QCOMPARE(report.spoken.size(), 1);
        // Read as text: the Markdown marks are not spoken.
        QVERIFY(report.spoken[0].contains("坚持了三天"));
        QVERIFY(!report.spoken[0].contains('*'));
        QVERIFY(!report.spoken[0].contains('#'));
        // Destroying the view model stands for leaving the screen. A total of one stop also shows
        // that speakReport() made no stop call of its own.
        report.vm.reset();
        QCOMPARE(report.stops, 1);
    }

    // The AI writes simplified script; a reader of the traditional one gets it converted.
    void reportFollowsTheScript()
    {
        Report report;
        report.vm->load();
        QVERIFY(report.settled());
        QVERIFY(report.vm->displayReport().contains("建议玩单词卡片游戏"));
        AppSettings settings = report.vm->settings();
        settings.chineseScript = ChineseScript::Traditional;
        // Created once the report is done, so the single signal counted below comes from the
        // change of script.
        QSignalSpy changed(report.vm.get(), &ParentReportViewModel::reportChanged);
        report.vm->setSettings(settings);
        QCOMPARE(changed.size(), 1);
        QVERIFY(report.vm->displayReport().contains("建議玩單詞卡片遊戲"));
        QCOMPARE(report.vm->report(), kMarkdown); // what the AI said stays as it came
        // Speech follows the converted text that is displayed, not the raw answer.
        report.vm->speakReport();
        QVERIFY(report.spoken.value(0).contains("建議玩單詞卡片遊戲"));
    }

    void anAnswerAfterLeavingReachesNobody()
    {
        Report report;
        // The reply is held back for 300 ms, so it is still due when the view model goes away.
        report.server.fallback = {200, openAiAnswer("late"), "application/json", 300};
        report.vm->load();
        QPointer<ParentReportViewModel> watched = report.vm.get();
        // Wait until the request has reached the server; leaving earlier could mean that no answer
        // is on its way at all.
        QTRY_COMPARE(report.server.requests.size(), 1);
        report.vm.reset();
        // QPointer turns null when its object is destroyed, which proves that nothing else kept
        // the view model alive.
        QVERIFY(!watched);
        QTest::qWait(600); // past the answer: nothing may touch the gone screen
        // The stop callback runs on leaving even though nothing was ever spoken.
        QCOMPARE(report.stops, 1);
    }

    void pdfFileName()
    {
        Report report;
        report.vm->load();
        QTRY_VERIFY(!report.vm->loading());
        QCOMPARE(report.vm->pdfFileName(), QStringLiteral("澜朵英语周报-2026-12-15.pdf"));
        // The period starts seven days before the given date: the 15th gives the 8th.
        QCOMPARE(ParentReportViewModel::periodText(QDate(2026, 12, 15)), QStringLiteral("2026-12-08 至 2026-12-15"));
    }

    void pdfHoldsTheReport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("named with suffix") << "周报.pdf" << "周报.pdf";
        QTest::newRow("suffix added") << "weekly" << "weekly.pdf";
    }

    void pdfHoldsTheReport()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        Report report;
        // 7 right of 8 is 87.5%, printed as 88%. Below, op at 0.2 is the one weak category and gt
        // at 0.9 must not be listed.
        report.store.db().addStudySession(session(kPackId, "2026-12-15T08:00:00.000", 7, 1));
        report.setMastery({{"op", 0.2}, {"gt", 0.9}});
        report.vm->load();
        QVERIFY(report.settled());
        QCOMPARE(report.vm->reportStatus(), ParentReportViewModel::Done);

        QTemporaryDir dir;
        QSignalSpy saved(report.vm.get(), &ParentReportViewModel::pdfSaved);
        report.vm->savePdf(QUrl::fromLocalFile(dir.filePath(name)));
        // Saving goes on after savePdf() returns, so the flag is already true here and the end has
        // to be waited for.
        QVERIFY(report.vm->savingPdf());
        QTRY_VERIFY_WITH_TIMEOUT(!report.vm->savingPdf(), 30000);
        QCOMPARE(saved.size(), 1);
        QVERIFY(saved[0][0].toString().contains(written));

        // Reads the file under its expected final name, so for "weekly" this also proves that
        // "weekly.pdf" is what was written.
        const QString text = pdfText(dir.filePath(written));
        const QString drawn = asGlyphs(text);
        // Covers the heading, the learner and pack lines, the figures and the AI's text. "坚持了三天"
        // also shows that the bold marks inside the sentence are gone.
        for (const QString &part : {QStringLiteral("AI 家长报告"), QStringLiteral("学习者：小明"),
                                    QStringLiteral("学习包：外研版七年级上册"),
                                    QStringLiteral("统计时段：2026-12-08 至 2026-12-15"),
                                    QStringLiteral("学习天数：1 天"), QStringLiteral("新学词数：0 个"),
                                    QStringLiteral("平均正确率：88%"),
                                    QStringLiteral("薄弱分类：动作/操作 (Operations)"),
                                    QStringLiteral("易错单词：无"), QStringLiteral("AI 专家分析与下周建议"),
                                    QStringLiteral("本周亮点"), QStringLiteral("坚持了三天"),
                                    QStringLiteral("建议玩单词卡片游戏")})
            QVERIFY2(drawn.contains(asGlyphs(part)), qPrintable(part + " not in: " + text));
        // Markdown is rendered, not printed as marks.
        QVERIFY(!text.contains("**"));
        QVERIFY(!text.contains("##"));
    }

    void pdfFailureSaysThePath_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("no such folder") << "missing/report.pdf";
        QTest::newRow("folder is a file") << "blocker/report.pdf";
    }

    void pdfFailureSaysThePath()
    {
        QFETCH(QString, target);
        Report report;
        report.vm->load();
        QVERIFY(report.settled());
        QTemporaryDir dir;
        // Made for both rows but used by the second, where a file takes the place of the target's
        // folder.
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QSignalSpy failed(report.vm.get(), &ParentReportViewModel::pdfFailed);
        QSignalSpy saved(report.vm.get(), &ParentReportViewModel::pdfSaved);
        report.vm->savePdf(QUrl::fromLocalFile(dir.filePath(target)));
        // The saving flag has to drop after a failure too, or the screen would stay busy.
        QTRY_VERIFY_WITH_TIMEOUT(!report.vm->savingPdf(), 30000);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(failed.size(), 1);
        // The message names the full path in the platform's own separators.
        QCOMPARE(failed[0][0].toString(), "保存失败：无法写入 " + QDir::toNativeSeparators(dir.filePath(target)));
    }

    // After a failed report there is nothing to print: savePdf() must return without starting, so
    // the flag is checked at once and no file may appear.
    void noPdfBeforeTheReport()
    {
        Report report;
        report.server.fallback = {500, "boom"};
        report.vm->load();
        QVERIFY(report.settled());
        QTemporaryDir dir;
        report.vm->savePdf(QUrl::fromLocalFile(dir.filePath("x.pdf")));
        QVERIFY(!report.vm->savingPdf());
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
    }
};

// Starts a GUI application, which the font work in asGlyphs() depends on.
QTEST_MAIN(TestParentReportView)
#include "tst_parent_report_view.moc"
