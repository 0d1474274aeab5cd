#include "views/study_card_view.h"

#include "core/database/database_executor.h"
#include "core/tts_service/tts_service.h"
#include "state/app_context.h"
#include "views/script_table.h"

#include <QDebug>
#include <QTimer>

namespace {

const ScriptTable &scriptTable()
{
    static const ScriptTable table(
        {
            {QStringLiteral("今日学习任务"), QStringLiteral("今日學習任務")},
            {QStringLiteral("点击卡片查看释义"), QStringLiteral("點擊卡片查看釋義")},
            {QStringLiteral("英文释义"), QStringLiteral("英文釋義")},
            {QStringLiteral("近义词"), QStringLiteral("近義詞")},
            {QStringLiteral("认识"), QStringLiteral("認識")},
            {QStringLiteral("不认识"), QStringLiteral("不認識")},
            {QStringLiteral("恭喜完成今日学习！"), QStringLiteral("恭喜完成今日學習！")},
            {QStringLiteral("今日奖励已解锁"), QStringLiteral("今日獎勵已解鎖")},
            {QStringLiteral("连续学习"), QStringLiteral("連續學習")},
            {QStringLiteral("答对"), QStringLiteral("答對")},
            {QStringLiteral("答错"), QStringLiteral("答錯")},
            {QStringLiteral("返回首页"), QStringLiteral("返回首頁")},
            {QStringLiteral("讲给我听"), QStringLiteral("講給我聽")},
            {QStringLiteral("请先在设置页中开启 AI 助手并配置 API Key"),
             QStringLiteral("請先在設置頁中開啟 AI 助手並配置 API Key")},
            {QStringLiteral("AI 老师讲解"), QStringLiteral("AI 老師講解")},
            {QStringLiteral("AI 老师造句"), QStringLiteral("AI 老師造句")},
            {QStringLiteral("解释获取失败，请检查设置或网络"), QStringLiteral("解釋獲取失敗，請檢查設置或網絡")},
            {QStringLiteral("语音朗读"), QStringLiteral("語音朗讀")},
            {QStringLiteral("关闭"), QStringLiteral("關閉")},
        },
        // The same in both scripts.
        {
            QStringLiteral("模糊"), QStringLiteral("天"), QStringLiteral("核心意象"), QStringLiteral("英文例句"),
            QStringLiteral("趣味造句"), QStringLiteral("中文释义"), QStringLiteral("语境链学习"),
            QStringLiteral("AI 正在思考中...")});
    return table;
}

QString joinedNotes(const QList<std::pair<const char *, QString>> &parts)
{
    QStringList blocks;
    for (const auto &[heading, text] : parts) {
        if (!text.isEmpty())
            blocks.append(QString::fromUtf8(heading) + text);
    }
    return blocks.join(QStringLiteral("\n\n"));
}

// What the loader found for one word; each lookup fails on its own.
struct RelatedLookup
{
    std::optional<Sentence> fallback;
    QString fallbackError;
    std::optional<Phrase> phrase;
    std::optional<Sentence> sentence;
    QString chainError;
};

} // namespace

// ---------------------------------------------------------------- StudyCardViewModel

StudyCardViewModel::StudyCardViewModel(QObject *parent) : QObject(parent)
{
    m_clock.start();
}

QString StudyCardViewModel::translate(const QString &text, ChineseScript script)
{
    return scriptTable().translate(text, script);
}

QColor StudyCardViewModel::categoryColorFor(const QString &categoryId)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("op"), QColor(0xB4, 0x53, 0x09)}, {QStringLiteral("gt"), QColor(0x16, 0x65, 0x34)},
        {QStringLiteral("pt"), QColor(0xA1, 0x62, 0x07)}, {QStringLiteral("qg"), QColor(0x1E, 0x40, 0xAF)},
        {QStringLiteral("qo"), QColor(0x7C, 0x3A, 0xED)},
    };
    return colours.value(categoryId, QColor(0x1E, 0x3A, 0x8A));
}

QString StudyCardViewModel::badgeTextFor(const QString &categoryId, ChineseScript script)
{
    if (categoryId == QLatin1String("op"))
        return QStringLiteral("动作/操作 (Operations)");
    if (categoryId == QLatin1String("gt"))
        return QStringLiteral("通用事物 (General Things)");
    if (categoryId == QLatin1String("pt"))
        return QStringLiteral("图示事物 (Picturable)");
    if (categoryId == QLatin1String("qg"))
        return QStringLiteral("性质/描述 (Qualities)");
    if (categoryId == QLatin1String("qo"))
        return script == ChineseScript::Traditional ? QStringLiteral("反義對 (Opposites)")
                                                    : QStringLiteral("反义对 (Opposites)");
    return QString();
}

