#include "core/tts_service/tts_service.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QUrlQuery>

#include <exception>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcTts, "lumora.tts")

namespace {

// Any host of the translate service answers this path.
constexpr auto kFallbackHost = "translate.google.com";

// Like JavaScript's encodeURIComponent: a space is "%20", never "+".
QString encodeComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!'()*-._~"));
}

} // namespace

TtsService::TtsService(std::unique_ptr<SpeechEngineFactory> factory, QObject *parent)
    : QObject(parent), m_factory(std::move(factory))
{
    _initTts();
}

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

QUrl TtsService::fallbackUrl(const QString &text, const QString &languageTag)
{
    // Built by hand so the order of the keys and the encoding stay exactly as the endpoint expects.
    const QString query = QStringLiteral("ie=UTF-8&q=%1&tl=%2&client=gtx&sl=en")
                              .arg(encodeComponent(text), encodeComponent(languageTag));
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromLatin1(kFallbackHost));
    url.setPath(QStringLiteral("/translate_tts"));
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

void TtsService::speak(const QString &text, const QString &accent, double rate)
{
    _speakIn(text, languageTag(accent), rate, QStringLiteral("Native TTS failed: "));
}

void TtsService::speakChinese(const QString &text)
{
    _speakIn(text, chineseLanguageTag(), kDefaultRate, QStringLiteral("Native Chinese TTS failed: "));
}

void TtsService::_speakIn(const QString &text, const QString &language, double rate, const QString &failurePrefix)
{
    const std::weak_ptr<bool> alive = m_alive;
    _initTts([this, alive, text, language, rate, failurePrefix] {
        if (alive.expired())
            return;
        const auto fail = [this, alive, text, language, failurePrefix](const QString &error) {
            if (alive.expired())
                return;
            qCDebug(lcTts).noquote() << failurePrefix + error + QStringLiteral(", falling back to Google TTS");
            _speakWebFallback(text, language);
        };
        // Language and rate are set before every utterance, so no call depends on an earlier one.
        const std::shared_ptr<SpeechEngine> engine = m_engine;
        if (!engine) {
            fail(QStringLiteral("speech engine is not available"));
            return;
        }
        try {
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

void TtsService::_initTts(std::function<void()> then)
{
    if (m_initialized) {
        if (then)
            then();
        return;
    }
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
        _finishAttempt();
    };
    try {
        m_factory->create([this, alive, failed](std::shared_ptr<SpeechEngine> engine, const QString &error) {
            if (alive.expired())
                return;
            if (!engine)
                return failed(error.isEmpty() ? QStringLiteral("no speech engine") : error);
            m_engine = engine;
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
                        m_initialized = true;
                        emit initializedChanged();
                    }
                    _finishAttempt();
                });
            });
        });
    } catch (const std::exception &e) {
        failed(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        failed(QStringLiteral("unknown error"));
    }
}

void TtsService::_finishAttempt()
{
    m_attemptRunning = false;
    // Waiters may start speaking, which may start a new attempt: take the list first.
    std::vector<std::function<void()>> waiting;
    waiting.swap(m_waiting);
    for (const auto &then : waiting)
        then();
}

void TtsService::_speakWebFallback(const QString &text, const QString &language)
{
    try {
        const QUrl url = fallbackUrl(text, language);
        if (!url.isValid())
            throw std::runtime_error(url.errorString().toStdString());
        qCDebug(lcTts).noquote() << QStringLiteral("Play fallback URL on mobile: ") + url.toString(QUrl::FullyEncoded);
    } catch (const std::exception &e) {
        qCDebug(lcTts).noquote() << QStringLiteral("Web fallback speak failed: ") + QString::fromLocal8Bit(e.what());
    }
}
