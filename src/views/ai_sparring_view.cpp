/*
 * Runs the tutor chat between the screen, the AI service, the speech output and a speech
 * recognizer. start() fetches the studied words through the database executor, then posts the
 * welcome and gives the recognizer its sentences; sendMessage() appends the learner's text, sends
 * the whole history and appends the reply. ChatMessageModel holds that history, so the list on the
 * screen is also what the AI receives. Slow work comes back through continuations bound to the
 * view model, which then update the state and emit the signals.
 */
#include "views/ai_sparring_view.h"

#include "core/database/database_executor.h"
#include "core/log.h"
#include "core/platform/speech_recognizer.h"
#include "core/speech/chat_search_space.h"
#include "core/tts_service/tts_service.h"
#include "state/settings_manager.h"

#include <QCoreApplication>
#include <QRegularExpression>

const QStringList AiSparringViewModel::kQuickReplies = {
    QStringLiteral("Hello, teacher! 👋"), QStringLiteral("I'm fine, thank you! 😊"),
    QStringLiteral("Yes, I do! 👍"),       QStringLiteral("No, I don't. 🙅"),
    QStringLiteral("I like it! ❤\uFE0F"),  QStringLiteral("I don't know. 🤷"),
    QStringLiteral("Thank you! 🌸"),
};

// ---------------------------------------------------------------- ChatMessageModel

int ChatMessageModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children: with a valid parent Qt asks for the rows below an item, and the
    // answer must be 0.
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant ChatMessageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const AiService::ChatMessage &message = m_messages.at(index.row());
    switch (role) {
    case RoleRole:
        return message.value(QStringLiteral("role"));
    case ContentRole:
        return message.value(QStringLiteral("content"));
    case FromLearnerRole:
        return message.value(QStringLiteral("role")) == QLatin1String("user");
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatMessageModel::roleNames() const
{
    return {{RoleRole, "role"}, {ContentRole, "content"}, {FromLearnerRole, "fromLearner"}};
}

void ChatMessageModel::append(const QString &role, const QString &content)
{
    // Qt wants the new row announced before the data changes. First and last are the same because
    // one row is added: with 3 messages stored, row 3 is announced.
    beginInsertRows({}, int(m_messages.size()), int(m_messages.size()));
    m_messages.append({{QStringLiteral("role"), role}, {QStringLiteral("content"), content}});
    endInsertRows();
}

// ---------------------------------------------------------------- AiSparringViewModel

AiSparringViewModel::AiSparringViewModel(QObject *parent) : QObject(parent), m_messages(this)
{
    m_services.chat = [](const AiService::ChatHistory &history, const AppSettings &settings, const QString &name,
                         const QString &learned) {
        return AiService::chatWithAiTutor(history, settings, name, learned);
    };
    m_services.speak = [](const QString &text, const QString &accent) { TtsService::instance().speak(text, accent); };
    m_services.stopSpeech = [] { TtsService::instance().stop(); };
    m_services.executor = &DatabaseExecutor::instance();
    // One recognizer for the app: its model loads once, on its own thread.
    static QPointer<MicrophoneRecognizer> shared;
    // The application owns the recognizer, not the screen that first needed it. The QPointer turns
    // null if it is deleted, and the next view model then makes a new one.
    if (!shared)
        shared = new MicrophoneRecognizer(QCoreApplication::instance());
    m_services.recognizer = shared;
}

AiSparringViewModel::~AiSparringViewModel()
{
    // A view model that never started has said nothing, so it must not silence speech that belongs
    // to something else.
    if (!m_started)
        return;
    // Leaving the screen ends what it says and what it listens to.
    if (m_services.stopSpeech)
        m_services.stopSpeech();
    // The recognizer is shared, so it is stopped only while this view model counts itself as
    // listening.
    if (m_listening && m_services.recognizer)
        m_services.recognizer->stop();
}

void AiSparringViewModel::setServices(Services services)
{
    // Replaces the whole set, with no merging into the defaults. Call it before start(), which
    // needs a non-null executor; recognizer, loadKey and stopSpeech may stay empty.
    m_services = std::move(services);
}

void AiSparringViewModel::setManager(SettingsManager *manager)
{
    if (m_manager == manager)
        return;
    m_manager = manager;
    emit managerChanged();
}

void AiSparringViewModel::setPackId(const QString &packId)
{
    if (m_packId == packId)
        return;
    m_packId = packId;
    emit managerChanged();
}

void AiSparringViewModel::setAutoSpeak(bool on)
{
    if (m_autoSpeak == on)
        return;
    m_autoSpeak = on;
    emit stateChanged();
}

AppSettings AiSparringViewModel::settings() const
{
    return m_manager ? m_manager->state() : AppSettings();
}

QString AiSparringViewModel::welcome() const
{
    return tr("Hi ") + settings().userName +
           QStringLiteral("! I'm your AI English Tutor. Let's chat! How are you today? 🌟 "
                          "(你好呀，我是你的 AI 英语老师。让我们聊聊天吧！你今天怎么样？)");
}

QString AiSparringViewModel::withoutGlosses(const QString &text)
{
    // Brackets are excluded inside a match, so with nested ones only the innermost pair goes: "a
    // (b (c) d)" loses just "(c)", while "Hello (你好)!" becomes "Hello !". The object is static so
    // the pattern is compiled once.
    static const QRegularExpression glosses(QStringLiteral("\\([^()\\n]*\\)|（[^（）\\n]*）"));
    return QString(text).remove(glosses);
}

void AiSparringViewModel::start()
{
    if (m_started)
        return;
    m_started = true;
    const QString packId = m_packId.isEmpty() ? kFallbackPack : m_packId;
    struct Loaded
    {
        QStringList words;
        QStringList spoken;
    };
    // The query captures packId by value because it runs apart from this object and must not read
    // its members.
    m_services.executor
        ->run([packId](DatabaseHelper &db) {
            Loaded loaded;
            for (const Word &word : db.getStudiedWords(packId))
                loaded.words.append(word.word);
            loaded.spoken = db.getPackSpokenTexts(packId);
            return loaded;
        })
        .then(this, [this](QFuture<Loaded> done) {
            Loaded loaded;
            // The continuation takes the future itself, so it also runs after a failure, and
            // result() rethrows the error here. The lists then stay empty and the chat still opens
            // with its welcome.
            try {
                loaded = done.result();
            } catch (const std::exception &error) {
                qCWarning(lcAi) << "Could not load the studied words for the tutor chat:" << error.what();
            }
            m_studiedWords = loaded.words;
            m_loading = false;
            m_messages.append(QStringLiteral("assistant"), welcome());
            emit stateChanged();
            if (m_autoSpeak)
                speak(m_messages.history().last().value(QStringLiteral("content")));
            // Done only now because the sentences depend on the loaded words; initSpeech() below
            // does not wait for them.
            if (m_services.recognizer)
                m_services.recognizer->setSentences(
                    ChatSearchSpace::sentences(kQuickReplies, m_studiedWords, loaded.spoken));
        });
    const AppSettings current = settings();
    if (current.aiEnabled && current.apiKey.isEmpty() && m_manager) {
        const auto load = m_services.loadKey ? m_services.loadKey : [this] { return m_manager->loadApiKey(); };
        load(); // read now, so the first message finds it
    }
    initSpeech();
}

void AiSparringViewModel::initSpeech()
{
    if (!m_services.recognizer)
        return;
    // Both callbacks stay with the recognizer beyond this call. The status one clears m_listening
    // when recognition ends by itself, without stopListening().
    m_speechAvailable = m_services.recognizer->initialize(
        [](const QString &error) { qCInfo(lcApp) << "Speech recognition:" << error; },
        [this](const QString &status) {
            if (status == QLatin1String("notListening") || status == QLatin1String("done")) {
                m_listening = false;
                emit stateChanged();
            }
        });
}

void AiSparringViewModel::toggleListening()
{
    if (m_listening)
        stopListening();
    else
        startListening();
}

void AiSparringViewModel::startListening()
{
    // Tries again on each start while speech is unavailable, so a failed attempt at opening does
    // not rule out dictation for the whole chat.
    if (!m_speechAvailable)
        initSpeech();
    if (!m_speechAvailable) {
        emit warning(tr("麦克风或语音识别不可用，请检查权限设置"));
        return;
    }
    m_listening = true;
    emit stateChanged();
    // Each report replaces the previous text, and the flag is ignored, so m_dictated holds the
    // latest words heard.
    m_services.recognizer->listen(QStringLiteral("en_US"), [this](const QString &words, bool) {
        m_dictated = words;
        emit dictatedChanged();
    });
}

void AiSparringViewModel::stopListening()
{
    if (m_services.recognizer)
        m_services.recognizer->stop();
    m_listening = false;
    emit stateChanged();
}

void AiSparringViewModel::sendMessage(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    if (m_listening)
        stopListening();
    // The blank check above uses a trimmed copy, but the text is stored as typed, cut to 2000
    // characters. It must be appended before the chat call, which sends the history.
    m_messages.append(QStringLiteral("user"), text.left(kMaxMessageChars));
    m_typing = true;
    emit stateChanged();
    emit scrollToEnd();

    const AppSettings current = settings();
    if (!current.aiEnabled || current.apiKey.isEmpty()) {
        m_typing = false;
        emit stateChanged();
        emit warning(tr("请先在设置页中开启 AI 助手并配置 API Key"));
        return;
    }
    // At most the first 30 words go along: 45 studied words give 30 joined by ", ", and none gives
    // the fixed fallback list.
    const QString learned = m_studiedWords.isEmpty()
                                ? kFallbackWords
                                : m_studiedWords.mid(0, kLearnedWords).join(QStringLiteral(", "));
    m_services.chat(m_messages.history(), current, current.userName, learned)
        .then(this, [this](QFuture<QString> done) {
            // Cleared before result() can throw, so every outcome ends the typing state; each
            // branch below then emits stateChanged().
            m_typing = false;
            try {
                const QString reply = done.result();
                m_messages.append(QStringLiteral("assistant"), reply);
                emit stateChanged();
                emit scrollToEnd();
                if (m_autoSpeak)
                    speak(reply);
            } catch (const AiError &error) {
                // An AiError carries its own message() for the learner. Other exceptions fall to
                // the next handler, which cuts what() to 300 characters.
                emit stateChanged();
                emit failure(QStringLiteral("Error: ") + error.message());
            } catch (const std::exception &error) {
                emit stateChanged();
                emit failure(QStringLiteral("Error: ") + QString::fromUtf8(error.what()).left(300));
            }
        });
}

void AiSparringViewModel::speak(const QString &text)
{
    const QString spoken = withoutGlosses(text);
    // A text that is all gloss, such as "(你好)", leaves nothing to say and is skipped.
    if (!spoken.trimmed().isEmpty())
        m_services.speak(spoken, settings().accent);
}