QString StudyCardViewModel::phoneticLabel(const Word &item, const QString &accent)
{
    if (accent == QLatin1String("us"))
        return QStringLiteral("us [") + (item.phoneticUs.isEmpty() ? item.phoneticUk : item.phoneticUs) + u']';
    return QStringLiteral("uk [") + (item.phoneticUk.isEmpty() ? item.phoneticUs : item.phoneticUk) + u']';
}

int StudyCardViewModel::backWordPixelSizeFor(const QString &text)
{
    return text.size() <= 20 ? 28 : 22;
}

Word StudyCardViewModel::cardFromPhrase(const Phrase &phrase)
{
    Word card;
    card.packId = phrase.packId;
    card.rawId = phrase.rawId;
    card.word = phrase.phrase;
    card.categoryId = QStringLiteral("phrase");
    card.meaningZhCn = phrase.meaningZh;
    card.phoneticUs = phrase.phonetic;
    card.phoneticUk = phrase.phonetic;
    card.en = joinedNotes({{"【用法说明】\n", phrase.usageNoteZh},
                     {"【语法要点】\n", phrase.grammarPoints},
                     {"【关联单词】\n", phrase.relatedWords}});
    card.exampleEn = phrase.exampleEn;
    card.exampleZhCn = phrase.exampleZh;
    return card;
}

Word StudyCardViewModel::cardFromSentence(const Sentence &sentence)
{
    Word card;
    card.packId = sentence.packId;
    card.rawId = sentence.rawId;
    card.word = sentence.sentenceEn.isEmpty() ? sentence.sentenceZh : sentence.sentenceEn;
    card.categoryId = QStringLiteral("sentence");
    card.meaningZhCn = sentence.sentenceZh;
    card.en = joinedNotes({{"【语法要点】\n", sentence.grammarPoints},
                     {"【重点单词】\n", sentence.relatedWords},
                     {"【重点短语】\n", sentence.relatedPhrases},
                     {"【句子类型】\n", sentence.sentenceType}});
    card.exampleEn = sentence.sentenceEn;
    card.exampleZhCn = sentence.sentenceZh;
    return card;
}

QList<Word> StudyCardViewModel::queueFor(const StudyState &state, const QString &itemType)
{
    QList<Word> queue;
    if (itemType == QLatin1String("phrase")) {
        for (const auto *list : {&state.todayNewPhrases, &state.todayReviewPhrases})
            for (const Phrase &phrase : *list)
                queue.append(cardFromPhrase(phrase));
    } else if (itemType == QLatin1String("sentence")) {
        for (const auto *list : {&state.todayNewSentences, &state.todayReviewSentences})
            for (const Sentence &sentence : *list)
                queue.append(cardFromSentence(sentence));
    } else {
        queue = state.todayNewWords + state.todayReviewWords;
    }
    return queue;
}

void StudyCardViewModel::setItemType(const QString &type)
{
    const QString value = type.isEmpty() ? QStringLiteral("word") : type;
    if (m_itemType == value)
        return;
    m_itemType = value;
    emit itemTypeChanged();
}

void StudyCardViewModel::setStudyState(const StudyState &state)
{
    m_studyState = state;
    // A replaced engine publishes an empty state before its first load; the
    // finished view keeps the last streak it knew until then.
    if (state.isInitialized && !state.isLoading)
        m_streak = state.consecutiveDays;
    emit studyStateChanged();
    // A start that waited for the engine's first load goes on now.
    if (m_startRequested && !m_started && m_studyState.isInitialized && !m_studyState.isLoading)
        buildQueue();
}

void StudyCardViewModel::setSettings(const AppSettings &settings)
{
    m_settings = settings;
    emit settingsChanged();
    emit cardChanged(); // labels follow script and accent
}

qreal StudyCardViewModel::progress() const
{
    return m_items.isEmpty() ? 0.0 : qreal(m_index + 1) / qreal(m_items.size());
}

QString StudyCardViewModel::progressText() const
{
    return QStringLiteral("%1/%2").arg(m_items.isEmpty() ? 0 : m_index + 1).arg(m_items.size());
}

Word StudyCardViewModel::current() const
{
    return m_items.value(m_index);
}

bool StudyCardViewModel::hasPhonetic() const
{
    const Word item = current();
    return !item.phoneticUs.isEmpty() || !item.phoneticUk.isEmpty();
}

QString StudyCardViewModel::exampleText() const
{
    const Word item = current();
    if (!item.exampleEn.isEmpty())
        return item.exampleEn;
    return m_fallbackExamples.value(item.rawId).sentenceEn;
}

QString StudyCardViewModel::exampleZh() const
{
    const Word item = current();
    if (item.exampleEn.isEmpty())
        return m_fallbackExamples.value(item.rawId).translationIn(m_settings.chineseScript);
    return item.exampleZhIn(m_settings.chineseScript);
}

