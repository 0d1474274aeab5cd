/*
 * Speaks text through a platform engine that is set up by callbacks, and logs failures. speakIn()
 * hands its work to initTts(), which runs it at once when the engine is ready and otherwise queues
 * it until the current attempt ends. The work then sets the language, sets the rate and speaks,
 * each step started from the callback of the one before. A failed attempt leaves the service
 * uninitialised, so a later utterance can start a new one.
 */
#include "core/tts_service/tts_service.h"

#include "core/speech/turns.h"

#include <QJSEngine>
#include <QLoggingCategory>

#include <exception>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcTts, "lumora.tts")

TtsService::TtsService(std::unique_ptr<SpeechEngineFactory> factory, QObject *parent)
    : QObject(parent), m_factory(std::move(factory))
{
    initTts();
}

// m_alive is declared last and so destroyed first: its weak references have expired before the
// waiting list, the engine and the factory go.
TtsService::~TtsService()
{
    *m_alive = false;
}

TtsService &TtsService::instance()
{
    // Lives until the process ends: the engine's thread is never torn down under it.
    static TtsService *service = new TtsService(SpeechEngineFactory::createForPlatform(), nullptr);
    return *service;
}

TtsService *TtsService::create(QQmlEngine *, QJSEngine *)
{
    TtsService *service = &instance();
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

QString TtsService::languageTag(const QString &accent)
{
    return accent == QLatin1String("us") ? QStringLiteral("en-US") : QStringLiteral("en-GB");
}

void TtsService::speak(const QString &text, const QString &accent, double rate)
{
    speakIn(text, languageTag(accent), rate, QStringLiteral("Native TTS failed: "));
}

void TtsService::speak(const QString &text, const QString &accent, double rate, Failed failed)
{
    speakIn(text, languageTag(accent), rate, QStringLiteral("Native TTS failed: "), std::move(failed));
}

void TtsService::speakChinese(const QString &text)
{
    speakIn(text, chineseLanguageTag(), kDefaultRate, QStringLiteral("Native Chinese TTS failed: "));
}

void TtsService::speakIn(const QString &text, const QString &language, double rate, const QString &failurePrefix,
                         Failed failed)
{
    const std::weak_ptr<bool> alive = m_alive;
    initTts([this, alive, text = Turns::spoken(text), language, rate, failurePrefix, failed] {
        if (alive.expired())
            return;
        const auto fail = [alive, failurePrefix, failed](const QString &error) {
            if (alive.expired())
                return;
            qCDebug(lcTts).noquote() << failurePrefix + error;
            if (failed)
                failed();
        };
        // Language and rate are set before every utterance, so no call depends on an earlier one.
        const std::shared_ptr<SpeechEngine> engine = m_engine;
        // The work also runs after a failed attempt. An engine that was created but refused its
        // volume or rate is still in m_engine and gets tried here; null means that no attempt has
        // delivered one.
        if (!engine) {
            fail(QStringLiteral("speech engine is not available"));
            return;
        }
        try {
            // An empty error means success, and the first non-empty one ends the chain. The
            // callbacks hold the engine themselves, so it stays alive for them even when a new
            // attempt replaces m_engine.
            engine->setLanguage(language, [engine, text, rate, fail](const QString &error) {
                if (!error.isEmpty())
                    return fail(error);
                engine->setRate(rate, [engine, text, fail](const QString &error) {
                    if (!error.isEmpty())
                        return fail(error);
                    engine->speak(text, [fail](const QString &error) {
                        if (!error.isEmpty())
                            fail(error);
                    });
                });
            });
        } catch (const std::exception &e) {
            fail(QString::fromLocal8Bit(e.what()));
        }
    });
}

void TtsService::stop()
{
    if (!m_initialized || !m_engine)
        return;
    // Captures nothing of the service, so the engine may call it after the service is gone.
    const auto failed = [](const QString &error) {
        if (!error.isEmpty())
            qCDebug(lcTts).noquote() << QStringLiteral("TTS stop failed: ") + error;
    };
    try {
        m_engine->stop(failed);
    } catch (const std::exception &e) {
        failed(QString::fromLocal8Bit(e.what()));
    }
}

void TtsService::initTts(std::function<void()> then)
{
    if (m_initialized) {
        if (then)
            then();
        return;
    }
    // Queued before the attempt starts: if the factory answers before create() returns,
    // finishAttempt() must already find this caller in the list.
    if (then)
        m_waiting.push_back(std::move(then));
    if (m_attemptRunning)
        return;
    m_attemptRunning = true;

    const std::weak_ptr<bool> alive = m_alive;
    const auto failed = [this, alive](const QString &error) {
        if (alive.expired())
            return;
        // The flag stays false, so the next speaking call tries again with a new engine.
        qCDebug(lcTts).noquote() << QStringLiteral("Speech engine failed to initialise: ") + error;
        finishAttempt();
    };
    try {
        m_factory->create([this, alive, failed](std::shared_ptr<SpeechEngine> engine, const QString &error) {
            if (alive.expired())
                return;
            if (!engine)
                return failed(error.isEmpty() ? QStringLiteral("no speech engine") : error);
            m_engine = engine;
            // The engine counts as ready only after it has accepted both the volume and the
            // default rate.
            engine->setVolume(1.0, [this, alive, engine, failed](const QString &error) {
                if (!error.isEmpty())
                    return failed(error);
                engine->setRate(kDefaultRate, [this, alive, engine, failed](const QString &error) {
                    if (!error.isEmpty())
                        return failed(error);
                    if (alive.expired())
                        return;
                    // Only the engine of this attempt may mark the service ready.
                    if (m_engine == engine && !m_initialized) {
                        // Set before finishAttempt() runs the waiters, so that a call to initTts()
                        // from one of them runs at once instead of starting another attempt.
                        m_initialized = true;
                        emit initializedChanged();
                    }
                    finishAttempt();
                });
            });
        });
    } catch (const std::exception &e) {
        // Both handlers must end the attempt. If m_attemptRunning stayed true, later calls would
        // only join the queue and never be spoken.
        failed(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        failed(QStringLiteral("unknown error"));
    }
}

void TtsService::finishAttempt()
{
    // Cleared before the waiters run, so that after a failure a waiter that speaks again starts a
    // new attempt instead of queueing behind this finished one.
    m_attemptRunning = false;
    // Waiters may start speaking, which may start a new attempt: take the list first.
    std::vector<std::function<void()>> waiting;
    waiting.swap(m_waiting);
    for (const auto &then : waiting)
        then();
}

