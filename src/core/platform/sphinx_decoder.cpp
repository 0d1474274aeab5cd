/*
 * Recognizes one of a fixed set of sentences in 16 kHz audio, using pocketsphinx with a grammar
 * built from them. For live use, set the sentences, begin, feed chunks while polling for partial
 * words, then finish. The audio is also collected along the way, because the final answer doesn't
 * come from the live pass: the whole recording is checked for loudness and decoded again. Without
 * an accepted grammar, audio is still collected but nothing is recognized.
 */
#include "core/platform/sphinx_decoder.h"

#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>

#include <pocketsphinx.h>

#ifndef LUMORA_SPHINX_MODEL_DIR
#define LUMORA_SPHINX_MODEL_DIR "/usr/share/pocketsphinx/model"
#endif

namespace {

const char kSentences[] = "sentences";

// Mean absolute amplitude (of 32768) of a 100 ms block that counts as a voice.
constexpr double kSpeechLevel = 400;

// The model directory has an en-us folder that itself holds the acoustic model folder en-us, so
// "en-us/mdef" becomes <modelDir>/en-us/en-us/mdef.
QString modelFile(const QString &modelDir, const char *name)
{
    return QDir(modelDir).filePath(QStringLiteral("en-us/") + QLatin1String(name));
}

} // namespace

// Owns the library's objects. Either pointer may still be null when creation gives up halfway, and
// the decoder is released before the configuration it was made from.
struct SphinxDecoder::Handle
{
    cmd_ln_t *config = nullptr;
    ps_decoder_t *decoder = nullptr;
    QSet<QString> words;
    bool hasSentences = false;

    ~Handle()
    {
        if (decoder)
            ps_free(decoder);
        if (config)
            cmd_ln_free_r(config);
    }
};

QString SphinxDecoder::defaultModelDir()
{
    // The environment variable wins over the directory set at build time; an empty value counts as
    // unset.
    const QString configured = qEnvironmentVariable("LUMORA_SPHINX_MODEL_DIR");
    return configured.isEmpty() ? QStringLiteral(LUMORA_SPHINX_MODEL_DIR) : configured;
}

bool SphinxDecoder::modelAvailable(const QString &modelDir)
{
    return QFileInfo::exists(modelFile(modelDir, "en-us/mdef")) &&
           QFileInfo::exists(modelFile(modelDir, "cmudict-en-us.dict"));
}

std::unique_ptr<SphinxDecoder> SphinxDecoder::create(const QString &modelDir)
{
    if (!modelAvailable(modelDir)) {
        qCWarning(lcApp) << "No speech model in" << modelDir;
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    const QByteArray hmm = modelFile(modelDir, "en-us").toLocal8Bit();
    const QByteArray dict = modelFile(modelDir, "cmudict-en-us.dict").toLocal8Bit();
    // The rate must agree with kSampleRate, by which callers record and blocks are sized. The
    // library's own log is discarded.
    handle->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-dict", dict.constData(),
                                 "-logfn", "/dev/null", "-samprate", "16000", nullptr);
    if (!handle->config)
        return nullptr;
    handle->decoder = ps_init(handle->config);
    if (!handle->decoder)
        return nullptr;
    // The dictionary is read a second time to learn which words a grammar may use. If it can't be
    // opened, the set stays empty and every sentence is rejected.
    QFile file(QString::fromLocal8Bit(dict));
    if (file.open(QIODevice::ReadOnly)) {
        QTextStream lines(&file);
        QString line;
        while (lines.readLineInto(&line)) {
            // A line starts with the word, followed by its phonemes. Alternative pronunciations
            // are marked like "the(2)" and skipped, as the plain word has its own line.
            const QString word = line.section(QLatin1Char(' '), 0, 0);
            if (!word.contains(QLatin1Char('(')))
                handle->words.insert(word);
        }
    }
    return std::unique_ptr<SphinxDecoder>(new SphinxDecoder(std::move(handle)));
}

SphinxDecoder::SphinxDecoder(std::unique_ptr<Handle> handle) : m_handle(std::move(handle))
{
}

SphinxDecoder::~SphinxDecoder() = default;

bool SphinxDecoder::knows(const QString &word) const
{
    return m_handle->words.contains(word);
}