bool StudyCardViewModel::showExample() const
{
    return m_itemType != QLatin1String("sentence") && !exampleText().isEmpty();
}

bool StudyCardViewModel::showContextChain() const
{
    return m_itemType == QLatin1String("word") && (hasRelatedPhrase() || hasRelatedSentence());
}

QString StudyCardViewModel::streakText() const
{
    return QString::number(m_streak) + QStringLiteral(" 天");
}

QVariantMap StudyCardViewModel::texts() const
{
    return scriptTable().texts(m_settings.chineseScript);
}

StudyEngine *StudyCardViewModel::study() const
{
    return m_study ? m_study.data() : AppContext::instance().study();
}

DatabaseExecutor &StudyCardViewModel::executor() const
{
    return m_executor ? *m_executor : DatabaseExecutor::instance();
}

void StudyCardViewModel::start()
{
    if (m_startRequested)
        return;
    m_startRequested = true;
    if (m_studyState.isInitialized && !m_studyState.isLoading)
        buildQueue();
}

void StudyCardViewModel::buildQueue()
{
    m_started = true;
    m_items = queueFor(m_studyState, m_itemType);
    m_index = 0;
    emit cardChanged();
    if (m_itemType == QLatin1String("word"))
        loadRelated(0);
    if (m_items.isEmpty()) {
        // Nothing to study: the finished view at once, and no session is recorded.
        m_finished = true;
        emit cardChanged();
        return;
    }
    speakCurrentWord();
}

void StudyCardViewModel::loadRelated(int index)
{
    if (index >= m_items.size())
        return;
    const Word item = m_items.at(index);
    executor()
        .run([item](DatabaseHelper &db) {
            RelatedLookup found;
            if (item.exampleEn.isEmpty()) {
                try {
                    found.fallback = db.getRelatedSentenceForWord(item.packId, item.word, item.rawId);
                } catch (const std::exception &error) {
                    found.fallbackError = QString::fromUtf8(error.what());
                }
            }
            try {
                found.phrase = db.getRelatedPhraseForWord(item.packId, item.word, item.rawId);
                found.sentence = db.getRelatedSentenceForWord(item.packId, item.word, item.rawId);
            } catch (const std::exception &error) {
                found.phrase.reset();
                found.sentence.reset();
                found.chainError = QString::fromUtf8(error.what());
            }
            return found;
        })
        .then(this,
              [this, item, index](const RelatedLookup &found) {
                  if (!found.fallbackError.isEmpty())
                      qDebug().noquote() << "Failed to load related sentence: " + found.fallbackError;
                  if (!found.chainError.isEmpty())
                      qDebug().noquote() << "Context chain loader error: " + found.chainError;
                  if (found.fallback)
                      m_fallbackExamples.insert(item.rawId, *found.fallback);
                  if (found.phrase)
                      m_relatedPhrases.insert(item.rawId, *found.phrase);
                  if (found.sentence)
                      m_relatedSentences.insert(item.rawId, *found.sentence);
                  if (found.fallback || found.phrase || found.sentence)
                      emit cardChanged();
                  loadRelated(index + 1);
              })
        .onFailed(this, [this, index](const std::exception &error) {
            qDebug().noquote() << "Context chain loader error: " + QString::fromUtf8(error.what());
            loadRelated(index + 1);
        });
}

void StudyCardViewModel::toggleFlip()
{
    if (!m_started || m_finished || m_items.isEmpty())
        return;
    m_flipped = !m_flipped;
    emit flippedChanged();
}

void StudyCardViewModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void StudyCardViewModel::answer(const QString &verdict)
{
    // One verdict per card: a second click while this one is written would
    // otherwise land on the card that is current by then.
    if (m_busy || m_finished || m_items.isEmpty())
        return;
    const Word item = current();
    // Anything but a known verdict counts as not knowing, as the engine treats it.
    const CardVerdict given = cardVerdictFromStorage(verdict).value_or(CardVerdict::DontKnow);
    if (given == CardVerdict::Know)
        ++m_correct;
    else
        ++m_wrong;
    emit cardChanged();
    setBusy(true);

    StudyEngine *engine = study();
    if (!engine) {
        setBusy(false);
        return;
    }
    engine->submitFeedback(given, item.rawId, itemTypeFromStorage(m_itemType).value_or(ItemType::Word), item.word)
        .then(this, [this] { afterFeedback(); })
        .onFailed(this, [this](const std::exception &error) {
            // The counts stay changed and the card stays; the learner can answer again.
            qDebug().noquote() << "Card feedback failed: " + QString::fromUtf8(error.what());
            setBusy(false);
        })
        .onCanceled(this, [this] { setBusy(false); });
}

