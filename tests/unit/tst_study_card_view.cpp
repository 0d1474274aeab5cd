/*
 * Tests the study card view-model, with its card, note and label helpers and its
 * word-phrase-sentence chain, against hand-built data and against a real database. The pure
 * conversions are called as static functions on small fixtures. The flow tests build a Store,
 * whose constructor loads the packs and waits for the engine, and then a Screen over it, which
 * starts the view-model and captures its speech and its pause. Verdicts are written
 * asynchronously, so these tests wait for a condition before they read counters or rows. A Screen
 * points into its Store and has to be declared after it.
 */
#include "core/database/database_executor.h"
#include "core/notification_service/notification_service.h"
#include "fakes/fake_platform.h"
#include "state/app_context.h"
#include "views/study_card_view.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Shared by word(), loaded() and Store's default, so hand-built words and states belong to the
// same pack as the database rows the tests read back.
const QString kOgden = QStringLiteral("ogden_850");

// The raw id falls back to the text, so word("cat") has the id "cat". The example is filled in on
// purpose: a test that wants the borrowed related sentence has to clear it first.
Word word(const QString &text, const QString &rawId = QString())
{
    Word w;
    w.packId = kOgden;
    w.rawId = rawId.isEmpty() ? text : rawId;
    w.word = text;
    w.categoryId = QStringLiteral("op");
    // A simplified character whose traditional form differs (義), which meaningInTheScript uses to
    // see the conversion happen.
    w.meaningZhCn = QStringLiteral("义");
    w.exampleEn = QStringLiteral("An example.");
    return w;
}

// The text is built from the id, so phrase("p1") reads "look after p1" and a spoken or shown text
// tells which phrase it came from. Meaning, notes and phonetics stay empty until a test sets them.
Phrase phrase(const QString &rawId)
{
    Phrase p;
    p.packId = QStringLiteral("fltrp_grade7a");
    p.rawId = rawId;
    p.phrase = QStringLiteral("look after ") + rawId;
    return p;
}

// As with phrase(), the id shows in the text: sentence("s1") reads "It is s1."
Sentence sentence(const QString &rawId)
{
    Sentence s;
    s.packId = QStringLiteral("fltrp_grade7a");
    s.rawId = rawId;
    s.sentenceEn = QStringLiteral("It is ") + rawId + u'.';
    return s;
}

// An empty state that counts as loaded. Without isInitialized the view-model would hold back its
// start, as startWaitsForTheEnginesFirstLoad shows.
StudyState loaded()
{
    StudyState state;
    state.isInitialized = true;
    state.packId = kOgden;
    return state;
}

// Keeps the order of the cards and any duplicates, so comparing two results compares the queues
// themselves and not just their contents.
QStringList rawIds(const QList<StudyCard> &cards)
{
    QStringList ids;
    for (const StudyCard &card : cards)
        ids.append(card.item.rawId);
    return ids;
}

// A real database with the shipped packs and an engine over it.
struct Store
{
    // The order of these members matters. The database file lies in dir, the executor works on db,
    // and the engine uses executor and preferences. Members are destroyed in reverse, so the
    // engine goes first and the directory is removed last.
    QTemporaryDir dir;
    DatabaseHelper db{dir.filePath("lumora.db")};
    DatabaseExecutor executor{db};
    MemoryPreferenceStore preferences;
    std::unique_ptr<StudyEngine> study;

    explicit Store(const QString &packId = kOgden)
    {
        // The packs have to be in the database before the engine's first load reads them. Waiting
        // for that load means state() is already filled when the constructor returns, so tests can
        // take their queue from it at once.
        db.loadBuiltinLearningPacks();
        study = std::make_unique<StudyEngine>(packId, executor, preferences, nullptr, nullptr);
        awaitFuture(study->initialLoad());
    }
    // Reads the table directly, not through the engine, and counts the rows of every pack. Writes
    // still under way are not included, so a caller waits for them first.
    qint64 sessions()
    {
        return db.database().select("SELECT COUNT(*) FROM study_sessions").first().first().toLongLong();
    }
};

// A view-model wired to a store, speaking into a list, pausing on demand.
struct Screen
{
    StudyCardViewModel vm;
    // Texts in the order they were handed to the speaker. No sound is played.
    QStringList spoken;
    QList<int> pauses;
    // The step the view-model wants to run after its pause. It is run by the test, not by a timer.
    // It stays set once assigned, so a later answer() on the same Screen would return without
    // waiting for its write.
    std::function<void()> pending;