// Returns false when no sentence is usable or the grammar is refused; a grammar set earlier then
// stays in use. Matching is exact, including case, and one unknown word drops its whole sentence.
bool SphinxDecoder::setSentences(const QStringList &sentences)
{
    QStringList usable;
    for (const QString &sentence : sentences) {
        const QStringList words = sentence.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty() && std::all_of(words.begin(), words.end(), [this](const QString &w) { return knows(w); }))
            usable.append(words.join(QLatin1Char(' ')));
    }
    // Spacing was normalized above, so "good  morning" and "good morning" count as the same
    // sentence here.
    usable.removeDuplicates();
    if (usable.isEmpty())
        return false;
    // For "good morning" and "thank you" the rule reads: public <sentence> = good morning | thank
    // you;
    const QByteArray grammar = "#JSGF V1.0;\ngrammar chat;\npublic <sentence> = " +
                               usable.join(QStringLiteral(" | ")).toUtf8() + ";\n";
    if (ps_set_jsgf_string(m_handle->decoder, kSentences, grammar.constData()) < 0)
        return false;
    m_handle->hasSentences = true;
    return true;
}

void SphinxDecoder::begin()
{
    m_utterance.clear();
    if (!m_handle->hasSentences)
        return;
    ps_set_search(m_handle->decoder, kSentences);
    ps_start_utt(m_handle->decoder);
}

void SphinxDecoder::feed(const QByteArray &pcm)
{
    // Kept whole, because the verdict needs the full recording after the live pass has consumed
    // it.
    m_utterance.append(pcm);
    if (m_handle->hasSentences)
        ps_process_raw(m_handle->decoder, reinterpret_cast<const int16 *>(pcm.constData()), size_t(pcm.size() / 2),
                       FALSE, FALSE);
}

QString SphinxDecoder::partial()
{
    if (!m_handle->hasSentences)
        return {};
    int32 score = 0;
    const char *hyp = ps_get_hyp(m_handle->decoder, &score);
    return hyp ? QString::fromUtf8(hyp) : QString();
}

// Closes the live pass, whose words are dropped, and decodes the collected audio afresh. The
// library must leave the live utterance before another can start.
std::optional<QString> SphinxDecoder::finish()
{
    if (!m_handle->hasSentences)
        return std::nullopt;
    ps_end_utt(m_handle->decoder);
    return verdict();
}

QString SphinxDecoder::decodeUtterance()
{
    // In blocks as a microphone would deliver them: handed over in one piece
    // with the "whole utterance" flag, longer sentences lose their beginning.
    ps_decoder_t *ps = m_handle->decoder;
    ps_set_search(ps, kSentences);
    ps_start_utt(ps);
    const auto *samples = reinterpret_cast<const int16 *>(m_utterance.constData());
    const size_t count = size_t(m_utterance.size() / 2);
    constexpr size_t kBlock = kSampleRate / 10;
    // 4000 samples (250 ms) go in as 1600, 1600 and 800; the minimum keeps the last block inside
    // the buffer.
    for (size_t at = 0; at < count; at += kBlock)
        ps_process_raw(ps, samples + at, std::min(kBlock, count - at), FALSE, FALSE);
    ps_end_utt(ps);
    const char *hyp = ps_get_hyp(ps, nullptr);
    return hyp ? QString::fromUtf8(hyp).simplified() : QString();
}

std::optional<QString> SphinxDecoder::decode(const QByteArray &pcm)
{
    // Replaces any audio collected so far, so this must not be called between begin and finish.
    m_utterance = pcm;
    return m_handle->hasSentences ? verdict() : std::nullopt;
}

bool SphinxDecoder::hasSpeech(const QByteArray &pcm)
{
    // Some 100 ms block must be louder than room noise.
    const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype count = pcm.size() / 2, block = kSampleRate / 10;
    for (qsizetype start = 0; start < count; start += block) {
        double sum = 0;
        const qsizetype end = std::min(count, start + block);
        // Widening to int first lets the lowest sample, -32768, have a positive absolute value.
        for (qsizetype i = start; i < end; ++i)
            sum += std::abs(int(samples[i]));
        // The average uses the block's real length, so a short last block is judged by the same
        // level: 1600 samples need a sum of 640000, 800 need 320000.
        if (end > start && sum / double(end - start) >= kSpeechLevel)
            return true;
    }
    return false;
}

std::optional<QString> SphinxDecoder::verdict()
{
    // The grammar can match noise to one of its sentences, so quiet recordings are turned away
    // before decoding.
    if (!hasSpeech(m_utterance))
        return std::nullopt;
    // The first pass settles the running cepstral mean on this voice and
    // room; the second, started from it, is the one that counts.
    decodeUtterance();
    const QString heard = decodeUtterance();
    if (heard.isEmpty())
        return std::nullopt;
    return heard;
}
