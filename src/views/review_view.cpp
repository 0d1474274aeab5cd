#include "views/review_view.h"

#include "core/database/database_executor.h"
#include "core/time_stamp.h"
#include "core/tts_service/tts_service.h"
#include "state/app_context.h"
#include "views/script_table.h"

#include "core/log.h"
#include <QSet>

namespace {

const ScriptTable &scriptTable()
{
    static const ScriptTable table(
        {
            {QStringLiteral("强化练习 & 错题"), QStringLiteral("強化練習 & 錯題")},
            {QStringLiteral("做练习"), QStringLiteral("做練習")},
            {QStringLiteral("错题本"), QStringLiteral("錯題本")},
            {QStringLiteral("个错词需要消灭"), QStringLiteral("個錯詞需要消滅")},
            {QStringLiteral("暂无错词，继续保持哦！"), QStringLiteral("暫無錯詞，繼續保持哦！")},
            {QStringLiteral("重新挑战"), QStringLiteral("重新挑戰")},
            {QStringLiteral("次错误"), QStringLiteral("次錯誤")},
            {QStringLiteral("学习魔法卡片"), QStringLiteral("學習魔法卡片")},
            {QStringLiteral("掌握科学的英语背词与复习方法，激发学习潜能！"),
             QStringLiteral("掌握科學的英語背詞與複習方法，激發學習潛能！")},
            {QStringLiteral("AI 魔法小测"), QStringLiteral("AI 魔法小測")},
            {QStringLiteral("让 AI 老师为你定制生成词汇、拼写或翻译测试题，答错会自动加入错题本！"),
             QStringLiteral("讓 AI 老師為你定制生成詞彙、拼寫或翻譯測試題，答錯會自動加入錯題本！")},
            {QStringLiteral("AI口语陪练"), QStringLiteral("AI口語陪練")},
            {QStringLiteral("和AI老师进行日常对话，练习你的英语口语表达能力！"),
             QStringLiteral("和AI老師進行日常對話，練習你的英語口語表達能力！")},
            {QStringLiteral("输入拼写"), QStringLiteral("輸入拼寫")},
            {QStringLiteral("检查答案"), QStringLiteral("檢查答案")},
            {QStringLiteral("下一题"), QStringLiteral("下一題")},
            {QStringLiteral("你做对了！"), QStringLiteral("你做對了！")},
            {QStringLiteral("做错了，正确答案是："), QStringLiteral("做錯了，正確答案是：")},
            {QStringLiteral("读取单词失败，请稍后再试"), QStringLiteral("讀取單詞失敗，請稍後再試")},
        },
        // The same in both scripts.
        {
            QStringLiteral("开始练习"), QStringLiteral("提示"), QStringLiteral("点击播放声音"), QStringLiteral("🎉")});
    return table;
}

const QString kListening = storageName(QuizMode::Listening);
const QString kMeaning = storageName(QuizMode::Meaning);
const QString kSpelling = storageName(QuizMode::Spelling);
const QString kLoadFailed = QStringLiteral("读取单词失败，请稍后再试");

} // namespace

ReviewViewModel::ReviewViewModel(QObject *parent)
    : QObject(parent), m_random(QRandomGenerator::global()->generate())
{
}

QString ReviewViewModel::translate(const QString &text, ChineseScript script)
{
    return scriptTable().translate(text, script);
}

QString ReviewViewModel::spellingHint(const QString &word)
{
    const qsizetype n = word.size();
    if (n <= 2)
        return QStringLiteral("* ").repeated(n);
    // Blanks are masked like letters, so the length gives nothing away either.
    return word.left(1) + QStringLiteral(" *").repeated(n - 1);
}

QString ReviewViewModel::titleForMode(const QString &mode)
{
    QString name = QStringLiteral("拼写冲关");
    if (mode == kListening)
        name = QStringLiteral("听音识词");
    else if (mode == kMeaning)
        name = QStringLiteral("词义选择");
    return QStringLiteral("强化训练: ") + name;
}

