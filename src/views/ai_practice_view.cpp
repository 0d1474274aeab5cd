/*
 * Runs a quiz whose questions are written and graded by the AI. start() fetches the API key if it
 * is needed, loads the pack's words and asks for the first question; submitAnswer() then has the
 * reply graded, and a wrong one is stored as a mistake. m_evaluation closes a question: while it
 * is set no further answer is accepted, until nextQuestion() clears it. Outside calls go through
 * m_services, and their continuations are tied to this object, so results arriving after it is
 * destroyed are dropped. What the AI returns is reduced to bounded plain text before use.
 */
#include "views/ai_practice_view.h"

#include "core/ai_service/ai_service.h"
#include "core/database/database_executor.h"
#include "core/log.h"
#include "core/time_stamp.h"
#include "core/tts_service/tts_service.h"
#include "state/settings_manager.h"

#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>

namespace {

// A field the AI sent, as one plain text of bounded length: numbers are spelt
// out, anything else (lists, objects, null) counts as missing.
QString plain(const QVariant &value, qsizetype limit)
{
    QString text;
    switch (value.typeId()) {
    case QMetaType::QString:
        text = value.toString();
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        text = value.toString();
        break;
    default:
        return {};
    }
    // Trimming comes first, so padding does not use up the limit. With a limit of 10, a text of 12
    // characters becomes its first 10 plus the ellipsis, 11 in all.
    text = text.trimmed();
    return text.size() > limit ? text.left(limit) + QStringLiteral("…") : text;
}

} // namespace

AiPracticeViewModel::AiPracticeViewModel(QObject *parent) : QObject(parent)
{
    m_services.ask = [](const AppSettings &settings, const QString &name, const QStringList &words) {
        return AiService::generateAiPracticeQuestion(settings, name, words);
    };
    m_services.grade = [](const AppSettings &settings, const QString &correctAnswer, const QString &question,
                          const QString &answer, const QString &name, const QString &word) {
        return AiService::evaluateAiPracticeAnswer(settings, correctAnswer, question, answer, name, word);
    };
    m_services.speak = [](const QString &text, const QString &accent) { TtsService::instance().speak(text, accent); };
    m_services.speakChinese = [](const QString &text) { TtsService::instance().speakChinese(text); };
    m_services.stopSpeech = [] { TtsService::instance().stop(); };
    m_services.executor = &DatabaseExecutor::instance();
}

AiPracticeViewModel::~AiPracticeViewModel()
{
    // A screen that was never started leaves speech begun elsewhere alone.
    if (m_started && m_services.stopSpeech)
        m_services.stopSpeech(); // leaving the screen ends what it was saying
}

// Replaces the whole set, not single entries. loadKey and stopSpeech are checked before use and
// may be empty; the other functions and the executor are used unchecked and must be filled in.
void AiPracticeViewModel::setServices(Services services)
{
    m_services = std::move(services);
}

void AiPracticeViewModel::setManager(SettingsManager *manager)
{
    if (m_manager == manager)
        return;
    if (m_manager)
        m_manager->disconnect(this);
    m_manager = manager;
    // The lock follows the settings: switching the AI off mid-quiz locks the screen.
    if (m_manager)
        connect(m_manager, &SettingsManager::stateChanged, this, &AiPracticeViewModel::stateChanged);
    emit managerChanged();
    emit stateChanged();
}

void AiPracticeViewModel::setPackId(const QString &packId)
{
    if (m_packId == packId)
        return;
    // Words already loaded are kept: the pack is read when the words are loaded and again when a
    // mistake is recorded.
    m_packId = packId;
    emit managerChanged();
}

AppSettings AiPracticeViewModel::settings() const
{
    return m_manager ? m_manager->state() : AppSettings();
}

bool AiPracticeViewModel::locked() const
{
    const AppSettings current = settings();
    return !current.aiEnabled || current.apiKey.isEmpty();
}

QString AiPracticeViewModel::typeLabelOf(const QString &type)
{
    if (type == QLatin1String("spelling"))
        return tr("拼写填空");
    if (type == QLatin1String("choice"))
        return tr("多项选择");
    if (type == QLatin1String("translation"))
        return tr("语境翻译");
    return tr("趣味测试");
}