    // Everything is wired before start(), because start() may speak the first card at once. If the
    // state is not initialized, the start takes effect with a later setStudyState().
    Screen(Store &store, ItemType type, const StudyState &state, bool autoSpeak = true)
    {
        vm.setExecutor(&store.executor);
        vm.setStudy(store.study.get());
        // Keeps the text and drops the other two arguments. The callback holds this, as the one
        // for the delay does, so it writes into this very Screen.
        vm.setSpeaker([this](const QString &text, const QString &, double) { spoken.append(text); });
        // Returns without waiting. The length and the next step are stored, so a test can look at
        // the card in the middle of the pause and then end it by calling pending().
        vm.setDelay([this](int ms, std::function<void()> then) {
            pauses.append(ms);
            pending = std::move(then);
        });
        AppSettings settings;
        settings.autoSpeakCard = autoSpeak;
        vm.setSettings(settings);
        vm.setItemType(type);
        vm.setStudyState(state);
        vm.start();
    }
    // Gives a verdict and waits until it is written (or the turn-back pause is asked for).
    bool answer(CardVerdict verdict)
    {
        vm.answer(verdict);
        // qWaitFor runs the event loop, which lets the finished write reach the view-model. A
        // verdict on the back stays busy until pending() is run, so waiting for busy() alone would
        // time out there. The result is false after 20 seconds, hence the QVERIFY around the
        // calls.
        return QTest::qWaitFor([&] { return !vm.busy() || pending; }, 20000);
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for its
// namesake, which is then called once per row with fresh local objects, so rows and tests share no
// store.
class TestStudyCardView : public QObject
{
    Q_OBJECT

private slots:
    // The ids say which list an item comes from, and the lists differ in length, so both a wrong
    // order and a lost item show up in the comparison.
    void queueIsNewThenDue_data()
    {
        QTest::addColumn<ItemType>("type");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("word") << ItemType::Word << QStringList{"n1", "n2", "r1"};
        QTest::newRow("phrase") << ItemType::Phrase << QStringList{"p-new", "p-due1", "p-due2"};
        QTest::newRow("sentence") << ItemType::Sentence << QStringList{"s-new1", "s-new2", "s-due"};
    }
    void queueIsNewThenDue()
    {
        QFETCH(ItemType, type);
        // One state holds items of all three types, so a queue that let another type in would fail
        // in any row.
        StudyState state = loaded();
        state.todayNewWords = {word("n1"), word("n2")};
        state.todayReviewWords = {word("r1")};
        state.todayNewPhrases = {phrase("p-new")};
        state.todayReviewPhrases = {phrase("p-due1"), phrase("p-due2")};
        state.todayNewSentences = {sentence("s-new1"), sentence("s-new2")};
        state.todayReviewSentences = {sentence("s-due")};
        QTEST(rawIds(StudyCardViewModel::queueFor(state, type)), "order");
    }

    // The last two rows fix the fallback: an unknown type such as "letter" and a missing one both
    // open words.
    void routeNamesTheType_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<ItemType>("type");
        QTest::newRow("word") << "word" << ItemType::Word;
        QTest::newRow("phrase") << "phrase" << ItemType::Phrase;
        QTest::newRow("sentence") << "sentence" << ItemType::Sentence;
        QTest::newRow("unknown type means words") << "letter" << ItemType::Word;
        QTest::newRow("no type means words") << "" << ItemType::Word;
    }
    void routeNamesTheType()
    {
        QFETCH(QString, route);
        QTEST(StudyCardViewModel::itemTypeFromRoute(route), "type");
    }

    // A phrase is shown through the same card item as a word: its text takes the place of the word
    // and its single phonetic goes to the US field. What a phrase has no value for must stay
    // empty.
    void phraseBecomesCardWithNotes()
    {
        // The grammar points are left unset, so the notes must come out without their heading. The
        // related words are stored as "look,after" and shown as "look, after".
        Phrase p = phrase("g7a_p01");
        p.meaningZh = "照顾";
        p.phonetic = "lʊk ˈɑːftə";
        p.exampleEn = "She looks after her cat.";
        p.exampleZh = "她照顾她的猫。";
        p.usageNoteZh = "after 后接宾语";
        p.relatedWords = "look,after";
        const StudyCard card = StudyCardViewModel::cardFromPhrase(p);
        QCOMPARE(card.item.rawId, "g7a_p01");
        QCOMPARE(card.item.packId, "fltrp_grade7a");
        QCOMPARE(card.item.word, p.phrase);
        QCOMPARE(card.item.categoryId, "phrase");
        QCOMPARE(card.item.meaningZhCn, "照顾");
        QCOMPARE(card.item.phoneticUs, p.phonetic);
        QVERIFY(card.item.phoneticUk.isEmpty());
        // Its one transcription is American, and says so whatever accent is preferred.
        QCOMPARE(StudyCardViewModel::phoneticLabel(card.item, "uk"), "us [lʊk ˈɑːftə]");
        QCOMPARE(card.item.exampleEn, p.exampleEn);
        QCOMPARE(card.item.exampleZhCn, p.exampleZh);
        QVERIFY(card.item.en.isEmpty());
        QVERIFY(card.item.synonyms.isEmpty());
        QVERIFY(card.item.meaningZhTw.isEmpty());
        // The empty grammar points are skipped, the order is fixed.
        QCOMPARE(StudyCardViewModel::notesText(card.notes, ChineseScript::Simplified),
                 "【用法说明】\nafter 后接宾语\n\n【关联单词】\nlook, after");
        // Only the content is converted; the headings are interface texts of the translation.
        QCOMPARE(StudyCardViewModel::notesText(card.notes, ChineseScript::Traditional),
                 "【用法说明】\nafter 後接賓語\n\n【关联单词】\nlook, after");
    }

    // Both rows expect the same notes. They differ in the card's main text, which falls back to
    // the Chinese sentence when there is no English one.
    void sentenceBecomesCardWithNotes_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notes");
        QTest::newRow("english") << "I like tea." << "I like tea."
                                 << "【语法要点】\n一般现在时\n\n【重点单词】\nlike, tea\n\n【句子类型】\n陈述句";
        QTest::newRow("only chinese") << "" << "我喜欢茶。"
                                      << "【语法要点】\n一般现在时\n\n【重点单词】\nlike, tea\n\n【句子类型】\n陈述句";
    }
    void sentenceBecomesCardWithNotes()
    {
        QFETCH(QString, english);
        Sentence s = sentence("g7a_s01");
        s.sentenceEn = english;
        s.sentenceZh = "我喜欢茶。";
        s.grammarPoints = "一般现在时";
        s.relatedWords = "like,tea";
        s.sentenceType = "陈述句";
        const StudyCard card = StudyCardViewModel::cardFromSentence(s);
        QTEST(card.item.word, "text");
        QTEST(StudyCardViewModel::notesText(card.notes, ChineseScript::Simplified), "notes");
        QCOMPARE(card.item.categoryId, "sentence");
        QCOMPARE(card.item.meaningZhCn, "我喜欢茶。");
        // The example keeps the stored English even when it is empty. The fallback to Chinese
        // applies to the headline alone.
        QCOMPARE(card.item.exampleEn, english);
        QCOMPARE(card.item.exampleZhCn, "我喜欢茶。");
        QVERIFY(card.item.phoneticUs.isEmpty() && card.item.phoneticUk.isEmpty());

        // Second pass over the same sentence: a cleared type drops its heading, and the related
        // phrases get their own section after the key words.
        s.relatedPhrases = "like tea";
        s.sentenceType.clear();
        QCOMPARE(StudyCardViewModel::notesText(StudyCardViewModel::cardFromSentence(s).notes, ChineseScript::Simplified),
                 "【语法要点】\n一般现在时\n\n【重点单词】\nlike, tea\n\n【重点短语】\nlike tea");
    }

