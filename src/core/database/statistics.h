#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A pack's figures: word, phrase and sentence counts and the mean dimension
// scores of the studied words (recognition up to 7, the others up to 5).
struct StudyStatistics
{
    Q_GADGET
    QML_VALUE_TYPE(studyStatistics)
    Q_PROPERTY(int total MEMBER total)
    Q_PROPERTY(int studied MEMBER studied)
    Q_PROPERTY(int mastered MEMBER mastered)
    Q_PROPERTY(int favorites MEMBER favorites)
    Q_PROPERTY(int reviewing MEMBER reviewing)
    Q_PROPERTY(int phraseTotal MEMBER phraseTotal)
    Q_PROPERTY(int phraseStudied MEMBER phraseStudied)
    Q_PROPERTY(int sentenceTotal MEMBER sentenceTotal)
    Q_PROPERTY(int sentenceStudied MEMBER sentenceStudied)
    Q_PROPERTY(double recognitionAvg MEMBER recognitionAvg)
    Q_PROPERTY(double listeningAvg MEMBER listeningAvg)
    Q_PROPERTY(double meaningAvg MEMBER meaningAvg)
    Q_PROPERTY(double spellingAvg MEMBER spellingAvg)

public:
    int total = 0;
    int studied = 0;
    int mastered = 0;
    int favorites = 0;
    int reviewing = 0; // status "learning" only
    int phraseTotal = 0;
    int phraseStudied = 0;
    int sentenceTotal = 0;
    int sentenceStudied = 0;
    double recognitionAvg = 0;
    double listeningAvg = 0;
    double meaningAvg = 0;
    double spellingAvg = 0;

    friend bool operator==(const StudyStatistics &, const StudyStatistics &) = default;
};

// Mastered share of one word category (or textbook unit) of a pack.
struct CategoryMastery
{
    QString categoryId;
    double mastery = 0; // 0..1

    friend bool operator==(const CategoryMastery &, const CategoryMastery &) = default;
};

// The last seven days of one pack, for the parent report.
struct WeeklyStats
{
    Q_GADGET
    QML_VALUE_TYPE(weeklyStats)
    Q_PROPERTY(int daysStudied MEMBER daysStudied)
    Q_PROPERTY(int newWordsCount MEMBER newWordsCount)
    Q_PROPERTY(int reviewCount MEMBER reviewCount)
    Q_PROPERTY(double accuracy MEMBER accuracy)
    Q_PROPERTY(QString commonMistakes MEMBER commonMistakes)

public:
    int daysStudied = 0;
    int newWordsCount = 0;
    int reviewCount = 0;
    double accuracy = 100.0;
    QString commonMistakes;

    friend bool operator==(const WeeklyStats &, const WeeklyStats &) = default;
};
