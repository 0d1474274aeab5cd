#pragma once

#include "data/records/columns.h"

#include <QString>

// One completed day of study (table `study_sessions`); written, never read back
// as a record.
struct StudySession
{
    QString packId;
    QString startedAt;
    QString endedAt;
    int durationSeconds = 0;
    int studiedWordsCount = 0;
    int correctCount = 0;
    int wrongCount = 0;

    Columns toMap() const;
};
