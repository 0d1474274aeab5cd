#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Values with a fixed set of members. Strings appear only where the preference
// file or the database stores them: storageName() writes, ...FromStorage() reads.

namespace ChineseScripts {
Q_NAMESPACE
QML_NAMED_ELEMENT(ChineseScript)
enum class Script { Simplified, Traditional };
Q_ENUM_NS(Script)
} // namespace ChineseScripts
using ChineseScript = ChineseScripts::Script;

namespace ItemTypes {
Q_NAMESPACE
QML_NAMED_ELEMENT(ItemType)
enum class Type { Word, Phrase, Sentence };
Q_ENUM_NS(Type)
} // namespace ItemTypes
using ItemType = ItemTypes::Type;

namespace CardVerdicts {
Q_NAMESPACE
QML_NAMED_ELEMENT(CardVerdict)
enum class Verdict { Know, Blurry, DontKnow };
Q_ENUM_NS(Verdict)
} // namespace CardVerdicts
using CardVerdict = CardVerdicts::Verdict;

// How an answer was given: a study card, a quiz dimension, or the AI practice.
// Also the kind of a mistake in the mistakes book.
namespace QuizModes {
Q_NAMESPACE
QML_NAMED_ELEMENT(QuizMode)
enum class Mode { Card, Recognition, Listening, Meaning, Spelling, AiPractice };
Q_ENUM_NS(Mode)
} // namespace QuizModes
using QuizMode = QuizModes::Mode;

QString storageName(ChineseScript script); // "hans" / "hant"
QString storageName(ItemType type);        // "word" / "phrase" / "sentence"
QString storageName(CardVerdict verdict);  // "know" / "blurry" / "dont_know"
QString storageName(QuizMode mode);        // "card", "recognition", "listening", "meaning", "spelling", "ai_practice"

// A damaged or unknown preference reads as the simplified script.
ChineseScript chineseScriptFromStorage(QStringView stored);
std::optional<ItemType> itemTypeFromStorage(QStringView stored);
std::optional<CardVerdict> cardVerdictFromStorage(QStringView stored);
std::optional<QuizMode> quizModeFromStorage(QStringView stored);
