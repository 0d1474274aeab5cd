#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Offline English recognition with pocketsphinx over a fixed list of
// sentences (a JSGF grammar): a short closed list recognises a child's
// sentence far better than free English. Audio without a voice in it, and
// sound no sentence can be fitted to, give nothing instead of a sentence.
// Not thread-safe: one decoder per thread.
class SphinxDecoder
{
public:
    static constexpr int kSampleRate = 16000;

    // The stock US English model of the system (pocketsphinx-en-us).
    static QString defaultModelDir();
    static bool modelAvailable(const QString &modelDir = defaultModelDir());

    // Nothing when the model cannot be loaded (the log says why).
    static std::unique_ptr<SphinxDecoder> create(const QString &modelDir = defaultModelDir());
    ~SphinxDecoder();

    // Words of the pronouncing dictionary (lower case); a sentence with a word
    // outside it cannot be recognised.
    bool knows(const QString &word) const;
    // Sets the sentences to listen for; false when none of them can be used.
    bool setSentences(const QStringList &sentences);

    // True when some part of the audio is loud enough to be a voice.
    static bool hasSpeech(const QByteArray &pcm);
    // The sentence heard in 16 kHz mono 16-bit PCM, lower case, or nothing.
    std::optional<QString> decode(const QByteArray &pcm);
    // A sentence so far, for live results while audio comes in.
    void begin();
    void feed(const QByteArray &pcm);
    QString partial();
    std::optional<QString> finish();

private:
    struct Handle;
    explicit SphinxDecoder(std::unique_ptr<Handle> handle);
    std::optional<QString> verdict();
    QString decodeUtterance();

    std::unique_ptr<Handle> m_handle;
    QByteArray m_utterance;
};
