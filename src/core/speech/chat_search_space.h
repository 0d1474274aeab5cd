#pragma once

#include <QString>
#include <QStringList>

// What a child is likely to say in the tutor chat, as whole sentences the
// recognizer listens for: the quick replies, everyday sentence frames filled
// with the learner's studied words, and the pack's own phrases and sentences.
// A short closed list recognises a child's sentence far better than free
// English, and lets the recognizer say it heard nothing it knows.
namespace ChatSearchSpace {

// Lower case, letters, digits, apostrophes and single blanks only: "I'm fine,
// thank you! 😊" → "i'm fine thank you".
QString normalized(const QString &text);

// The sentences, normalized, without duplicates. Words are capped (the first
// `maxWords` studied words), so is the number of pack sentences.
QStringList sentences(const QStringList &quickReplies, const QStringList &studiedWords,
                      const QStringList &packSentences = {}, int maxWords = 120, int maxPackSentences = 300);

} // namespace ChatSearchSpace