// Missing or unusable fields become empty strings instead of failing the question, so callers must
// expect an empty word, type or answer.
AiPracticeViewModel::Question AiPracticeViewModel::readQuestion(const QVariantMap &answer)
{
    Question question{.word = plain(answer.value(QStringLiteral("word")), kMaxShortChars),
                      .type = plain(answer.value(QStringLiteral("type")), kMaxShortChars),
                      .question = plain(answer.value(QStringLiteral("question")), kMaxQuestionChars),
                      .correctAnswer = plain(answer.value(QStringLiteral("correctAnswer")), kMaxShortChars)};
    const QVariant choices = answer.value(QStringLiteral("choices"));
    // Anything but a list leaves the choices empty. Blank and repeated entries are dropped, so
    // ["cat", "cat", null, "dog"] yields "cat" and "dog".
    if (choices.typeId() == QMetaType::QVariantList) {
        for (const QVariant &choice : choices.toList()) {
            const QString text = plain(choice, kMaxShortChars);
            if (!text.isEmpty() && !question.choices.contains(text))
                question.choices.append(text);
            // The list grows by at most one entry per pass, so testing for equality is enough to
            // stop at the limit.
            if (question.choices.size() == kMaxChoices)
                break;
        }
    }
    return question;
}

AiPracticeViewModel::Evaluation AiPracticeViewModel::readEvaluation(const QVariantMap &answer)
{
    // A missing field gives an invalid variant, which is neither type below and so counts as
    // wrong. " TRUE " counts as right, since the text is trimmed and compared without case.
    const QVariant verdict = answer.value(QStringLiteral("isCorrect"));
    // Only a real true, or the word "true", counts as right; "yes", 1 or a list do not.
    const bool correct = verdict.typeId() == QMetaType::Bool
                             ? verdict.toBool()
                             : verdict.typeId() == QMetaType::QString &&
                                   verdict.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return {correct, plain(answer.value(QStringLiteral("feedback")), kMaxFeedbackChars),
            plain(answer.value(QStringLiteral("followUp")), kMaxFeedbackChars)};
}

QString AiPracticeViewModel::questionText() const
{
    return m_question ? m_question->question : tr("题目加载中...");
}

QString AiPracticeViewModel::typeLabel() const
{
    return typeLabelOf(m_question ? m_question->type : QString());
}

QStringList AiPracticeViewModel::choices() const
{
    // Choices sent along with another question type are hidden, so the screen does not offer
    // options for a typed answer.
    return m_question && m_question->type == QLatin1String("choice") ? m_question->choices : QStringList();
}

QString AiPracticeViewModel::inputHint() const
{
    return m_question && m_question->type == QLatin1String("spelling") ? tr("请输入英文单词...")
                                                                       : tr("请输入您的翻译...");
}

void AiPracticeViewModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit stateChanged();
}

void AiPracticeViewModel::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    emit stateChanged();
}

// An AiError supplies its own message; the text of other exceptions is cut to 300 characters.
QString AiPracticeViewModel::errorText(const std::exception &error)
{
    if (const auto *ai = dynamic_cast<const AiError *>(&error))
        return ai->message();
    return QString::fromUtf8(error.what()).left(300);
}

void AiPracticeViewModel::start()
{
    // Without a manager the call does not count as a start, so start() can be called again once
    // one is set. After that, repeated calls do nothing.
    if (m_started || !m_manager)
        return;
    m_started = true;
    const AppSettings current = settings();
    if (current.aiEnabled && current.apiKey.isEmpty()) {
        // The key is read only now: asking the keyring may make the desktop prompt.
        setLoading(true);
        const auto load = m_services.loadKey ? m_services.loadKey : [this] { return m_manager->loadApiKey(); };
        load().then(this, [this](const QString &) {
            // The lock depends on the key, so it must be read again now that loading has finished.
            emit stateChanged();
            loadWordsAndStart();
        });
        return;
    }
    loadWordsAndStart();
}

void AiPracticeViewModel::loadWordsAndStart()
{
    setLoading(true);
    const QString packId = m_packId.isEmpty() ? kFallbackPack : m_packId;
    // The job captures only a copy of the pack id, so it needs nothing from this object, which may
    // be gone when it runs.
    m_services.executor
        ->run([packId](DatabaseHelper &db) {
            // Words the learner has studied are preferred; the whole pack is used only when there
            // are none yet.
            QList<Word> words = db.getStudiedWords(packId);
            if (words.isEmpty())
                words = db.getWordsByPack(packId);
            QStringList texts;
            texts.reserve(words.size());
            for (const Word &word : words)
                texts.append(word.word);
            return texts;
        })
        .then(this, [this](QFuture<QStringList> done) {
            QStringList words;
            // A failed read is logged and leaves the list empty, which takeWords() replaces with
            // the fallback words, so the quiz still starts.
            try {
                words = done.result();
            } catch (const std::exception &error) {
                qCWarning(lcAi).noquote() << "Error loading words for AI practice:" << error.what();
            }
            takeWords(std::move(words));
            nextQuestion();
        });
}

void AiPracticeViewModel::takeWords(QStringList words)
{
    // Must come before the emptiness test below: a list holding only empty strings also ends up
    // using the fallback words.
    words.removeAll(QString());
    // Shuffling before the cut makes the kept words a random sample of the pack rather than its
    // first kMaxWords entries.
    std::shuffle(words.begin(), words.end(), *QRandomGenerator::global());
    if (words.size() > kMaxWords)
        words.resize(kMaxWords);
    m_words = words.isEmpty() ? kFallbackWords : words;
}

