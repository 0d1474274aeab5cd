#include "views/review_view.h"

#include "core/database/database_executor.h"
#include "core/theme/app_theme.h"
#include "core/time_stamp.h"
#include "core/tts_service/tts_service.h"
#include "state/app_context.h"

#include "core/log.h"
#include <QSet>

namespace {

QColor problemTint()
{
    return QColor::fromRgba(Palette::orange);
}

QString loadFailedText()
{
    return ReviewViewModel::tr("读取单词失败，请稍后再试");
}

} // namespace

ReviewViewModel::ReviewViewModel(QObject *parent)
    : QObject(parent), m_random(QRandomGenerator::global()->generate())
{
    m_book.setDetailText(&ReviewViewModel::mistakeDetail);
    connect(&m_book, &MistakeBookModel::changed, this, &ReviewViewModel::mistakesChanged);
}

QString ReviewViewModel::spellingHint(const QString &word)
{
    const qsizetype n = word.size();
    if (n <= 2)
        return QStringLiteral("* ").repeated(n);
    // Blanks are masked like letters, so the length gives nothing away either.
    return word.left(1) + QStringLiteral(" *").repeated(n - 1);
}

QString ReviewViewModel::modeName(QuizMode mode)
{
    switch (mode) {
    case QuizMode::Card:
        return tr("单词卡片");
    case QuizMode::Recognition:
        return tr("视觉识词");
    case QuizMode::Listening:
        return tr("听音识词");
    case QuizMode::Meaning:
        return tr("词义选择");
    case QuizMode::Spelling:
        return tr("拼写冲关");
    case QuizMode::AiPractice:
        return tr("AI 魔法小测");
    }
    return QString();
}

// A mistake of the cards, the AI practice or a kind this build does not know
// is retried as a meaning choice, and titled so.
QString ReviewViewModel::titleForMode(QuizMode mode)
{
    const QuizMode shown = mode == QuizMode::Listening || mode == QuizMode::Spelling ? mode : QuizMode::Meaning;
    return tr("强化训练: %1").arg(modeName(shown));
}

QuizItem ReviewViewModel::itemFromMistake(const Mistake &mistake)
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
    // A row from elsewhere with a type this build does not know is asked like a word.
    return {item, itemTypeFromStorage(mistake.itemType).value_or(ItemType::Word)};
}

QList<QuizItem> ReviewViewModel::retryItems(const QList<Mistake> &mistakes, int tapped)
{
    if (tapped < 0 || tapped >= mistakes.size())
        return {};
    const Mistake &first = mistakes.at(tapped);
    QList<QuizItem> items{itemFromMistake(first)};
    for (int i = 0; i < mistakes.size(); ++i) {
        const Mistake &other = mistakes.at(i);
        if (i != tapped && (other.itemId != first.itemId || other.itemType != first.itemType))
            items.append(itemFromMistake(other));
    }
    return items;
}

QStringList ReviewViewModel::drawOptions(const QString &answer, const QStringList &pool, QRandomGenerator &random)
{
    QStringList options{answer};
    // A small pack cannot fill four choices; stop once every distinct text is in.
    QSet<QString> distinct(pool.cbegin(), pool.cend());
    distinct.insert(answer);
    const qsizetype target = qMin<qsizetype>(kOptionCount, distinct.size());
    while (options.size() < target) {
        const QString &candidate = pool.at(random.bounded(int(pool.size())));
        if (!options.contains(candidate))
            options.append(candidate);
    }
    for (qsizetype i = options.size() - 1; i > 0; --i)
        options.swapItemsAt(i, random.bounded(int(i + 1)));
    return options;
}

void ReviewViewModel::setStudyState(const StudyState &state)
{
    m_studyState = state;
    emit studyStateChanged();
    // Every published day follows a write or a new pack: the book reads its rows again.
    m_book.setPack(state.packId);
    if (state.isInitialized)
        m_book.reload();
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
    // The translator of the new script is in place by now; a new script recomposes the book's texts.
    m_book.setScript(settings.chineseScript);
    emit mistakesChanged();
    emit quizChanged();
}

