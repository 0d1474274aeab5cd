/*
 * Builds the closed list of sentences for the recognizer from four sources, in this order: quick
 * replies, built-in everyday sentences, frames filled with studied words, and pack sentences. Each
 * candidate passes through the same normalization, and a set of those already taken drops repeats,
 * so the first occurrence decides the place in the list. Two caps limit how far the studied words
 * and the pack can make it grow.
 */
#include "core/speech/chat_search_space.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Sentences a 10–15-year-old says in such a chat, whole. American spellings
// only: the model is US English, and "favourite"/"favorite" sound the same.
const char *const kEveryday[] = {
    "hello", "hi", "hello teacher", "hi teacher", "good morning", "good afternoon", "good evening",
    "good morning teacher", "how are you", "i'm fine", "i am fine", "i'm fine thank you", "i am fine thank you",
    "i'm good", "i'm very good", "i'm happy", "i'm tired", "i'm ok", "not bad", "and you", "how about you",
    "yes", "no", "yes i do", "no i don't", "yes i am", "no i'm not", "yes i can", "no i can't", "yes please",
    "no thank you", "thank you", "thanks", "thank you very much", "you're welcome", "sorry", "i'm sorry",
    "i don't know", "i know", "i see", "i understand", "i don't understand", "please say it again",
    "can you say it again", "can you help me", "can you speak slowly", "what does it mean", "what is this",
    "what's your name", "my name is tom", "my name is amy", "nice to meet you", "nice to meet you too",
    "goodbye", "bye", "bye bye", "see you", "see you tomorrow", "see you later", "good night",
    "i like it", "i love it", "i don't like it", "me too", "that's great", "that's cool", "really", "ok",
    "i am ten years old", "i am eleven years old", "i am twelve years old", "i am thirteen years old",
    "i am fourteen years old", "i am fifteen years old", "i'm twelve", "i'm thirteen",
    "i have a brother", "i have a sister", "i have two brothers", "i have a dog", "i have a cat",
    "i live with my family", "i love my family", "my mother is a teacher", "my father is a doctor",
    "i like my school", "i go to school", "i go to school by bus", "i go to school on foot",
    "i am in grade seven", "my favorite subject is english",
    "i like english", "i like math", "i like music", "i like art", "i like science", "i like sports",
    "i like reading", "i like swimming", "i like playing football", "i like playing basketball",
    "i like singing", "i like dancing", "i like drawing", "i like games", "i like cats", "i like dogs",
    "my hobby is reading", "my hobby is drawing", "i play football", "i play basketball", "i play the piano",
    "i like apples", "i like rice", "i like noodles", "i like milk", "i like ice cream", "i like chicken",
    "my favorite food is noodles", "i'm hungry", "i'm thirsty",
    "it's sunny", "it's rainy", "it's cloudy", "it's windy", "it's cold", "it's hot", "it's warm",
    "it's sunny today", "it's cold today", "the weather is nice", "i like spring", "i like summer",
    "i like autumn", "i like winter", "today is monday", "today is friday", "it's my birthday",
};

// Frames a studied word fits into.
const char *const kFrames[] = {
    "i like %1", "i have a %1", "i have %1", "i can see a %1", "this is a %1", "it's a %1", "what is %1",
    "what is a %1", "can you say %1", "how do you spell %1", "i don't know %1", "%1",
};

} // namespace

QString ChatSearchSpace::normalized(const QString &text)
{
    QString lower = text.toLower();
    lower.replace(QChar(0x2019), QLatin1Char('\'')); // typographic apostrophe
    // Letters outside a–z count as separators as well, so text in another script vanishes and
    // "café" becomes "caf".
    static const QRegularExpression notWord(QStringLiteral("[^a-z0-9']+"));
    lower.replace(notWord, QStringLiteral(" "));
    // Removes apostrophes at the edge of a word and keeps those inside: "'it's' dogs'" becomes
    // "it's dogs". The blanks this leaves behind are collapsed by simplified().
    static const QRegularExpression looseQuote(QStringLiteral("(^| )'+|'+( |$)"));
    lower.replace(looseQuote, QStringLiteral(" "));
    return lower.simplified();
}

QStringList ChatSearchSpace::sentences(const QStringList &quickReplies, const QStringList &studiedWords,
                                       const QStringList &packSentences, int maxWords, int maxPackSentences)
{
    QStringList all;
    QSet<QString> seen;
    // Compares normalized text, so "Hello!" and "hello" are one sentence. Text with nothing usable
    // in it normalizes to empty and is dropped.
    const auto add = [&](const QString &text) {
        const QString sentence = normalized(text);
        if (!sentence.isEmpty() && !seen.contains(sentence)) {
            seen.insert(sentence);
            all.append(sentence);
        }
    };
    for (const QString &reply : quickReplies)
        add(reply);
    for (const char *sentence : kEveryday)
        add(QString::fromLatin1(sentence));
    int words = 0;
    for (const QString &word : studiedWords) {
        const QString clean = normalized(word);
        // Empty words do not use up the cap, repeated ones do. With the default of 120 words and
        // 12 frames this part adds at most 1440 sentences.
        if (clean.isEmpty() || words == maxWords)
            continue;
        ++words;
        // For "apple" this gives "i like apple", "i have a apple" and so on down to the bare word.
        // The frames are not adjusted to the word's grammar.
        for (const char *frame : kFrames)
            add(QString::fromLatin1(frame).arg(clean));
    }
    int taken = 0;
    for (const QString &sentence : packSentences) {
        if (taken == maxPackSentences)
            break;
        const QString clean = normalized(sentence);
        // Fewer than 12 blanks means at most 12 words. Longer sentences and those already listed
        // do not count towards the cap, so later ones can take their place.
        if (clean.count(QLatin1Char(' ')) < 12 && !seen.contains(clean)) {
            add(clean);
            ++taken;
        }
    }
    return all;
}
