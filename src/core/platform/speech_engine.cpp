#include "core/platform/speech_engine.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextToSpeech>
#include <QThread>

namespace {

// speech-dispatcher speaks with the desktop's own voices; flite is built in and always works offline.
const char *const kEngineNames[] = {"speechd", "flite"};

QString describe(const QTextToSpeech *tts)
{
    const QString reason = tts->errorString();
    return reason.isEmpty() ? QStringLiteral("the %1 engine reports an error").arg(tts->engine()) : reason;
}

// Answers go back to the application's thread, where the service lives; the
// token drops answers meant for an owner that is gone.
void answer(const std::weak_ptr<int> &owner, std::function<void()> call)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [owner, call = std::move(call)] {
            if (!owner.expired())
                call();
        },
        Qt::QueuedConnection);
}

// Everything QtTextToSpeech does runs on its own thread: opening speech-dispatcher
// or loading the flite voices may take a while, and the window must not wait for it.
class QtSpeechEngine : public SpeechEngine
{
public:
    QtSpeechEngine(QThread *thread, QTextToSpeech *tts) : m_thread(thread), m_tts(tts) {}

    ~QtSpeechEngine() override
    {
        // Never waits: the thread ends on its own and deletes the engine on its way out.
        m_tts->deleteLater();
        QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        m_thread->quit();
    }

    void setLanguage(const QString &bcp47Tag, Done done) override
    {
        run(std::move(done), [bcp47Tag](QTextToSpeech *tts) -> QString {
            const QLocale wanted(bcp47Tag);
            bool known = false;
            const QList<QLocale> locales = tts->availableLocales();
            for (const QLocale &locale : locales)
                known = known || locale.language() == wanted.language();
            // Without a voice for the language the engine would read Chinese with an English voice.
            if (!locales.isEmpty() && !known)
                return QStringLiteral("no %1 voice for %2").arg(tts->engine(), bcp47Tag);
            tts->setLocale(wanted);
            return QString();
        });
    }

    void setRate(double rate, Done done) override
    {
        run(std::move(done), [rate](QTextToSpeech *tts) {
            tts->setRate(rate);
            return QString();
        });
    }

    void setVolume(double volume, Done done) override
    {
        run(std::move(done), [volume](QTextToSpeech *tts) {
            tts->setVolume(volume);
            return QString();
        });
    }

    void speak(const QString &text, Done done) override
    {
        run(std::move(done), [text](QTextToSpeech *tts) {
            tts->say(text);
            return QString();
        }, Check::Utterance);
    }

    void stop(Done done) override
    {
        run(std::move(done), [](QTextToSpeech *tts) {
            tts->stop();
            return QString();
        });
    }

private:
    // What an operation may report. An engine that never started refuses every
    // call; a failed utterance leaves the engine in its error state, which must
    // not refuse the settings of the next one, but the next utterance that
    // fails as well is reported.
    enum class Check { Settings, Utterance };

    template<typename Call>
    void run(Done done, Call call, Check check = Check::Settings)
    {
        std::weak_ptr<int> owner = m_alive;
        QMetaObject::invokeMethod(
            m_tts,
            [tts = m_tts, owner, call, done, check] {
                const auto broken = [tts, check] {
                    if (tts->state() != QTextToSpeech::Error)
                        return false;
                    const auto reason = tts->errorReason();
                    return check == Check::Utterance || reason == QTextToSpeech::ErrorReason::Initialization
                        || reason == QTextToSpeech::ErrorReason::Configuration;
                };
                QString error;
                if (tts->state() == QTextToSpeech::Error
                    && tts->errorReason() == QTextToSpeech::ErrorReason::Initialization)
                    error = describe(tts);
                else
                    error = call(tts);
                if (error.isEmpty() && broken())
                    error = describe(tts);
                answer(owner, [done, error] {
                    if (done)
                        done(error);
                });
            },
            Qt::QueuedConnection);
    }

    QThread *m_thread;
    QTextToSpeech *m_tts;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

class QtSpeechEngineFactory : public SpeechEngineFactory
{
public:
    void create(Made made) override
    {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("speech"));
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();

        // A helper living on the speech thread builds the engine there.
        auto *builder = new QObject;
        builder->moveToThread(thread);
        QMetaObject::invokeMethod(
            builder,
            [builder, thread, owner = std::weak_ptr<int>(m_alive), made] {
                builder->deleteLater();
                QTextToSpeech *chosen = nullptr;
                QStringList reasons;
                const QStringList available = QTextToSpeech::availableEngines();
                for (const char *name : kEngineNames) {
                    const QString engineName = QString::fromLatin1(name);
                    if (!available.contains(engineName)) {
                        reasons << engineName + QStringLiteral(" is not installed");
                        continue;
                    }
                    auto *tts = new QTextToSpeech(engineName);
                    if (tts->state() != QTextToSpeech::Error) {
                        chosen = tts;
                        break;
                    }
                    reasons << engineName + QStringLiteral(": ") + describe(tts);
                    delete tts;
                }
                if (!chosen) {
                    thread->quit();
                    const QString error = reasons.isEmpty() ? QStringLiteral("no speech engine installed")
                                                            : reasons.join(QStringLiteral("; "));
                    answer(owner, [made, error] { made(nullptr, error); });
                    return;
                }
                // The engine owns the thread from here; its destructor ends it.
                QObject::disconnect(thread, &QThread::finished, thread, &QObject::deleteLater);
                auto engine = std::make_shared<QtSpeechEngine>(thread, chosen);
                answer(owner, [made, engine] { made(engine, QString()); });
            },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace

std::unique_ptr<SpeechEngineFactory> SpeechEngineFactory::createForPlatform()
{
    return std::make_unique<QtSpeechEngineFactory>();
}
