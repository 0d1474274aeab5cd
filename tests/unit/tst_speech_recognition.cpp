// The tutor chat's recognizer on synthetic speech: sentences a child says in
// the chat (espeak-ng, resampled to 16 kHz with sox at test time), and sound
// that is no English sentence at all.

#include "core/platform/sphinx_decoder.h"
#include "core/speech/chat_search_space.h"
#include "core/speech/wav_file.h"
#include "views/ai_sparring_view.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// These words fill the sentence frames the decoder is given. The test sentences below use several
// of them, so a word removed here may no longer be recognised there.
const QStringList kStudied = {"apple", "pencil", "school", "teacher", "football", "banana", "window", "rabbit"};

// True only if the program started, ended within 30 seconds, did not crash and returned 0. A tool
// that is not installed therefore gives false.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestSpeechRecognition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inDomainSentences();
    void nothingToHear_data();
    void nothingToHear();
    void wavFiles_data();
    void wavFiles();
    void searchSpace();

private:
    // Returns the path of a 16 kHz mono 16-bit recording of the text, or an empty string if either
    // tool failed.
    QString speak(const QString &text, const QString &voice = "en-us");

    QTemporaryDir m_dir;
    std::unique_ptr<SphinxDecoder> m_decoder;
    // Shared by all the helpers that write files, so no recording overwrites an earlier one in the
    // folder.
    int m_files = 0;
};

void TestSpeechRecognition::initTestCase()
{
    m_decoder = SphinxDecoder::create();
    QVERIFY2(m_decoder, "the speech model (pocketsphinx-en-us) is missing");
    // Set once for the whole run: the noise tests listen with the same sentences as the speech
    // tests.
    QVERIFY(m_decoder->setSentences(ChatSearchSpace::sentences(AiSparringViewModel::kQuickReplies, kStudied)));
}

QString TestSpeechRecognition::speak(const QString &text, const QString &voice)
{
    const QString raw = m_dir.filePath(QStringLiteral("raw%1.wav").arg(m_files));
    // The number goes up only here, after the raw file has used it, so raw0.wav and s0.wav belong
    // together.
    const QString wav = m_dir.filePath(QStringLiteral("s%1.wav").arg(m_files++));
    if (!run("espeak-ng", {"-v", voice, "-w", raw, text}) || !run("sox", {raw, "-r", "16000", "-c", "1", "-b", "16", wav}))
        return {};
    return wav;
}

void TestSpeechRecognition::inDomainSentences()
{
    // The quick replies and everyday frames filled with studied words.
    const QStringList said = {
        "Hello, teacher!", "I'm fine, thank you!", "Yes, I do!", "No, I don't.", "I like it!", "I don't know.",
        "Thank you!", "I like apple", "I have a pencil", "What is a banana", "Can you say rabbit",
        "I like my school", "Good morning", "How are you", "I am twelve years old", "I like playing football",
        "It's sunny today", "I have a dog", "My favorite food is noodles", "See you tomorrow",
    };
    // Misses are collected instead of ending the test, because a few are tolerated and the report
    // should name them all.
    QStringList missed;
    for (const QString &sentence : said) {
        const QString wav = speak(sentence);
        QVERIFY2(!wav.isEmpty(), "espeak-ng or sox failed");
        const WavFile::Audio audio = WavFile::read(wav);
        QVERIFY(audio.error.isEmpty());
        const auto heard = m_decoder->decode(audio.pcm);
        if (heard.value_or(QString()) != ChatSearchSpace::normalized(sentence))
            missed.append(QStringLiteral("%1 → %2").arg(sentence, heard.value_or("(nothing)")));
    }
    const double rate = 1.0 - double(missed.size()) / double(said.size());
    // Printed on success as well, so a slow drop in the rate is visible before it fails the test.
    qInfo("recognised %d of %d word for word (%.0f%%)%s", int(said.size() - missed.size()), int(said.size()),
          rate * 100, missed.isEmpty() ? "" : qPrintable("; missed: " + missed.join("; ")));
    // With 20 sentences, two misses give 0.9 and still pass; three give 0.85 and fail.
    QVERIFY2(rate >= 0.9, qPrintable(missed.join("; ")));
}

