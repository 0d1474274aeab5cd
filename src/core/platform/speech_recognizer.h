#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QThread;

// Speech to text for the tutor chat: initialise once (with an error and a
// status callback), then listen with live results, or stop. Statuses:
// "listening", then "done" (a sentence was heard) or "notListening".
class SpeechRecognizer
{
public:
    using ErrorCallback = std::function<void(const QString &error)>;
    using StatusCallback = std::function<void(const QString &status)>;
    using ResultCallback = std::function<void(const QString &words, bool final)>;

    virtual ~SpeechRecognizer() = default;

    // True when recognition can run (a model and a microphone).
    virtual bool initialize(ErrorCallback onError, StatusCallback onStatus) = 0;
    // The sentences to listen for (see ChatSearchSpace).
    virtual void setSentences(const QStringList &sentences) = 0;
    virtual void listen(const QString &locale, ResultCallback onResult) = 0;
    virtual void stop() = 0;
};

// The microphone through QtMultimedia (16 kHz mono 16-bit), decoded by
// pocketsphinx, both on a thread of their own: the interface never waits.
// Listening ends by itself after a pause following speech, or after a limit.
class MicrophoneRecognizer : public QObject, public SpeechRecognizer
{
    Q_OBJECT

public:
    explicit MicrophoneRecognizer(QObject *parent = nullptr);
    ~MicrophoneRecognizer() override;

    bool initialize(ErrorCallback onError, StatusCallback onStatus) override;
    void setSentences(const QStringList &sentences) override;
    void listen(const QString &locale, ResultCallback onResult) override;
    void stop() override;

private:
    class Worker;
    void report(const QString &status);

    QThread *m_thread = nullptr;
    Worker *m_worker = nullptr;
    ErrorCallback m_onError;
    StatusCallback m_onStatus;
    ResultCallback m_onResult;
    bool m_ready = false;
};