    // Notes read as Chinese labels and spaced lists, never as raw stored values.
    void noteContentIsReadable_data()
    {
        // The heading travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("heading");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("statement") << int(NoteHeading::SentenceType) << "statement" << "陈述句";
        QTest::newRow("question") << int(NoteHeading::SentenceType) << "question" << "疑问句";
        QTest::newRow("command") << int(NoteHeading::SentenceType) << "command" << "祈使句";
        QTest::newRow("exclamation") << int(NoteHeading::SentenceType) << "exclamation" << "感叹句";
        // A value that is already the Chinese label passes through unchanged, where the stored
        // English names above are mapped to one.
        QTest::newRow("a type already named") << int(NoteHeading::SentenceType) << "陈述句" << "陈述句";
        QTest::newRow("key words") << int(NoteHeading::KeyWords) << "good,morning" << "good, morning";
        // Blanks around the parts are trimmed and the empty part after the last comma is dropped:
        // " look , after," gives "look" and "after", joined as "look, after".
        QTest::newRow("related words, stray blanks") << int(NoteHeading::RelatedWords) << " look , after,"
                                                     << "look, after";
        QTest::newRow("key phrases") << int(NoteHeading::KeyPhrases) << "go to the zoo,see pandas"
                                     << "go to the zoo, see pandas";
        // Grammar points are joined with the Chinese enumeration comma, not with a comma and a
        // blank as the word and phrase lists are.
        QTest::newRow("grammar points") << int(NoteHeading::GrammarPoints) << "一般现在时,because引导原因状语从句"
                                        << "一般现在时、because引导原因状语从句";
        // A usage note is running text, so its comma is punctuation and must not be treated as a
        // separator.
        QTest::newRow("usage note keeps its commas") << int(NoteHeading::UsageNote) << "after 后接宾语,常用"
                                                     << "after 后接宾语,常用";
    }
    void noteContentIsReadable()
    {
        QFETCH(int, heading);
        QFETCH(QString, stored);
        QTEST(StudyCardViewModel::noteContent({NoteHeading(heading), stored}), "shown");
    }

    // The heading over the notes names what they are.
    void notesTitleFollowsTheCard_data()
    {
        QTest::addColumn<ItemType>("type");
        QTest::addColumn<QString>("title");
        QTest::newRow("word") << ItemType::Word << "英文释义";
        QTest::newRow("phrase") << ItemType::Phrase << "学习要点";
        QTest::newRow("sentence") << ItemType::Sentence << "学习要点";
    }
    void notesTitleFollowsTheCard()
    {
        QFETCH(ItemType, type);
        // The state has one item of each type, so the item type alone decides which card, and so
        // which title, is shown. No store is needed because the queue comes from the state.
        StudyState state = loaded();
        state.todayNewWords = {word("cat")};
        state.todayNewPhrases = {phrase("p1")};
        state.todayNewSentences = {sentence("s1")};
        StudyCardViewModel vm;
        vm.setSpeaker([](const QString &, const QString &, double) {});
        vm.setItemType(type);
        vm.setStudyState(state);
        vm.start();
        QTEST(vm.notesTitle(), "title");
    }