Word ReviewViewModel::itemFromMistake(const Mistake &mistake)
{
    Word item;
    item.packId = mistake.packId;
    item.rawId = mistake.itemId;
    item.word = mistake.wordText();
    item.meaningZhCn = mistake.meaningText();
    item.meaningZhTw = mistake.meaningTw.value_or(QString());
    item.phoneticUs = mistake.phoneticText();
    item.exampleEn = mistake.exampleText();
    item.exampleZhCn = mistake.exampleTranslationText();
    item.exampleZhTw = mistake.exampleTranslationTw.value_or(QString());
    return item;
}

QList<Word> ReviewViewModel::retryItems(const QList<Mistake> &mistakes, int tapped)
{
    if (tapped < 0 || tapped >= mistakes.size())
        return {};
    const Mistake &first = mistakes.at(tapped);
    QList<Word> items{itemFromMistake(first)};
    for (int i = 0; i < mistakes.size(); ++i) {
        if (i != tapped && mistakes.at(i).itemId != first.itemId)
            items.append(itemFromMistake(mistakes.at(i)));
    }
    return items;
}

QStringList ReviewViewModel::drawOptions(const QString &answer, const QList<Word> &packWords,
                                         QRandomGenerator &random)
{
    QStringList options{answer};
    // A small pack cannot fill four choices; stop once every distinct text is in.
    QSet<QString> distinct{answer};
    for (const Word &word : packWords)
        distinct.insert(word.word);
    const qsizetype target = qMin<qsizetype>(kOptionCount, distinct.size());
    while (options.size() < target) {
        const QString &candidate = packWords.at(random.bounded(int(packWords.size()))).word;
        if (!options.contains(candidate))
            options.append(candidate);
    }
    for (qsizetype i = options.size() - 1; i > 0; --i)
        options.swapItemsAt(i, random.bounded(int(i + 1)));
    return options;
}

void ReviewViewModel::setStudyState(const StudyState &state)
{
    const bool mistakesMoved = state.activeMistakes != m_studyState.activeMistakes;
    m_studyState = state;
    emit studyStateChanged();
    if (mistakesMoved)
        emit mistakesChanged();
}

void ReviewViewModel::setPackState(const PackState &state)
{
    m_packState = state;
    emit packStateChanged();
}

void ReviewViewModel::setSettings(const AppSettings &settings)
{
    m_settings = settings;
    emit settingsChanged();
    emit mistakesChanged(); // the rows carry looked-up texts
    emit quizChanged();     // the meaning follows the script
}

QVariantMap ReviewViewModel::texts() const
{
    return scriptTable().texts(m_settings.chineseScript);
}

QVariantList ReviewViewModel::dashboardCards() const
{
    struct Card
    {
        QString title;
        QString description;
        QColor colour;
        QString route;
        QString mode;
    };
    // Material 500 shades.
    const QList<Card> cards = {
        {QStringLiteral("🧙♂️ ") + t(QStringLiteral("学习魔法卡片")),
         t(QStringLiteral("掌握科学的英语背词与复习方法，激发学习潜能！")), QColor(0x00, 0x96, 0x88),
         QStringLiteral("/learning-tips"), QString()},
        {QStringLiteral("🪄 ") + t(QStringLiteral("AI 魔法小测")),
         t(QStringLiteral("让 AI 老师为你定制生成词汇、拼写或翻译测试题，答错会自动加入错题本！")),
         QColor(0x67, 0x3A, 0xB7), QStringLiteral("/ai-practice"), QString()},
        {QStringLiteral("🌟 ") + t(QStringLiteral("AI口语陪练")),
         t(QStringLiteral("和AI老师进行日常对话，练习你的英语口语表达能力！")), QColor(0xFF, 0x98, 0x00),
         QStringLiteral("/ai-sparring"), QString()},
        {QStringLiteral("👂 听音识词"), QStringLiteral("听标准英式/美式发音，选择正确的英文单词。建立声音与拼写连接。"),
         QColor(0x21, 0x96, 0xF3), QString(), kListening},
        {QStringLiteral("📖 词义选择"), QStringLiteral("根据中文释义，快速选出对应的英文单词。巩固词义映射。"),
         QColor(0x4C, 0xAF, 0x50), QString(), kMeaning},
        {QStringLiteral("✍️ 拼写冲关"),
         QStringLiteral("根据提示或释义手写输入单词，检查回忆精确度，攻克拼写难关。"), QColor(0x9C, 0x27, 0xB0),
         QString(), kSpelling},
    };
    QVariantList list;
    for (const Card &card : cards) {
        list.append(QVariantMap{{QStringLiteral("title"), card.title},
                                {QStringLiteral("description"), card.description},
                                {QStringLiteral("colour"), card.colour},
                                {QStringLiteral("route"), card.route},
                                {QStringLiteral("mode"), card.mode}});
    }
    return list;
}

