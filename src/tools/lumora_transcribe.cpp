// lumora-transcribe [--words w1,w2,...] FILE.wav
// Prints what the tutor chat's recognizer hears in the file, on one line, and
// exits 0; prints nothing and exits 1 when it heard nothing it could match.
// --words stands in for the learner's studied words.

#include "core/platform/sphinx_decoder.h"
#include "core/speech/chat_search_space.h"
#include "core/speech/wav_file.h"
#include "views/ai_sparring_view.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QStringList words;
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("--words")) {
        words = arguments.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        arguments = arguments.mid(2);
    } else if (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--words="))) {
        words = arguments.first().mid(8).split(QLatin1Char(','), Qt::SkipEmptyParts);
        arguments = arguments.mid(1);
    }
    if (arguments.size() != 1) {
        fprintf(stderr, "usage: lumora-transcribe [--words w1,w2,...] FILE.wav\n");
        return 2;
    }
    const WavFile::Audio audio = WavFile::read(arguments.first());
    if (!audio.error.isEmpty()) {
        fprintf(stderr, "lumora-transcribe: %s\n", qPrintable(audio.error));
        return 2;
    }
    auto decoder = SphinxDecoder::create();
    if (!decoder) {
        fprintf(stderr, "lumora-transcribe: no speech model (install pocketsphinx-en-us)\n");
        return 2;
    }
    decoder->setSentences(ChatSearchSpace::sentences(AiSparringViewModel::kQuickReplies, words));
    const std::optional<QString> heard = decoder->decode(audio.pcm);
    if (!heard)
        return 1;
    QTextStream(stdout) << *heard << Qt::endl;
    return 0;
}