    // The preferred accent wins if it has a transcription; otherwise the other one is shown under
    // its own name. With "us" preferred, no US form and "kat" as the UK one, the label is "uk
    // [kat]". An empty preference acts as "uk", and with neither form the label is empty.
    void phoneticLabelNamesTheAccentShown_data()
    {
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("us");
        QTest::addColumn<QString>("uk");
        QTest::addColumn<QString>("label");
        QTest::newRow("us, both") << "us" << "kæt" << "kat" << "us [kæt]";
        QTest::newRow("uk, both") << "uk" << "kæt" << "kat" << "uk [kat]";
        QTest::newRow("us, only uk: names uk") << "us" << "" << "kat" << "uk [kat]";
        QTest::newRow("uk, only us: names us") << "uk" << "kæt" << "" << "us [kæt]";
        QTest::newRow("empty accent is uk") << "" << "kæt" << "kat" << "uk [kat]";
        QTest::newRow("empty accent, only us") << "" << "kæt" << "" << "us [kæt]";
        QTest::newRow("none") << "uk" << "" << "" << "";
    }
    void phoneticLabelNamesTheAccentShown()
    {
        QFETCH(QString, accent);
        Word w = word("cat");
        QFETCH(QString, us);
        QFETCH(QString, uk);
        w.phoneticUs = us;
        w.phoneticUk = uk;
        QTEST(StudyCardViewModel::phoneticLabel(w, accent), "label");
    }

    // Checks both sides of the limit: 20 characters still get 28 pixels, 21 get 22.
    void backHeadlineShrinksAfterTwentyCharacters()
    {
        QCOMPARE(StudyCardViewModel::backWordPixelSizeFor(QString(20, u'a')), 28);
        QCOMPARE(StudyCardViewModel::backWordPixelSizeFor(QString(21, u'a')), 22);
    }

