/*
 * Converts a WAV file to the recognizer's format. The chunks are walked once to collect the format
 * fields and the sample bytes; then the format is checked, the channels are averaged to mono, and
 * the result is resampled to 16 kHz. A refusal at any step returns empty audio with a reason.
 */
#include "core/speech/wav_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cmath>

namespace {

constexpr int kRate = 16000;
// Far above a spoken sentence; a bigger file is not read.
constexpr qint64 kMaxBytes = 64 * 1024 * 1024;


WavFile::Audio refused(const QString &why)
{
    return {{}, why};
}

} // namespace

WavFile::Audio WavFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("cannot open %1").arg(path));
    // Checked before readAll(), so an oversized file never gets into memory.
    if (file.size() > kMaxBytes)
        return refused(QStringLiteral("%1 is too long for one utterance").arg(path));
    return decode(file.readAll());
}

WavFile::Audio WavFile::decode(const QByteArray &bytes)
{
    // The header is 12 bytes: "RIFF", a four-byte size that is not used here, and "WAVE".
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return refused(QStringLiteral("not a WAV file"));
    int channels = 0, rate = 0, bits = 0, format = 0;
    QByteArray samples;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        // A chunk may not claim more than the bytes left; the reads and the step to the next chunk
        // rely on it.
        if (size > quint32(bytes.size() - body))
            return refused(QStringLiteral("damaged WAV file"));
        if (id == "fmt " && size >= 16) {
            format = qFromLittleEndian<quint16>(bytes.constData() + body);
            channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
            rate = int(qFromLittleEndian<quint32>(bytes.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
        } else if (id == "data") {
            samples = bytes.mid(body, size);
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    // 1 is PCM; 0xFFFE (extensible) carries PCM too in what espeak and sox write.
    if ((format != 1 && format != 0xFFFE) || bits != 16)
        return refused(QStringLiteral("only 16-bit PCM WAV files can be read (convert with: sox IN.wav -b 16 OUT.wav)"));
    // Also keeps the divisions by channels and rate below away from zero.
    if (channels < 1 || channels > 8 || rate < 4000 || rate > 192000)
        return refused(QStringLiteral("unusual WAV format (%1 channels, %2 Hz)").arg(channels).arg(rate));

    // An incomplete last frame is dropped: 10 bytes of stereo make 2 frames.
    const qsizetype frames = samples.size() / (2 * channels);
    const auto *in = reinterpret_cast<const qint16 *>(samples.constData());
    QList<float> mono(frames);
    for (qsizetype i = 0; i < frames; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += qFromLittleEndian(in[i * channels + c]);
        mono[i] = float(sum) / channels;
    }
    // Linear resampling is enough for speech recognition at these rates.
    const qsizetype outFrames = rate == kRate ? frames : qsizetype(double(frames) * kRate / rate);
    QByteArray pcm(outFrames * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(pcm.data());
    for (qsizetype i = 0; i < outFrames; ++i) {
        // At 44100 Hz output sample 1 lies at 2.75625, so it mixes input samples 2 and 3, the
        // latter weighted 0.75625.
        const double position = double(i) * rate / kRate;
        const qsizetype left = qsizetype(position);
        const double fraction = position - double(left);
        // Past the end the last sample is repeated instead of fading to zero.
        const float a = mono.value(left), b = mono.value(left + 1, a);
        out[i] = qToLittleEndian(qint16(std::lround(a + (b - a) * fraction)));
    }
    return {pcm, {}};
}
