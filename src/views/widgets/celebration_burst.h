#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One star of the burst as it leaves the trophy.
struct CelebrationStar
{
    Q_GADGET
    QML_VALUE_TYPE(celebrationStar)
    Q_PROPERTY(qreal size MEMBER size)
    Q_PROPERTY(QColor colour MEMBER colour)
    Q_PROPERTY(QPointF flight MEMBER flight)

public:
    qreal angle = 0;     // radians
    qreal distance = 0;  // how far it flies, logical pixels
    qreal size = 0;      // star size at the start, logical pixels
    QColor colour;
    QPointF flight;      // where it ends up, seen from the trophy's centre
};

// The seeded start values of the trophy burst and the trophy's scale curve.
// The motion itself is a set of QML animations.
class CelebrationBurst : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(uint seed READ seed WRITE setSeed NOTIFY starsChanged)
    Q_PROPERTY(QVariantList stars READ starsForQml NOTIFY starsChanged)
    Q_PROPERTY(QEasingCurve trophyScaleEasing READ trophyScaleEasing CONSTANT)

public:
    static constexpr int kStarCount = 18;

    explicit CelebrationBurst(QObject *parent = nullptr);

    static QList<QColor> palette();
    static QList<CelebrationStar> makeStars(quint32 seed);
    // The trophy's scale for an already eased time: up past full size, back
    // below it, then settling at 1.
    static qreal scaleForEased(qreal t);
    // Ease-in-out over the whole run, then the three scale pieces: animating
    // the scale from 0 to 1 with this curve gives the pop and the wobble.
    static QEasingCurve trophyScaleEasing();

    uint seed() const { return m_seed; }
    void setSeed(uint seed);
    const QList<CelebrationStar> &stars() const { return m_stars; }
    QVariantList starsForQml() const;

signals:
    void starsChanged();

private:
    uint m_seed = 0;
    QList<CelebrationStar> m_stars;
};
