// The tutor chat's recognizer: how long it takes per second of speech (the
// real-time factor) for a 3-second utterance, and how long the learner waits
// between the end of speaking and the final text.

#include "core/platform/sphinx_decoder.h"
#include "core/speech/chat_search_space.h"
#include "core/speech/wav_file.h"
#include "views/ai_sparring_view.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QStringList kStudied = {"apple", "pencil", "school", "teacher", "football", "banana", "window", "rabbit"};

// "My favorite food is noodles", spoken slowly: about 3 s of 16 kHz PCM.
QByteArray utterance()
{
    static const QByteArray pcm = [] {
        QTemporaryDir dir;
        const QString raw = dir.filePath("raw.wav"), wav = dir.filePath("s.wav");
        QProcess::execute("espeak-ng", {"-v", "en-us", "-s", "85", "-w", raw, "My favorite food is noodles"});
        QProcess::execute("sox", {raw, "-r", "16000", "-c", "1", "-b", "16", wav});
        return WavFile::read(wav).pcm;
    }();
    return pcm;
}

std::unique_ptr<SphinxDecoder> decoder()
{
    auto made = SphinxDecoder::create();
    if (made)
        made->setSentences(ChatSearchSpace::sentences(AiSparringViewModel::kQuickReplies, kStudied));
    return made;
}

void BM_RealTimeFactor(benchmark::State &state)
{
    auto recognizer = decoder();
    const QByteArray pcm = utterance();
    if (!recognizer || pcm.isEmpty()) {
        state.SkipWithError("no speech model, espeak-ng or sox");
        return;
    }
    const double seconds = double(pcm.size() / 2) / SphinxDecoder::kSampleRate;
    for (auto _ : state)
        benchmark::DoNotOptimize(recognizer->decode(pcm));
    state.counters["audio_s"] = seconds;
    // Seconds of work per second of audio.
    state.counters["rtf"] = benchmark::Counter(double(state.iterations()) * seconds,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Audio streamed in 100 ms blocks as the microphone delivers it, then the
// final text: only finish() runs after the learner stops speaking.
void BM_EndOfSpeechToText(benchmark::State &state)
{
    auto recognizer = decoder();
    const QByteArray pcm = utterance();
    if (!recognizer || pcm.isEmpty()) {
        state.SkipWithError("no speech model, espeak-ng or sox");
        return;
    }
    const qsizetype block = SphinxDecoder::kSampleRate / 10 * 2;
    for (auto _ : state) {
        state.PauseTiming();
        recognizer->begin();
        for (qsizetype at = 0; at < pcm.size(); at += block)
            recognizer->feed(pcm.mid(at, block));
        state.ResumeTiming();
        benchmark::DoNotOptimize(recognizer->finish());
    }
}

BENCHMARK(BM_RealTimeFactor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EndOfSpeechToText)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