QVariantList ReviewViewModel::mistakeRows() const
{
    QVariantList rows;
    for (const Mistake &mistake : m_studyState.activeMistakes) {
        rows.append(QVariantMap{
            {QStringLiteral("title"), mistake.wordText()},
            {QStringLiteral("meaning"), mistake.meaningIn(m_settings.chineseScript)},
            {QStringLiteral("detail"), t(QStringLiteral("次错误")) + QStringLiteral(": ")
                                           + QString::number(mistake.mistakeCount) + QStringLiteral("  |  模式: ")
                                           + mistake.mistakeType},
        });
    }
    return rows;
}

QString ReviewViewModel::mistakeHeader() const
{
    return QString::number(m_studyState.activeMistakes.size()) + u' ' + t(QStringLiteral("个错词需要消灭"));
}

void ReviewViewModel::setSpellingInput(const QString &text)
{
    if (m_spellingInput == text)
        return;
    m_spellingInput = text;
    emit spellingInputChanged();
}

StudyEngine *ReviewViewModel::study() const
{
    return m_study ? m_study.data() : AppContext::instance().study();
}

DatabaseExecutor &ReviewViewModel::executor() const
{
    return m_executor ? *m_executor : DatabaseExecutor::instance();
}

void ReviewViewModel::startPackQuiz(const QString &mode)
{
    const QString pack = packId();
    executor()
        .run([pack](DatabaseHelper &db) { return db.getWordsByPack(pack); })
        .then(this, [this, mode](const QList<Word> &words) { startQuiz(mode, words.mid(0, kQuizSize), words); })
        .onFailed(this, [this](const std::exception &error) {
            qCWarning(lcApp) << "Failed to load the quiz words:" << error.what();
            emit message(t(kLoadFailed), QStringLiteral("orange"));
        });
}

void ReviewViewModel::retry(int row)
{
    startQuiz(m_studyState.activeMistakes.value(row).mistakeType, retryItems(m_studyState.activeMistakes, row));
}

void ReviewViewModel::startQuiz(const QString &mode, const QList<Word> &items,
                                std::optional<QList<Word>> packWords)
{
    if (items.isEmpty()) {
        emit message(QStringLiteral("词库暂无单词进行此练习，先去多背几个词吧！"), QStringLiteral("orange"));
        return;
    }
    m_items = items;
    m_packWords = std::move(packWords);
    for (qsizetype i = m_items.size() - 1; i > 0; --i)
        m_items.swapItemsAt(i, m_random.bounded(int(i + 1)));
    m_running = true;
    m_mode = mode;
    m_index = 0;
    m_options.clear();
    m_answered = false;
    m_correct = false;
    m_hintShown = false;
    emit quizChanged();
    setSpellingInput(QString());
    generateOptions();
}

// The pack's words are read once per quiz: they do not change while it runs.
void ReviewViewModel::generateOptions()
{
    const quint64 question = ++m_question;
    if (m_packWords) {
        showOptions();
        m_optionsLoad = QtFuture::makeReadyFuture();
        return;
    }
    const QString pack = packId();
    m_optionsLoad = executor()
                        .run([pack](DatabaseHelper &db) { return db.getWordsByPack(pack); })
                        .then(this,
                              [this, question](const QList<Word> &words) {
                                  if (question != m_question || !m_running)
                                      return; // a later question or a closed quiz
                                  m_packWords = words;
                                  showOptions();
                              })
                        .onFailed(this, [this](const std::exception &error) {
                            qCWarning(lcApp) << "Failed to draw the options:" << error.what();
                            emit message(t(kLoadFailed), QStringLiteral("orange"));
                        });
}

void ReviewViewModel::showOptions()
{
    const Word item = current();
    m_options = drawOptions(item.word, *m_packWords, m_random);
    m_answered = false;
    emit quizChanged();
    if (m_mode == kListening)
        speakText(item.word);
}