void AiPracticeViewModel::nextQuestion()
{
    if (locked()) {
        // loadWordsAndStart() has already switched loading on, so leaving without this would keep
        // the screen loading.
        setLoading(false);
        return;
    }
    setLoading(true);
    // Clearing the evaluation lets submitAnswer() accept an answer again; until the new question
    // arrives, the loading flag holds it back.
    m_evaluation.reset();
    emit evaluationChanged();
    const AppSettings current = settings();
    m_services.ask(current, current.userName, m_words)
        .then(this, [this](QFuture<QVariantMap> done) {
            setLoading(false);
            try {
                // done.result() rethrows a failed request, so the assignment is skipped and
                // m_question keeps its earlier value.
                m_question = readQuestion(done.result());
            } catch (const std::exception &error) {
                emit failure(tr("出题失败，请检查网络或配置: ") + errorText(error));
                return;
            }
            emit questionChanged();
            if (settings().learningPreference == QLatin1String("auditory"))
                speakQuestion();
        });
}

void AiPracticeViewModel::submitAnswer(const QString &answer)
{
    // Ignores blank input, a second press while grading runs, an answer while a question loads,
    // and another answer to a question already graded.
    if (answer.trimmed().isEmpty() || m_submitting || m_loading || m_evaluation)
        return;
    // Reached, for example, when the first request for a question failed.
    if (!m_question) {
        emit failure(tr("评估答案失败: ") + tr("还没有题目"));
        return;
    }
    setSubmitting(true);
    const AppSettings current = settings();
    const Question question = *m_question;
    m_services.grade(current, question.correctAnswer, question.question, answer, current.userName, question.word)
        .then(this, [this, answer](QFuture<QVariantMap> done) {
            Evaluation evaluation;
            try {
                evaluation = readEvaluation(done.result());
            } catch (const std::exception &error) {
                setSubmitting(false);
                emit failure(tr("评估答案失败: ") + errorText(error));
                return;
            }
            // Stored before submitting is switched off, so a listener reacting to stateChanged
            // cannot slip in a second answer between the two guards.
            m_evaluation = evaluation;
            setSubmitting(false);
            emit evaluationChanged();
            if (evaluation.correct) {
                m_services.speakChinese(QStringLiteral("真棒！"));
            } else {
                m_services.speakChinese(QStringLiteral("再接再厉！"));
                // The verdict stands whether or not the write succeeds; a failed write is only
                // reported.
                recordMistake(answer);
            }
            if (!evaluation.followUp.isEmpty())
                QTimer::singleShot(m_services.followUpDelayMs, this, &AiPracticeViewModel::speakFollowUp);
        });
}

// Needs m_question to be set, which submitAnswer() checks before grading. The write runs on the
// executor with its own copy of the record.
void AiPracticeViewModel::recordMistake(const QString &answer)
{
    Mistake mistake;
    mistake.packId = m_packId.isEmpty() ? kFallbackPack : m_packId;
    mistake.itemType = QStringLiteral("word");
    // The AI may leave the word out, and readQuestion() then yields an empty string; such mistakes
    // share the id "unknown".
    mistake.itemId = m_question->word.isEmpty() ? QStringLiteral("unknown") : m_question->word;
    mistake.mistakeType = QStringLiteral("ai_practice");
    mistake.question = QString();
    // The learner's text has no limit of its own, so it is cut to the length allowed for the AI's
    // short fields.
    mistake.userAnswer = answer.left(kMaxShortChars);
    mistake.correctAnswer = m_question->correctAnswer;
    mistake.mistakeCount = 1;
    mistake.lastMistakeAt = Clock::system().nowStamp();
    mistake.resolvedAt = QString();
    m_services.executor->run([mistake](DatabaseHelper &db) { db.addMistake(mistake); })
        .then(this, [this](QFuture<void> done) {
            try {
                // Rethrows a failure of the write, which would otherwise go unnoticed because the
                // job returns no value.
                done.waitForFinished();
            } catch (const std::exception &) {
                emit failure(tr("错题没能记下来：学习记录无法写入"));
            }
        });
}

void AiPracticeViewModel::speakQuestion()
{
    if (m_question && !m_question->question.isEmpty())
        m_services.speak(m_question->question, settings().accent);
}

void AiPracticeViewModel::speakFollowUp()
{
    // Checked again because this runs after a delay: if nextQuestion() has cleared the evaluation
    // by then, nothing is spoken.
    if (m_evaluation && !m_evaluation->followUp.isEmpty())
        m_services.speak(m_evaluation->followUp, settings().accent);
}