void StudyCardViewModel::afterFeedback()
{
    if (!m_flipped) {
        advance();
        return;
    }
    m_flipped = false;
    emit flippedChanged();
    const auto then = [self = QPointer(this)] {
        if (self)
            self->advance();
    };
    if (m_delay)
        m_delay(kTurnBackPauseMs, then);
    else
        QTimer::singleShot(kTurnBackPauseMs, this, then);
}

void StudyCardViewModel::advance()
{
    if (m_index < m_items.size() - 1) {
        ++m_index;
        emit cardChanged();
        setBusy(false);
        speakCurrentWord();
        return;
    }
    complete();
}

void StudyCardViewModel::complete()
{
    const int seconds = int(m_clock.elapsed() / 1000);
    StudyEngine *engine = study();
    const auto done = [this] {
        if (m_finished)
            return;
        m_finished = true;
        setBusy(false);
        emit cardChanged();
    };
    if (!engine) {
        done();
        return;
    }
    // Completing reloads the packs, which replaces and deletes the engine
    // before its chain ends, and that chain then never reports back. The day
    // is stored by then, so the engine going away also finishes the screen.
    connect(engine, &QObject::destroyed, this, done);
    engine->completeTodaySession(m_correct, m_wrong, seconds)
        .then(this, done)
        .onFailed(this, [this](const std::exception &error) {
            qDebug().noquote() << "Completing the day failed: " + QString::fromUtf8(error.what());
            setBusy(false);
        })
        .onCanceled(this, done);
}

void StudyCardViewModel::toggleFavorite()
{
    const Word item = current();
    if (StudyEngine *engine = study(); engine && !item.rawId.isEmpty())
        engine->toggleFavorite(item.rawId, itemTypeFromStorage(m_itemType).value_or(ItemType::Word)); // not waited for
}

void StudyCardViewModel::speakText(const QString &text, double rate)
{
    if (text.isEmpty())
        return;
    if (m_speaker)
        m_speaker(text, m_settings.accent, rate);
    else
        TtsService::instance().speak(text, m_settings.accent, rate);
}

void StudyCardViewModel::speakCurrentWord()
{
    if (m_settings.autoSpeakCard && !m_items.isEmpty())
        speakText(current().word, kWordRate);
}

bool StudyCardViewModel::openAiExplanation(const QString &mode)
{
    if (!m_settings.aiEnabled || m_settings.apiKey.isEmpty()) {
        emit message(t(QStringLiteral("请先在设置页中开启 AI 助手并配置 API Key")));
        return false;
    }
    emit aiExplanationRequested(mode);
    return true;
}

// ---------------------------------------------------------------- ContextChainViewModel

ContextChainViewModel::ContextChainViewModel(QObject *parent) : QObject(parent)
{
}

void ContextChainViewModel::setItem(const Word &item)
{
    m_item = item;
    emit changed();
}

void ContextChainViewModel::setChineseScript(ChineseScript script)
{
    if (m_script == script)
        return;
    m_script = script;
    emit changed();
}

void ContextChainViewModel::setRelated(const QVariant &phrase, const QVariant &sentence)
{
    setRelated(phrase.canConvert<Phrase>() && phrase.isValid() ? std::optional(phrase.value<Phrase>()) : std::nullopt,
               sentence.canConvert<Sentence>() && sentence.isValid() ? std::optional(sentence.value<Sentence>())
                                                                     : std::nullopt);
}

void ContextChainViewModel::setRelated(const std::optional<Phrase> &phrase, const std::optional<Sentence> &sentence)
{
    m_phrase = phrase;
    m_sentence = sentence;
    m_current = 0;
    emit changed();
}

QStringList ContextChainViewModel::steps() const
{
    QStringList list{QStringLiteral("word")};
    if (m_phrase)
        list.append(QStringLiteral("phrase"));
    if (m_sentence)
        list.append(QStringLiteral("sentence"));
    return list;
}

QString ContextChainViewModel::wordMeaning() const
{
    return m_item.meaningIn(m_script);
}

void ContextChainViewModel::back()
{
    if (m_current == 0)
        return;
    --m_current;
    emit changed();
}

QString ContextChainViewModel::next()
{
    if (isLast())
        return QString();
    ++m_current;
    emit changed();
    return speechFor(step());
}

QString ContextChainViewModel::speechFor(const QString &step) const
{
    if (step == QLatin1String("word"))
        return m_item.word;
    if (step == QLatin1String("phrase"))
        return m_phrase ? m_phrase->phrase : QString();
    if (step == QLatin1String("sentence"))
        return m_sentence ? m_sentence->sentenceEn : QString();
    return QString();
}
