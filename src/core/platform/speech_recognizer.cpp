/*
 * Turns microphone audio into text on a dedicated thread and reports back through callbacks on the
 * recognizer's own thread. Public calls are queued to the worker, which opens the audio source,
 * feeds each chunk to the decoder and decides when the sentence is over; its signals return as
 * partial results, a final result and a status. Initialization must succeed before the other calls
 * have any effect. Event order does the synchronizing: the model load is queued first, so each
 * later start finds it done or failed.
 */
#include "core/platform/speech_recognizer.h"

#include "core/log.h"
#include "core/platform/sphinx_decoder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QTimer>


namespace {

// A pause this long after speech ends the sentence; nothing heard for the
// first limit, or speech longer than the second, ends listening too.
constexpr int kPauseMs = 1200;
constexpr int kNothingMs = 6000;
constexpr int kLongestMs = 12000;
} // namespace

// Lives on the recognizer's thread: owns the audio source and the decoder.
class MicrophoneRecognizer::Worker : public QObject
{
    Q_OBJECT

public:
    std::unique_ptr<SphinxDecoder> decoder;
    QStringList sentences;
    // False means the decoder's grammar is out of date. The next start rebuilds it, so new
    // sentences never change the grammar in the middle of an utterance.
    bool sentencesSet = false;

public slots:
    void load()
    {
        decoder = SphinxDecoder::create();
        emit loaded(decoder != nullptr);
    }

    void start()
    {
        // A failed model load shows up here: listening ends at once as not heard, and no audio
        // device is opened.
        if (!decoder) {
            emit finished({}, false);
            return;
        }
        if (!sentencesSet) {
            decoder->setSentences(sentences);
            sentencesSet = true;
        }
        QAudioFormat format;
        format.setSampleRate(SphinxDecoder::kSampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull() || !device.isFormatSupported(format)) {
            emit failed(QStringLiteral("no microphone takes 16 kHz mono audio"));
            emit finished({}, false);
            return;
        }
        m_source = new QAudioSource(device, format, this);
        // The size is in bytes: 16000 / 5 = 3200 bytes, which is 1600 samples of two bytes each.
        m_source->setBufferSize(SphinxDecoder::kSampleRate / 5); // 100 ms of audio
        m_input = m_source->start();
        if (!m_input) {
            emit failed(QStringLiteral("the microphone could not be opened"));
            stopSource();
            emit finished({}, false);
            return;
        }
        // The decoder must be ready for an utterance before readyRead is connected, since the
        // first chunk goes straight to it.
        decoder->begin();
        m_heardSpeech = false;
        m_elapsed = 0;
        m_silence = 0;
        connect(m_input, &QIODevice::readyRead, this, &Worker::take);
    }

    void stop() { end(); }

signals:
    void loaded(bool ready);
    void partial(const QString &words);
    void finished(const QString &words, bool heard);
    void failed(const QString &error);

private:
    void take()
    {
        // A notification may still arrive after listening has ended and the device pointer was
        // cleared.
        if (!m_input)
            return;
        const QByteArray pcm = m_input->readAll();
        decoder->feed(pcm);
        // Time is counted from the audio received, not from a clock: 3200 bytes are 1600 samples,
        // or 100 ms.
        const int ms = int(pcm.size() / 2 * 1000 / SphinxDecoder::kSampleRate);
        m_elapsed += ms;
        if (SphinxDecoder::hasSpeech(pcm)) {
            m_heardSpeech = true;
            // Any voice restarts the pause, so only unbroken silence counts towards the end of the
            // sentence.
            m_silence = 0;
        } else {
            m_silence += ms;
        }
        const QString words = decoder->partial();
        if (!words.isEmpty())
            emit partial(words);
        // With 100 ms chunks, twelve quiet ones after speech end the sentence, sixty without any
        // speech give up, and 120 end it even while someone is talking.
        if ((m_heardSpeech && m_silence >= kPauseMs) || (!m_heardSpeech && m_elapsed >= kNothingMs) ||
            m_elapsed >= kLongestMs)
            end();
    }

