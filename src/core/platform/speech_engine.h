#pragma once

#include <QString>

#include <functional>
#include <memory>

// The platform's text-to-speech engine. Every call answers later through its
// callback, on the thread that made the call, with an error text (empty when
// the call succeeded); no call blocks or throws.
class SpeechEngine
{
public:
    using Done = std::function<void(const QString &error)>;

    virtual ~SpeechEngine() = default;

    virtual void setLanguage(const QString &bcp47Tag, Done done) = 0;
    // Passed to the engine unchanged (0.45 is a calm pace for children).
    virtual void setRate(double rate, Done done) = 0;
    // 1.0 is full volume.
    virtual void setVolume(double volume, Done done) = 0;
    // Answers once the engine has taken the text, not when it has been spoken.
    virtual void speak(const QString &text, Done done) = 0;
    virtual void stop(Done done) = 0;
};

// Makes engines; each set-up attempt asks for a fresh one.
class SpeechEngineFactory
{
public:
    // Either an engine or, when none could be made, the reason.
    using Made = std::function<void(std::shared_ptr<SpeechEngine> engine, const QString &error)>;

    virtual ~SpeechEngineFactory() = default;
    virtual void create(Made made) = 0;

    // QtTextToSpeech, trying speech-dispatcher first and flite after it.
    static std::unique_ptr<SpeechEngineFactory> createForPlatform();
};