    // "phrase" and "sentence" are the category ids that cardFromPhrase and cardFromSentence set,
    // so cards of these types show no badge.
    void badgeNamesTheWordCategory_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("badge");
        QTest::newRow("operations") << "op" << "动作/操作 (Operations)";
        QTest::newRow("opposites") << "qo" << "反义对 (Opposites)";
        QTest::newRow("a phrase has none") << "phrase" << "";
        QTest::newRow("a sentence has none") << "sentence" << "";
    }
    void badgeNamesTheWordCategory()
    {
        QFETCH(QString, category);
        QTEST(StudyCardViewModel::badgeTextFor(category), "badge");
    }

    void meaningInTheScript()
    {
        // The word's own traditional meaning is preferred. Once it is cleared, the traditional
        // text is derived from the simplified one.
        Word w = word("cat");
        w.meaningZhTw = "貓";
        QCOMPARE(w.meaningIn(ChineseScript::Traditional), "貓");
        QCOMPARE(w.meaningIn(ChineseScript::Simplified), "义");
        w.meaningZhTw.clear();
        QCOMPARE(w.meaningIn(ChineseScript::Traditional), "義"); // converted when it has no own form
    }

    // A change of script re-announces the card, whose notes then come converted.
    void scriptChangeRefreshesTheCard()
    {
        Phrase p = phrase("p1");
        p.usageNoteZh = "后接宾语";
        StudyState state = loaded();
        state.todayNewPhrases = {p};
        StudyCardViewModel vm;
        vm.setSpeaker([](const QString &, const QString &, double) {});
        vm.setItemType(ItemType::Phrase);
        vm.setStudyState(state);
        vm.start();
        QCOMPARE(vm.notes(), "【用法说明】\n后接宾语");

        // Created after start(), so the signals from setting up the first card are not counted.
        QSignalSpy cards(&vm, &StudyCardViewModel::cardChanged);
        // Starts from the current settings and changes the script alone, so the signal can come
        // from nothing else.
        AppSettings settings = vm.settings();
        settings.chineseScript = ChineseScript::Traditional;
        vm.setSettings(settings);
        QVERIFY(cards.count() > 0);
        QCOMPARE(vm.notes(), "【用法说明】\n後接賓語");
    }

    void emptyQueueFinishesWithoutSession()
    {
        // The store has words for today, but the view-model is given an empty state, so the queue
        // it sees is empty.
        Store store;
        Screen screen(store, ItemType::Word, loaded());
        QVERIFY(screen.vm.finished());
        QCOMPARE(screen.vm.correctCount(), 0);
        QCOMPARE(screen.vm.wrongCount(), 0);
        QVERIFY(screen.spoken.isEmpty());
        // Lets events that are already queued run, so a session write started through the event
        // loop would have its chance before the count.
        QTest::qWait(0);
        QCOMPARE(store.sessions(), 0);
        QVERIFY(!store.preferences.values.contains(StudyEngine::kDayMarkPrefix + kOgden));
    }

    void startWaitsForTheEnginesFirstLoad()
    {
        Store store;
        // A copy of the engine's real state, marked as not loaded. The Screen calls start() with
        // it, and that call has to be remembered: the later setStudyState() starts the cards with
        // no second start().
        StudyState loading = store.study->state();
        loading.isInitialized = false;
        Screen screen(store, ItemType::Word, loading);
        QVERIFY(!screen.vm.started());
        screen.vm.setStudyState(store.study->state());
        QVERIFY(screen.vm.started());
        QCOMPARE(screen.vm.count(), store.study->state().newWordCount() + store.study->state().reviewWordCount());
        QVERIFY(screen.vm.count() > 0);
    }

    // On the front there is nothing to turn back, so the next card comes up without a flip or a
    // pause. Blurry counts as wrong.
    void verdictOnFrontMovesOnAtOnce()
    {
        Store store;
        Screen screen(store, ItemType::Word, store.study->state());
        // Two cards are needed: with one, the verdict would end the session instead of moving on.
        QVERIFY(screen.vm.count() >= 2);
        QSignalSpy flips(&screen.vm, &StudyCardViewModel::flippedChanged);
        QCOMPARE(screen.spoken, QStringList{screen.vm.cards().at(0).item.word});

        QVERIFY(screen.answer(CardVerdict::Blurry));
        QCOMPARE(screen.vm.currentIndex(), 1);
        QVERIFY(screen.pauses.isEmpty());
        QCOMPARE(flips.count(), 0);
        QCOMPARE(screen.vm.wrongCount(), 1);
        // The arrival of the next card speaks it, just as start() spoke the first one.
        QCOMPARE(screen.spoken.last(), screen.vm.cards().at(1).item.word);
    }

    // The card is turned back before the next one is shown. The order checked is: verdict written,
    // card turned, pause requested, index moved.
    void verdictOnBackTurnsTheCardFirst()
    {
        Store store;
        Screen screen(store, ItemType::Word, store.study->state());
        QVERIFY(screen.vm.count() >= 2);
        const QString first = screen.vm.cards().at(0).item.rawId;
        screen.vm.toggleFlip();
        QVERIFY(screen.vm.flipped());

        screen.vm.answer(CardVerdict::Know);
        screen.vm.answer(CardVerdict::Know); // a double click: ignored while the first is written
        // The pause is asked for after the write, so waiting for pending also waits for the
        // progress row.
        QVERIFY(QTest::qWaitFor([&] { return bool(screen.pending); }, 20000));
        // Turned back, pausing, still on the first card.
        QVERIFY(!screen.vm.flipped());
        QCOMPARE(screen.pauses, QList<int>{150});
        QCOMPARE(screen.vm.currentIndex(), 0);
        // Still busy during the pause, although the verdict is already counted.
        QVERIFY(screen.vm.busy());
        QCOMPARE(screen.vm.correctCount(), 1);

        // Ends the pause by hand; this step moves to the next card and clears busy.
        screen.pending();
        QCOMPARE(screen.vm.currentIndex(), 1);
        QVERIFY(!screen.vm.busy());
        // Read from the database: one Know gives a score of 1. The review count of 1 shows that
        // the second click wrote nothing.
        QCOMPARE(store.db.getOrCreateProgress(kOgden, "word", first).recognitionScore, 1);
        QCOMPARE(store.db.getOrCreateProgress(kOgden, "word", first).reviewCount, 1);
    }

    void autoSpeechOffSpeaksOnlyOnRequest()
    {
        Store store;
        Screen screen(store, ItemType::Word, store.study->state(), false);
        // Moves on to the second card, so neither the start nor the change of card may have
        // spoken.
        QVERIFY(screen.answer(CardVerdict::Know));
        QVERIFY(screen.spoken.isEmpty());
        screen.vm.speakWord();
        QCOMPARE(screen.spoken, QStringList{screen.vm.current().word});
    }

    // Answers the whole queue with one miss. With five cards that gives 4 correct, 1 wrong and 5
    // studied, both on screen and in the stored row.
    void completionRecordsTheSession()
    {
        Store store;
        Screen screen(store, ItemType::Word, store.study->state());
        const int total = screen.vm.count();
        QVERIFY(total >= 2);
        for (int i = 0; i < total; ++i) {
            QVERIFY(!screen.vm.finished());
            QVERIFY(screen.answer(i == 0 ? CardVerdict::DontKnow : CardVerdict::Know));
        }
        // Finishing may come a little after the last verdict stops being busy, so it is waited for
        // separately.
        QVERIFY(QTest::qWaitFor([&] { return screen.vm.finished(); }, 20000));
        QCOMPARE(screen.vm.correctCount(), total - 1);
        QCOMPARE(screen.vm.wrongCount(), 1);

        const auto rows = store.db.database().select(
            "SELECT pack_id, correct_count, wrong_count, studied_words_count FROM study_sessions");
        // Exactly one row: the session is recorded once, on completion, and not per card.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("pack_id").toString(), kOgden);
        QCOMPARE(rows.first().value("correct_count").toInt(), total - 1);
        QCOMPARE(rows.first().value("wrong_count").toInt(), 1);
        QCOMPARE(rows.first().value("studied_words_count").toInt(), total);
        // The engine's fresh state counts today in the streak.
        screen.vm.setStudyState(store.study->state());
        // The store is new, so today is the one completed day and the streak is 1.
        QCOMPARE(screen.vm.streak(), 1);
        QVERIFY(store.study->state().isTodayCompleted);
    }

    // The star shows the stored mark and follows each tap, on screen and in the store.
    void favoriteShowsTheStoredMark_data()
    {
        // stored is the mark in the database before the screen opens, taps the number of toggles,
        // and shown the expected end: an odd number of taps inverts the mark and an even number
        // restores it.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("taps");
        QTest::addColumn<bool>("shown");
        QTest::newRow("stored, untouched") << true << 0 << true;
        QTest::newRow("stored, tapped off") << true << 1 << false;
        QTest::newRow("not stored, tapped on") << false << 1 << true;
        QTest::newRow("not stored, on and off") << false << 2 << false;
        QTest::newRow("not stored, untouched") << false << 0 << false;
    }
    void favoriteShowsTheStoredMark()
    {
        QFETCH(bool, stored);
        QFETCH(int, taps);
        QFETCH(bool, shown);
        Store store;
        // New words come first in the queue, so the first of them is the card the screen opens on.
        const QString id = store.study->state().todayNewWords.first().rawId;
        // The mark is written after the engine has loaded and before the Screen is built, so the
        // screen has to read it from the store.
        if (stored)
            store.db.updateProgress(store.db.getOrCreateProgress(kOgden, "word", id).copyWith({.isFavorite = 1}));
        Screen screen(store, ItemType::Word, store.study->state());
        // The marks are loaded asynchronously; before this the star might not yet show the stored
        // value.
        QVERIFY(awaitFuture(screen.vm.pendingFavorites()));
        QCOMPARE(screen.vm.current().rawId, id);
        QCOMPARE(screen.vm.favorite(), stored);
        for (int i = 0; i < taps; ++i)
            screen.vm.toggleFavorite();
        QCOMPARE(screen.vm.favorite(), shown);
        QVERIFY(awaitFuture(store.study->refreshAllData())); // behind the taps' writes
        QCOMPARE(store.db.getOrCreateProgress(kOgden, "word", id).isFavorite, shown ? 1 : 0);
        // The next card has its own mark.
        QVERIFY(screen.answer(CardVerdict::Know));
        // Nothing marked the second card, so its star must be off even where the first one ends up
        // on.
        QVERIFY(!screen.vm.favorite());
    }

    // Speech that cannot be played is said once per study session.
    void speechFailureIsSaidOnce_data()
    {
        // failures is how often a failure is reported, said how many messages reach the user: five
        // reports still give one message.
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("said");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("every card") << 5 << 1;
    }
    void speechFailureIsSaidOnce()
    {
        QFETCH(int, failures);
        // Neither a store nor a start is needed, since the view-model itself remembers that it has
        // spoken up.
        StudyCardViewModel vm;
        QSignalSpy messages(&vm, &StudyCardViewModel::message);
        for (int i = 0; i < failures; ++i)
            vm.noteSpeechFailure();
        QTEST(int(messages.size()), "said");
        if (!messages.isEmpty())
            QCOMPARE(messages.first().at(0).toString(), "暂时无法播放发音，请检查电脑的声音设置");
    }

    // Only the day's first completion earns the star the finished view announces.
    void starLineOnlyForTheDaysFirstCompletion_data()
    {
        // doneBefore completes a session through the engine before the screen opens, so the run on
        // screen is the second one of the day.
        QTest::addColumn<bool>("doneBefore");
        QTest::addColumn<bool>("starEarned");
        QTest::newRow("first of the day") << false << true;
        QTest::newRow("second of the day") << true << false;
    }
    void starLineOnlyForTheDaysFirstCompletion()
    {
        QFETCH(bool, doneBefore);
        Store store;
        if (doneBefore)
            QVERIFY(awaitFuture(store.study->completeTodaySession(1, 0, 30)));
        Screen screen(store, ItemType::Word, store.study->state());
        // The number of cards is read once, before the first verdict, so the loop gives one
        // verdict per card.
        for (int i = screen.vm.count(); i > 0; --i)
            QVERIFY(screen.answer(CardVerdict::Know));
        QVERIFY(QTest::qWaitFor([&] { return screen.vm.finished(); }, 20000));
        QTEST(screen.vm.starEarned(), "starEarned");
        // The second completion still records a session of its own; it just earns no star. This
        // row needs cards left after the first completion, because an empty queue records no
        // session.
        QCOMPARE(store.sessions(), doneBefore ? 2 : 1);
    }

    // Leaving half-way reloads the engine, so the home tab and the mistakes
    // book count what was answered; leaving without an answer reloads nothing.
    void leavingHalfWayShowsWhatWasWritten_data()
    {
        // answers is the number of cards marked as not known before leaving, mistakes the active
        // count the engine should then publish.
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("mistakes");
        QTest::newRow("one card not known") << 1 << 1;
        QTest::newRow("nothing answered") << 0 << 0;
    }
    void leavingHalfWayShowsWhatWasWritten()
    {
        QFETCH(int, answers);
        Store store;
        Screen screen(store, ItemType::Word, store.study->state());
        QVERIFY(screen.vm.count() > answers);
        for (int i = 0; i < answers; ++i)
            QVERIFY(screen.answer(CardVerdict::DontKnow));
        // The mistakes each published state counts.
        QList<int> published;
        // Connected after the answers, so the list holds just the states published from leave()
        // onwards. The view-model is the context object, which ends the connection when it is
        // destroyed.
        QObject::connect(store.study.get(), &StudyEngine::stateChanged, &screen.vm,
                         [&] { published.append(store.study->state().activeMistakeCount); });
        screen.vm.leave();
        screen.vm.leave(); // once is enough
        // One reload of our own, queued behind any the screen asked for.
        QVERIFY(awaitFuture(store.study->refreshAllData()));
        QFETCH(int, mistakes);
        // With one answer there are two reloads, the screen's and the test's, giving {1, 1}; a
        // second leave() that reloaded would add a third entry. With none there is just the
        // test's, giving {0}. The parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(published, answers > 0 ? (QList<int>{mistakes, mistakes}) : QList<int>{mistakes});
        // Leaving early is not a completion, so no session row is written.
        QCOMPARE(store.sessions(), 0);
    }

    // A unit's row studies that unit's words: a textbook unit by number, a
    // category of Ogden's list, or the day's queue when the route names none.
    void unitRouteStudiesThatUnit_data()
    {
        // unit and category are what the route would pass, with the unused one left empty. where
        // is the SQL condition that the words of that unit satisfy.
        QTest::addColumn<QString>("pack");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("where"); // what every card's word row must satisfy
        QTest::newRow("textbook unit 3") << "fltrp_grade7a" << "3" << "" << "unit_no = 3";
        QTest::newRow("ogden opposites") << "ogden_850" << "" << "qo" << "category_id = 'qo'";
        QTest::newRow("ogden pictures") << "ogden_850" << "" << "pt" << "category_id = 'pt'";
    }
    void unitRouteStudiesThatUnit()
    {
        QFETCH(QString, pack);
        QFETCH(QString, unit);
        QFETCH(QString, category);
        QFETCH(QString, where);
        Store store(pack);
        // Built by hand instead of through Screen, whose constructor calls start() before a unit
        // or category could be set.
        StudyCardViewModel vm;
        vm.setExecutor(&store.executor);
        vm.setStudy(store.study.get());
        vm.setSpeaker([](const QString &, const QString &, double) {});
        vm.setUnit(unit);
        vm.setCategory(category);
        vm.setStudyState(store.study->state());
        vm.start();
        // The unit's words are fetched through the executor, so the start may complete only after
        // start() has returned.
        QVERIFY(QTest::qWaitFor([&] { return vm.started(); }, 20000));
        QCOMPARE(vm.count(), 5); // the day's new words, as many as the limit gives
        // The ids are quoted for the IN list below. That query counts the chosen words that also
        // meet the unit's condition, so 5 out of 5 means no card came from elsewhere.
        QStringList ids;
        for (const StudyCard &card : vm.cards())
            ids.append("'" + card.item.rawId + "'");
        QCOMPARE(store.db.database()
                     .select(QStringLiteral("SELECT COUNT(*) FROM words WHERE pack_id = ? AND raw_id IN (%1) AND %2")
                                 .arg(ids.join(","), where),
                             {pack})
                     .first()
                     .first()
                     .toInt(),
                 5);
        // The day's queue of the whole pack starts elsewhere.
        QVERIFY(rawIds(vm.cards()) != rawIds(StudyCardViewModel::queueFor(store.study->state(), ItemType::Word)));
    }

    // In the app, completing reloads the packs. New counts of the same pack
    // keep the engine, as does the start-up's loading of the packs: one engine.
    void completionReloadsThePacksAndKeepsTheEngine()
    {
        // Here the engine under test is the one AppContext creates. The store supplies the
        // database and preferences, while its own engine takes no verdicts.
        Store store;
        MemorySecretStore secrets;
        NotificationService reminders(std::make_unique<RecordingScheduler>());
        AppContext context({.executor = &store.executor, .preferences = &store.preferences, .secrets = &secrets,
                             .reminders = &reminders});
        // A QPointer becomes null when its object is deleted, so a replaced engine is noticed even
        // if the new one were to get the same address.
        QPointer<StudyEngine> engine = context.study();
        // Loading the packs at start-up is the first occasion on which the engine could be
        // swapped, so its identity is checked right after it and again after the completion.
        QVERIFY(awaitFuture(context.pack()->initialized()));
        QCOMPARE(context.study(), engine.data());
        QVERIFY(awaitFuture(engine->initialLoad()));

        Screen screen(store, ItemType::Word, engine->state());
        // The Screen's constructor wired in the store's engine. It is replaced before the first
        // verdict, so the verdicts and the completion go through the context's engine.
        screen.vm.setStudy(engine);
        const int total = screen.vm.count();
        QVERIFY(total > 0);
        for (int i = 0; i < total; ++i)
            QVERIFY(screen.answer(CardVerdict::Know));
        QVERIFY(QTest::qWaitFor([&] { return screen.vm.finished(); }, 20000));
        QCOMPARE(context.study(), engine.data());
        // Completing must leave the engine in use, not merely alive.
        QVERIFY(!engine->isRetired());
        QCOMPARE(store.sessions(), 1);
        // Waits for the last schedule run to end before the context and the local objects it
        // points at are destroyed.
        context.settings()->lastScheduleRun().waitForFinished();
    }

    void wordWithoutExampleBorrowsRelatedSentence()
    {
        const QString pack = "fltrp_grade9b";
        Store store(pack);
        // The expected sentence is looked up straight from the store, so the test compares with
        // the pack's data and not with a copied text.
        const auto related = store.db.getRelatedSentenceForWord(pack, "adventure", "g9b_w001");
        QVERIFY(related.has_value());
        // The pack may or may not have a phrase for this word; the screen just has to agree with
        // the store.
        const auto chainPhrase = store.db.getRelatedPhraseForWord(pack, "adventure", "g9b_w001");

        Word bare = word("adventure", "g9b_w001");
        // word() fills in kOgden, but the related items are looked up by pack, so the pack has to
        // be corrected. The example is cleared next, so that the word has none of its own to show.
        bare.packId = pack;
        bare.exampleEn.clear();
        StudyState state = loaded();
        state.todayNewWords = {bare};

        // The lookup may already have answered while the screen was set up.
        Screen screen(store, ItemType::Word, state);
        QVERIFY(QTest::qWaitFor([&] { return screen.vm.showExample(); }, 20000));
        QCOMPARE(screen.vm.exampleText(), related->sentenceEn);
        QCOMPARE(screen.vm.exampleZh(), related->sentenceZh);
        QVERIFY(screen.vm.showContextChain());
        QCOMPARE(screen.vm.hasRelatedPhrase(), chainPhrase.has_value());
        QCOMPARE(screen.vm.relatedSentence().rawId, related->rawId);
    }

    // Walks the chain without a database. The phrase is optional: without it the chain goes from
    // the word straight to the sentence.
    void contextChainSteps()
    {
        ContextChainViewModel chain;
        Word w = word("cat");
        w.meaningZhTw = "貓";
        chain.setItem(w);
        chain.setChineseScript(ChineseScript::Traditional);
        QCOMPARE(chain.wordMeaning(), "貓");

        chain.setRelated(std::nullopt, sentence("s1"));
        QCOMPARE(chain.steps(), (QList<ItemType>{ItemType::Word, ItemType::Sentence}));
        QVERIFY(chain.isFirst() && !chain.isLast());
        // next() returns the text of the step it moves to, which the caller can speak. On the last
        // step it returns an empty string and does not move.
        QCOMPARE(chain.next(), "It is s1.");
        QVERIFY(chain.isLast());
        QCOMPARE(chain.next(), ""); // stays on the last step, says nothing
        QCOMPARE(chain.currentStep(), 1);
        // The second back() is already at the first step and must stay at 0, not go below it.
        chain.back();
        chain.back();
        QCOMPARE(chain.currentStep(), 0);

        Phrase p1 = phrase("p1");
        p1.meaningZh = "照顾";
        p1.usageNoteZh = "后接宾语";
        Sentence s1 = sentence("s1");
        s1.sentenceZh = "这是头发。";
        // Setting the related items again rebuilds the steps, now with the phrase in the middle.
        // The script set earlier still applies, so the new meaning, note and translation come out
        // converted.
        chain.setRelated(p1, s1);
        QCOMPARE(chain.steps(), (QList<ItemType>{ItemType::Word, ItemType::Phrase, ItemType::Sentence}));
        QCOMPARE(chain.phraseMeaning(), "照顧");
        QCOMPARE(chain.phraseUsageNote(), "後接賓語");
        QCOMPARE(chain.sentenceTranslation(), "這是頭髮。");
        QCOMPARE(chain.next(), "look after p1");
        QCOMPARE(chain.step(), ItemType::Phrase);
    }

    // The assistant has to be on, and a key has to be found in the settings or else in the
    // keychain. The first row has a key in both places and still does not open, because the switch
    // decides first.
    void aiButtonsNeedAssistantAndKey_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("inKeychain");
        QTest::addColumn<bool>("opens");
        QTest::newRow("off") << false << "sk-1" << "sk-1" << false;
        QTest::newRow("no key anywhere") << true << "" << "" << false;
        QTest::newRow("ready") << true << "sk-1" << "" << true;
        QTest::newRow("key still in the keychain") << true << "" << "sk-2" << true;
    }
    void aiButtonsNeedAssistantAndKey()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, key);
        QFETCH(QString, inKeychain);
        StudyCardViewModel vm;
        AppSettings settings;
        settings.aiEnabled = enabled;
        settings.apiKey = key;
        vm.setSettings(settings);
        int keychainReads = 0;
        // Stands in for the keychain with a future that is already finished, and counts how often
        // it is asked.
        vm.setKeyLoader([&] {
            ++keychainReads;
            return QtFuture::makeReadyFuture(inKeychain);
        });
        QSignalSpy messages(&vm, &StudyCardViewModel::message);
        QSignalSpy sheets(&vm, &StudyCardViewModel::aiExplanationRequested);
        vm.openAiExplanation("explain");
        QFETCH(bool, opens);
        // The answer may arrive through the event loop, so this retries until there is one signal,
        // either the sheet or the message. The next checks then tell which of the two it was.
        QTRY_COMPARE(sheets.count() + messages.count(), 1);
        QCOMPARE(sheets.count(), opens ? 1 : 0);
        // The keychain is asked only when the assistant is on and the record has no key.
        QCOMPARE(keychainReads, enabled && key.isEmpty() ? 1 : 0);
        QCOMPARE(messages.count(), opens ? 0 : 1);
        if (!opens)
            QCOMPARE(messages.first().first().toString(), "请先在设置页中开启 AI 助手并配置 API Key");
    }
};

// Supplies main() and runs the slots. The class is declared in a source file, so the moc output
// has to be included below for Q_OBJECT to link.
QTEST_MAIN(TestStudyCardView)
#include "tst_study_card_view.moc"
