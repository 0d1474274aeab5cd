#pragma once

#include "core/platform/speech_engine.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

// Speaks English items in the learner's accent and short Chinese texts.
// Fire and forget: callers never wait for the utterance, nothing is thrown,
// and when the engine fails the online speech address is only logged.
//
// QML: Tts.speak(text, accent[, rate]), Tts.speakChinese(text), Tts.stop().
class TtsService : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Tts)
    QML_SINGLETON
    Q_PROPERTY(bool initialized READ isInitialized NOTIFY initializedChanged)

public:
    static constexpr double kDefaultRate = 0.45;

    // No default: QML would build its own instance instead of calling create().
    // Starts the first set-up attempt without waiting for it.
    explicit TtsService(std::unique_ptr<SpeechEngineFactory> factory, QObject *parent = nullptr);
    ~TtsService() override;

    static TtsService &instance();
    static TtsService *create(QQmlEngine *, QJSEngine *);

    // "en-US" for the accent "us", "en-GB" for anything else.
    static QString languageTag(const QString &accent);
    static QString chineseLanguageTag() { return QStringLiteral("zh-CN"); }

    // Told, on the calling thread, when an utterance could not be spoken (no
    // engine, or the engine refused it); the screen then says so once.
    using Failed = std::function<void()>;

    // English text; `accent` is the accent setting ("us" or "uk").
    Q_INVOKABLE void speak(const QString &text, const QString &accent, double rate = kDefaultRate);
    void speak(const QString &text, const QString &accent, double rate, Failed failed);
    Q_INVOKABLE void speakChinese(const QString &text);
    // Stops any utterance; does nothing before the engine is set up.
    Q_INVOKABLE void stop();

    bool isInitialized() const { return m_initialized; }

signals:
    void initializedChanged();

private:
    // Runs `then` once a set-up attempt has finished, whether it worked or not.
    void initTts(std::function<void()> then = {});
    void speakIn(const QString &text, const QString &language, double rate, const QString &failurePrefix,
                 Failed failed = {});
    void finishAttempt();

    std::unique_ptr<SpeechEngineFactory> m_factory;
    std::shared_ptr<SpeechEngine> m_engine;
    bool m_initialized = false;
    // Callers that arrived while an attempt was running wait for that attempt
    // instead of starting a second engine.
    bool m_attemptRunning = false;
    std::vector<std::function<void()>> m_waiting;
    // Checked by callbacks that may arrive after this object is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