void ReviewViewModel::chooseOption(const QString &option)
{
    if (!m_running || m_answered || m_items.isEmpty())
        return;
    const Word item = current();
    m_answered = true;
    m_correct = isRightChoice(option, item);
    emit quizChanged();
    logAnswer(item, m_correct, option);
}

void ReviewViewModel::submitSpelling()
{
    if (!m_running || m_answered || m_items.isEmpty())
        return;
    const Word item = current();
    const QString answer = normalisedSpelling(m_spellingInput);
    m_answered = true;
    m_correct = isRightSpelling(answer, item);
    emit quizChanged();
    logAnswer(item, m_correct, answer);
}

void ReviewViewModel::logAnswer(const Word &item, bool correct, const QString &answer)
{
    const QString now = Clock().nowStamp();
    const QString pack = packId();
    const QString mode = m_mode;
    // A mode this build does not know (a row from elsewhere) moves no score, like a card.
    const QuizMode quizMode = quizModeFromStorage(mode).value_or(QuizMode::Card);
    QPointer<StudyEngine> engine = study();
    if (!engine)
        return;
    DatabaseExecutor *store = &executor();
    // The engine records its own "Unrecognized" mistake on a wrong answer; the
    // mistake written after it carries what the learner really answered.
    ++m_logsInFlight;
    engine->updateDimensionScore(quizMode, correct, item.rawId, item.word)
        .then(this,
              [engine, store, correct, item, mode, quizMode, pack, answer, now]() -> QFuture<void> {
                  if (correct) {
                      if (!engine)
                          return QtFuture::makeReadyFuture();
                      return engine->resolveMistake(item.rawId, quizMode);
                  }
                  Mistake mistake;
                  mistake.packId = pack;
                  mistake.itemType = storageName(ItemType::Word);
                  mistake.itemId = item.rawId;
                  mistake.mistakeType = mode;
                  mistake.userAnswer = answer;
                  mistake.correctAnswer = item.word;
                  mistake.mistakeCount = 1;
                  mistake.lastMistakeAt = now;
                  return store->run([mistake](DatabaseHelper &db) { db.addMistake(mistake); });
              })
        .unwrap()
        .then(this, [this] { answerLogged(); })
        // Not shown to the learner: the verdict already on screen stays.
        .onFailed(this,
                  [this](const std::exception &error) {
                      qCWarning(lcApp).noquote() << "Logging a quiz answer failed:" << error.what();
                      answerLogged();
                  })
        .onCanceled(this, [this] { answerLogged(); });
}

void ReviewViewModel::answerLogged()
{
    if (--m_logsInFlight == 0 && m_refreshWhenLogged) {
        m_refreshWhenLogged = false;
        refreshBook();
    }
}

// The mistakes book reloads once every answer of the quiz is written; a reload
// queued between an answer's two writes would miss the second.
void ReviewViewModel::refreshWhenLogged()
{
    if (m_logsInFlight > 0) {
        m_refreshWhenLogged = true;
        return;
    }
    refreshBook();
}

void ReviewViewModel::refreshBook()
{
    if (StudyEngine *engine = study())
        engine->refreshAllData(); // not waited for
}

void ReviewViewModel::showHint()
{
    if (m_hintShown)
        return;
    m_hintShown = true;
    emit quizChanged();
}

void ReviewViewModel::next()
{
    if (!m_running)
        return;
    if (m_index < m_items.size() - 1) {
        ++m_index;
        m_hintShown = false;
        m_answered = false;
        emit quizChanged();
        setSpellingInput(QString());
        generateOptions();
        return;
    }
    m_running = false;
    ++m_question;
    emit quizChanged();
    refreshWhenLogged();
    emit message(QStringLiteral("🎉 恭喜完成这轮强化练习！"), QStringLiteral("green"));
}

void ReviewViewModel::closeQuiz()
{
    if (!m_running)
        return;
    m_running = false;
    ++m_question;
    emit quizChanged();
    // What was answered shows in the mistakes book the learner goes back to.
    refreshWhenLogged();
}

void ReviewViewModel::speakText(const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_speaker)
        m_speaker(text, m_settings.accent, kSpeechRate);
    else
        TtsService::instance().speak(text, m_settings.accent, kSpeechRate);
}
