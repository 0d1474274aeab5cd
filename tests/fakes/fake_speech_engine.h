#pragma once

// A speech engine that records what it is told, for tests without audio.

#include "core/platform/speech_engine.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class FakeSpeechEngine : public SpeechEngine
{
public:
    // Every call in order: "volume 1", "rate 0.45", "language en-GB", "speak hello", "stop".
    QStringList calls;
    // Operations ("volume", "rate", "language", "speak", "stop") that answer with an error.
    QSet<QString> failing;

    void setLanguage(const QString &tag, Done done) override { answer(QStringLiteral("language"), tag, done); }
    void setRate(double rate, Done done) override { answer(QStringLiteral("rate"), QString::number(rate), done); }
    void setVolume(double volume, Done done) override
    {
        answer(QStringLiteral("volume"), QString::number(volume), done);
    }
    void speak(const QString &text, Done done) override { answer(QStringLiteral("speak"), text, done); }
    void stop(Done done) override { answer(QStringLiteral("stop"), QString(), done); }

private:
    void answer(const QString &operation, const QString &argument, const Done &done)
    {
        calls << (argument.isEmpty() ? operation : operation + QLatin1Char(' ') + argument);
        done(failing.contains(operation) ? operation + QStringLiteral(" refused") : QString());
    }
};

// Hands out fake engines. By default it answers at once; with `holdCreation`
// it keeps the requests until release() so a test can act while set-up runs.
class FakeSpeechEngineFactory : public SpeechEngineFactory
{
public:
    struct Shared
    {
        std::vector<std::shared_ptr<FakeSpeechEngine>> engines; // every engine made, oldest first
        int failuresLeft = 0;           // creation attempts that fail before one succeeds
        QSet<QString> failingOnNewEngines; // copied into each new engine
        bool holdCreation = false;
        std::vector<Made> held;
        int requests = 0;

        // Answers the held requests, in order.
        void release()
        {
            holdCreation = false;
            std::vector<Made> waiting;
            waiting.swap(held);
            for (const Made &made : waiting)
                answer(made);
        }

        void answer(const Made &made)
        {
            if (failuresLeft > 0) {
                --failuresLeft;
                made(nullptr, QStringLiteral("no audio service"));
                return;
            }
            auto engine = std::make_shared<FakeSpeechEngine>();
            engine->failing = failingOnNewEngines;
            engines.push_back(engine);
            made(engine, QString());
        }

        FakeSpeechEngine *last() const { return engines.empty() ? nullptr : engines.back().get(); }
    };

    explicit FakeSpeechEngineFactory(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    void create(Made made) override
    {
        ++m_shared->requests;
        if (m_shared->holdCreation)
            m_shared->held.push_back(std::move(made));
        else
            m_shared->answer(made);
    }

private:
    std::shared_ptr<Shared> m_shared;
};