    void end()
    {
        // Makes ending idempotent: a stop that arrives after the pause already ended listening
        // finds no source and sends no second finished signal.
        if (!m_source)
            return;
        stopSource();
        const std::optional<QString> heard = decoder->finish();
        emit finished(heard.value_or(QString()), heard.has_value());
    }

    void stopSource()
    {
        if (m_source) {
            m_source->stop();
            // Ending can happen inside the input device's own readyRead signal. The source owns
            // that device, so both must survive until the signal handler returns.
            m_source->deleteLater();
        }
        m_source = nullptr;
        m_input = nullptr;
    }

    QPointer<QAudioSource> m_source;
    QIODevice *m_input = nullptr;
    bool m_heardSpeech = false;
    int m_elapsed = 0;
    int m_silence = 0;
};

MicrophoneRecognizer::MicrophoneRecognizer(QObject *parent) : QObject(parent)
{
}

MicrophoneRecognizer::~MicrophoneRecognizer()
{
    if (m_thread) {
        // Waits until the worker has closed the audio source on its own thread. Called from the
        // speech thread itself, this would deadlock. Once the thread has ended, the worker can be
        // deleted from here.
        QMetaObject::invokeMethod(m_worker, &Worker::stop, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        delete m_worker;
    }
}

bool MicrophoneRecognizer::initialize(ErrorCallback onError, StatusCallback onStatus)
{
    // Replaced even when already initialized, so a repeated call redirects errors and statuses to
    // the new callbacks.
    m_onError = std::move(onError);
    m_onStatus = std::move(onStatus);
    if (m_ready)
        return true;
    if (!SphinxDecoder::modelAvailable()) {
        if (m_onError)
            m_onError(QStringLiteral("no speech model (pocketsphinx-en-us)"));
        return false;
    }
    if (QMediaDevices::audioInputs().isEmpty()) {
        if (m_onError)
            m_onError(QStringLiteral("no microphone"));
        return false;
    }
    if (!m_thread) {
        m_thread = new QThread(this);
        m_thread->setObjectName(QStringLiteral("speech"));
        m_worker = new Worker;
        m_worker->moveToThread(m_thread);
        connect(m_worker, &Worker::partial, this, [this](const QString &words) {
            if (m_onResult)
                m_onResult(words, false);
        });
        // The final words are delivered before the "done" status. A failure to open the microphone
        // arrives as an error first, then as "notListening".
        connect(m_worker, &Worker::finished, this, [this](const QString &words, bool heard) {
            if (heard && m_onResult)
                m_onResult(words, true);
            report(heard ? QStringLiteral("done") : QStringLiteral("notListening"));
        });
        connect(m_worker, &Worker::failed, this, [this](const QString &error) {
            if (m_onError)
                m_onError(error);
        });
        m_thread->start();
        // The model loads on the speech thread (a second or so), never here.
        QMetaObject::invokeMethod(m_worker, &Worker::load, Qt::QueuedConnection);
    }
    // Ready means the thread is running and the load is queued, not that the model has loaded.
    m_ready = true;
    return true;
}

void MicrophoneRecognizer::setSentences(const QStringList &sentences)
{
    if (!m_worker)
        return;
    // The list is copied into the call and assigned on the worker's thread, so the two threads
    // never touch it together.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, sentences] {
        worker->sentences = sentences;
        worker->sentencesSet = false;
    });
}

// The locale is ignored, as the decoder has only its English model. Without a successful
// initialization nothing happens, and no status is reported.
void MicrophoneRecognizer::listen(const QString &, ResultCallback onResult)
{
    if (!m_worker)
        return;
    m_onResult = std::move(onResult);
    report(QStringLiteral("listening"));
    QMetaObject::invokeMethod(m_worker, &Worker::start, Qt::QueuedConnection);
}

void MicrophoneRecognizer::stop()
{
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, &Worker::stop, Qt::QueuedConnection);
}

void MicrophoneRecognizer::report(const QString &status)
{
    qCDebug(lcApp) << "Speech recognizer:" << status;
    if (m_onStatus)
        m_onStatus(status);
}

#include "speech_recognizer.moc"