QVariantList ReviewViewModel::dashboardCards() const
{
    struct Card
    {
        QString title;
        QString description;
        QRgb colour;
        QString route;
        std::optional<QuizMode> mode;
    };
    const QList<Card> cards = {
        {QStringLiteral("🧙\u200D♂️ ") + tr("学习魔法卡片"), tr("掌握科学的英语背词与复习方法，激发学习潜能！"),
         Palette::teal, QStringLiteral("/learning-tips"), {}},
        {QStringLiteral("🪄 ") + tr("AI 魔法小测"),
         tr("让 AI 老师为你定制生成词汇、拼写或翻译测试题，答错会自动加入错题本！"), Palette::deepPurple,
         QStringLiteral("/ai-practice"), {}},
        {QStringLiteral("🌟 ") + tr("AI口语陪练"), tr("和AI老师进行日常对话，练习你的英语口语表达能力！"),
         Palette::orange, QStringLiteral("/ai-sparring"), {}},
        {QStringLiteral("👂 ") + modeName(QuizMode::Listening),
         tr("听标准英式/美式发音，选择正确的英文单词。建立声音与拼写连接。"), Palette::blue, QString(),
         QuizMode::Listening},
        {QStringLiteral("📖 ") + modeName(QuizMode::Meaning),
         tr("根据中文释义，快速选出对应的英文单词。巩固词义映射。"), Palette::green, QString(), QuizMode::Meaning},
        {QStringLiteral("✍️ ") + modeName(QuizMode::Spelling),
         tr("根据提示或释义手写输入单词，检查回忆精确度，攻克拼写难关。"), Palette::purple, QString(),
         QuizMode::Spelling},
    };
    QVariantList list;
    for (const Card &card : cards) {
        QVariantMap entry{{QStringLiteral("title"), card.title},
                          {QStringLiteral("description"), card.description},
                          {QStringLiteral("colour"), QColor::fromRgba(card.colour)},
                          {QStringLiteral("route"), card.route}};
        if (card.mode)
            entry.insert(QStringLiteral("mode"), QVariant::fromValue(*card.mode));
        list.append(entry);
    }
    return list;
}

QString ReviewViewModel::mistakeDetail(const Mistake &mistake)
{
    // A kind this build does not know (a row from elsewhere) shows as stored.
    const std::optional<QuizMode> mode = quizModeFromStorage(mistake.mistakeType);
    const QString modeText = mode ? modeName(*mode) : mistake.mistakeType;
    return tr("次错误: %1  |  模式: %2").arg(QString::number(mistake.mistakeCount), modeText);
}

QString ReviewViewModel::mistakeHeader() const
{
    return tr("%1 个错词需要消灭").arg(m_book.totalCount());
}

QString ReviewViewModel::summaryTitle() const
{
    if (wrongCount() == 0)
        return tr("全部答对，太棒了！🎉");
    return tr("本轮练习完成！");
}

QString ReviewViewModel::summaryLine() const
{
    return tr("答对 %1 题，答错 %2 题").arg(rightCount()).arg(wrongCount());
}

