/*
 * Maps enum members to the names kept in storage and back. One table for each enum serves both
 * directions, searched from the front by nameIn() or valueIn(), so writing and reading cannot
 * disagree. The public functions only choose the table and, for the script, a default.
 */
#include "data/records/enums.h"

#include <iterator>
#include <utility>

namespace {

// One entry of a table; the arrays below are the tables.
template <typename Enum>
using NameTable = std::pair<Enum, const char *>;

// Changing a name in these tables leaves values already stored under the old name unrecognised.
constexpr NameTable<ChineseScript> kScripts[] = {{ChineseScript::Simplified, "hans"},
                                                 {ChineseScript::Traditional, "hant"}};
constexpr NameTable<ItemType> kItemTypes[] = {
    {ItemType::Word, "word"}, {ItemType::Phrase, "phrase"}, {ItemType::Sentence, "sentence"}};
constexpr NameTable<CardVerdict> kVerdicts[] = {
    {CardVerdict::Know, "know"}, {CardVerdict::Blurry, "blurry"}, {CardVerdict::DontKnow, "dont_know"}};
constexpr NameTable<QuizMode> kQuizModes[] = {{QuizMode::Card, "card"},
                                              {QuizMode::Recognition, "recognition"},
                                              {QuizMode::Listening, "listening"},
                                              {QuizMode::Meaning, "meaning"},
                                              {QuizMode::Spelling, "spelling"},
                                              {QuizMode::AiPractice, "ai_practice"}};

template <typename Enum, std::size_t N>
QString nameIn(const NameTable<Enum> (&table)[N], Enum value)
{
    for (const auto &[member, name] : table) {
        if (member == value)
            return QString::fromLatin1(name);
    }
    // A value without an entry would be undefined behaviour here, so a new enum member needs its
    // row in the table.
    Q_UNREACHABLE();
}

// The match is exact and case-sensitive: "word" is found, "Word" gives nullopt.
template <typename Enum, std::size_t N>
std::optional<Enum> valueIn(const NameTable<Enum> (&table)[N], QStringView stored)
{
    for (const auto &[member, name] : table) {
        if (stored == QLatin1String(name))
            return member;
    }
    return std::nullopt;
}

} // namespace

QString storageName(ChineseScript script)
{
    return nameIn(kScripts, script);
}

QString storageName(ItemType type)
{
    return nameIn(kItemTypes, type);
}

QString storageName(CardVerdict verdict)
{
    return nameIn(kVerdicts, verdict);
}

QString storageName(QuizMode mode)
{
    return nameIn(kQuizModes, mode);
}

// Unknown or empty text falls back to Simplified, while the three readers below return nullopt and
// leave the choice to the caller.
ChineseScript chineseScriptFromStorage(QStringView stored)
{
    return valueIn(kScripts, stored).value_or(ChineseScript::Simplified);
}

std::optional<ItemType> itemTypeFromStorage(QStringView stored)
{
    return valueIn(kItemTypes, stored);
}

std::optional<CardVerdict> cardVerdictFromStorage(QStringView stored)
{
    return valueIn(kVerdicts, stored);
}

std::optional<QuizMode> quizModeFromStorage(QStringView stored)
{
    return valueIn(kQuizModes, stored);
}
