#include "data/records/study_session.h"

Columns StudySession::toMap() const
{
    // The learner is always "default" and a session always a daily one; phrases
    // and sentences are not counted separately.
    return {
        {QStringLiteral("user_id"), QStringLiteral("default")},
        {QStringLiteral("pack_id"), packId},
        {QStringLiteral("session_type"), QStringLiteral("daily")},
        {QStringLiteral("started_at"), startedAt},
        {QStringLiteral("ended_at"), endedAt},
        {QStringLiteral("duration_seconds"), durationSeconds},
        {QStringLiteral("studied_words_count"), studiedWordsCount},
        {QStringLiteral("studied_phrases_count"), 0},
        {QStringLiteral("studied_sentences_count"), 0},
        {QStringLiteral("correct_count"), correctCount},
        {QStringLiteral("wrong_count"), wrongCount},
    };
}
