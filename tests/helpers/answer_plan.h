#pragma once

// The answers the store child gives, by number, and what each one writes. The
// kill trial uses the same plan to tell what a surviving file must hold.

#include <QString>

namespace AnswerPlan {

enum Kind {
    Know,         // card: review +1, correct +1
    DontKnow,     // card: review +1, wrong +1, "card" mistake +1
    QuizLogWrong, // quiz log: review +1, wrong +1, "spelling" mistake +1
    QuizWrong,    // quiz score only: review +1, wrong +1, "meaning" mistake +1
    Blurry,       // card: review +1
    DayDone,      // a study session, and the star when it is the day's first
    KindCount
};

inline constexpr int kItems = 4;
inline const QString kPack = QStringLiteral("ogden_850");

inline Kind kindOf(int index)
{
    return Kind(index % KindCount);
}

inline QString itemOf(int index)
{
    return QStringLiteral("w%1").arg((index / KindCount) % kItems);
}

} // namespace AnswerPlan