void TestSpeechRecognition::nothingToHear_data()
{
    QTest::addColumn<QStringList>("soxArguments"); // after "-n -r 16000 -c 1 -b 16 FILE"
    QTest::newRow("silence") << QStringList{"trim", "0", "2"};
    QTest::newRow("white noise") << QStringList{"synth", "2", "whitenoise", "vol", "0.3"};
    QTest::newRow("a hum") << QStringList{"synth", "2", "sine", "120", "vol", "0.5"};
}

void TestSpeechRecognition::nothingToHear()
{
    QFETCH(QStringList, soxArguments);
    const QString wav = m_dir.filePath(QStringLiteral("n%1.wav").arg(m_files++));
    // sox expects effects after the output file, so the row's arguments go last; -n means there is
    // no input file.
    QVERIFY(run("sox", QStringList{"-n", "-r", "16000", "-c", "1", "-b", "16", wav} + soxArguments));
    const WavFile::Audio audio = WavFile::read(wav);
    QVERIFY(audio.error.isEmpty());
    const auto heard = m_decoder->decode(audio.pcm);
    // The decoder must return no result at all, rather than force the sound into the nearest known
    // sentence.
    QVERIFY2(!heard, qPrintable(heard.value_or(QString())));
}

void TestSpeechRecognition::wavFiles_data()
{
    QTest::addColumn<QStringList>("soxOptions"); // the output format
    QTest::addColumn<bool>("readable");
    // Rate and channel count are converted on reading, but the sample format is not: the two
    // refused rows already have the right rate and one channel, so only their 8-bit or float
    // samples rule them out.
    QTest::newRow("16 kHz mono 16-bit") << QStringList{"-r", "16000", "-c", "1", "-b", "16"} << true;
    QTest::newRow("44.1 kHz stereo: converted") << QStringList{"-r", "44100", "-c", "2", "-b", "16"} << true;
    QTest::newRow("8-bit: refused") << QStringList{"-r", "16000", "-c", "1", "-b", "8"} << false;
    QTest::newRow("float: refused") << QStringList{"-r", "16000", "-c", "1", "-e", "floating-point", "-b", "32"}
                                    << false;
}

void TestSpeechRecognition::wavFiles()
{
    QFETCH(QStringList, soxOptions);
    QFETCH(bool, readable);
    const QString source = speak("Yes, I do!");
    const QString wav = m_dir.filePath(QStringLiteral("f%1.wav").arg(m_files++));
    // Placed between the two files, the options describe the output and not the source.
    QVERIFY(run("sox", QStringList{source} + soxOptions + QStringList{wav}));
    const WavFile::Audio audio = WavFile::read(wav);
    QCOMPARE(audio.error.isEmpty(), readable);
    // The converted stereo file has to be understood like the plain one, which shows that the
    // conversion keeps the speech intact.
    if (readable)
        QCOMPARE(m_decoder->decode(audio.pcm).value_or(QString()), QStringLiteral("yes i do"));
    QCOMPARE(WavFile::decode("not a wav file").error.isEmpty(), false);
}

void TestSpeechRecognition::searchSpace()
{
    // Quick replies, studied words and extra sentences go in; replies come first, and words are
    // put into frames such as "i have a ...".
    const QStringList sentences = ChatSearchSpace::sentences({"I like it! ❤\uFE0F"}, {"Pencil", "ice-cream"},
                                                             {"Nice to meet you.", "Good morning, Ms. Li!"});
    QCOMPARE(sentences.first(), QStringLiteral("i like it"));
    QVERIFY(sentences.contains("i have a pencil"));
    // A hyphen becomes a space, so "ice-cream" is searched for as two words.
    QVERIFY(sentences.contains("what is ice cream"));
    QVERIFY(sentences.contains("good morning ms li"));
    // A sentence must not be listed twice.
    QCOMPARE(sentences.count("nice to meet you"), 1);
    // A curly apostrophe inside a word becomes a straight one, while quotes around a word go away.
    // The emoji leaves no space at the end.
    QCOMPARE(ChatSearchSpace::normalized("I’m fine, 'thank' you! 😊"), QStringLiteral("i'm fine thank you"));
}

QTEST_GUILESS_MAIN(TestSpeechRecognition)
#include "tst_speech_recognition.moc"