QStringList ReviewViewModel::wrongWords() const
{
    QStringList words;
    for (qsizetype i = 0; i < m_results.size() && i < m_items.size(); ++i) {
        const QString &word = m_items.at(i).item.word;
        if (m_results.at(i) == Result::Wrong && !words.contains(word))
            words.append(word);
    }
    return words;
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

void ReviewViewModel::startPackQuiz(QuizMode mode)
{
    const QString pack = packId();
    executor()
        .run([pack](DatabaseHelper &db) { return db.getWordsByPack(pack); })
        .then(this,
              [this, mode](const QList<Word> &words) {
                  QList<QuizItem> items;
                  QStringList texts;
                  for (const Word &word : words) {
                      if (items.size() < kQuizSize)
                          items.append({word, ItemType::Word});
                      texts.append(word.word);
                  }
                  startQuiz(mode, items, texts);
              })
        .onFailed(this, [this](const std::exception &error) {
            qCWarning(lcApp) << "Failed to load the quiz words:" << error.what();
            emit message(loadFailedText(), problemTint());
        });
}

void ReviewViewModel::retry(int row)
{
    // A kind this build does not know runs like a card: a meaning choice that moves no score.
    // The other items of the round are the rows the book has read so far.
    const QList<Mistake> &rows = m_book.loaded();
    const QuizMode mode = quizModeFromStorage(rows.value(row).mistakeType).value_or(QuizMode::Card);
    startQuiz(mode, retryItems(rows, row));
}

void ReviewViewModel::startQuiz(QuizMode mode, const QList<QuizItem> &items, std::optional<QStringList> wordTexts)
{
    if (items.isEmpty()) {
        emit message(tr("词库暂无单词进行此练习，先去多背几个词吧！"), problemTint());
        return;
    }
    m_items = items;
    m_optionPools.clear();
    if (wordTexts)
        m_optionPools.insert(ItemType::Word, *wordTexts);
    for (qsizetype i = m_items.size() - 1; i > 0; --i)
        m_items.swapItemsAt(i, m_random.bounded(int(i + 1)));
    m_running = true;
    m_finished = false;
    m_speechFailureSaid = false;
    m_results = QList<Result>(m_items.size(), Result::Open);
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

// A question offers items of its own type: a phrase among phrases, a sentence
// among sentences. Each type's texts are read once per quiz: they do not
// change while it runs.
void ReviewViewModel::generateOptions()
{
    const quint64 question = ++m_question;
    const ItemType type = currentType();
    if (m_optionPools.contains(type)) {
        showOptions();
        m_optionsLoad = QtFuture::makeReadyFuture();
        return;
    }
    const QString pack = packId();
    const QString typeName = storageName(type);
    m_optionsLoad = executor()
                        .run([pack, typeName](DatabaseHelper &db) { return db.getItemTexts(pack, typeName); })
                        .then(this,
                              [this, question, type](const QStringList &texts) {
                                  if (question != m_question || !m_running)
                                      return; // a later question or a closed quiz
                                  m_optionPools.insert(type, texts);
                                  showOptions();
                              })
                        .onFailed(this, [this](const std::exception &error) {
                            qCWarning(lcApp) << "Failed to draw the options:" << error.what();
                            emit message(loadFailedText(), problemTint());
                        });
}

void ReviewViewModel::showOptions()
{
    const Word item = current();
    m_options = drawOptions(item.word, m_optionPools.value(currentType()), m_random);
    m_answered = false;
    emit quizChanged();
    if (m_mode == QuizMode::Listening)
        speakText(item.word);
}

void ReviewViewModel::chooseOption(const QString &option)
{
    if (!m_running || m_finished || m_answered || m_items.isEmpty())
        return;
    const Word item = current();
    m_answered = true;
    m_correct = isRightChoice(option, item);
    m_results[m_index] = m_correct ? Result::Right : Result::Wrong;
    emit quizChanged();
    logAnswer(item, m_correct, option);
}

void ReviewViewModel::submitSpelling()
{
    if (!m_running || m_finished || m_answered || m_items.isEmpty())
        return;
    const Word item = current();
    const QString answer = normalisedSpelling(m_spellingInput);
    if (answer.isEmpty())
        return; // nothing typed is no answer (an Enter too many, say)
    m_answered = true;
    m_correct = isRightSpelling(answer, item);
    m_results[m_index] = m_correct ? Result::Right : Result::Wrong;
    emit quizChanged();
    logAnswer(item, m_correct, answer);
}

void ReviewViewModel::logAnswer(const Word &item, bool correct, const QString &answer)
{
    StudyEngine *engine = study();
    if (!engine)
        return;
    ++m_logsInFlight;
    // The score, the mistake and what the learner answered: one transaction.
    engine->recordQuizAnswer(m_mode, correct, item.rawId, item.word, answer, currentType())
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
    if (!m_running || m_finished)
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
    // The round's summary stays until the learner closes it; the book reloads now.
    m_finished = true;
    ++m_question;
    emit quizChanged();
    refreshWhenLogged();
}

void ReviewViewModel::closeQuiz()
{
    if (!m_running)
        return;
    const bool wasFinished = m_finished;
    m_running = false;
    m_finished = false;
    ++m_question;
    emit quizChanged();
    if (wasFinished) {
        if (wrongCount() == 0)
            emit message(tr("🎉 恭喜完成这轮强化练习！"), QColor::fromRgba(Palette::green));
        return; // reloaded when the summary came up
    }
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
        TtsService::instance().speak(text, m_settings.accent, kSpeechRate, [self = QPointer(this)] {
            if (self)
                self->noteSpeechFailure();
        });
}

void ReviewViewModel::noteSpeechFailure()
{
    if (m_speechFailureSaid)
        return;
    m_speechFailureSaid = true;
    emit message(tr("暂时无法播放发音，请检查电脑的声音设置"), problemTint());
}
