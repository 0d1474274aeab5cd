#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A RIFF/WAVE file read as the recognizer hears: 16 kHz mono 16-bit PCM.
// Other rates and stereo are converted; other sample formats are refused.
namespace WavFile {

struct Audio
{
    QByteArray pcm;     // 16 kHz mono 16-bit little-endian
    QString error;      // why the file was refused; empty when it was read
};

Audio read(const QString &path);
Audio decode(const QByteArray &bytes);

} // namespace WavFile
