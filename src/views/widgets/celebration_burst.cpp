/*
 * Turns a seed into the start values of a star burst and supplies the scale curve for the trophy.
 * The constructor draws a random seed; setSeed swaps it and rebuilds the stars, which starsForQml
 * wraps as variants. The curve eases time first, then maps it through scaleForEased.
 */
#include "views/widgets/celebration_burst.h"

#include <QRandomGenerator>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

qreal easedTrophyScale(qreal progress)
{
    static const QEasingCurve inOut = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return CelebrationBurst::scaleForEased(inOut.valueForProgress(progress));
}

} // namespace

// m_seed must stay declared before m_stars, because the stars are built from it during
// initialisation.
CelebrationBurst::CelebrationBurst(QObject *parent)
    : QObject(parent)
    , m_seed(QRandomGenerator::global()->generate())
    , m_stars(makeStars(m_seed))
{
}

QList<QColor> CelebrationBurst::palette()
{
    return {QColor(0xFF, 0xC1, 0x07), QColor(0xFF, 0x40, 0x81), QColor(0x18, 0xFF, 0xFF),
            QColor(0xE0, 0x40, 0xFB), QColor(0xB2, 0xFF, 0x59), QColor(0xFF, 0xAB, 0x40)};
}

QList<CelebrationStar> CelebrationBurst::makeStars(quint32 seed)
{
    QRandomGenerator random(seed);
    const QList<QColor> colours = palette();
    QList<CelebrationStar> stars;
    stars.reserve(kStarCount);
    for (int i = 0; i < kStarCount; ++i) {
        CelebrationStar s;
        // The draws run in a fixed order, so a seed repeats its stars; reordering them changes the
        // burst for a given seed.
        s.angle = random.generateDouble() * 2 * M_PI;
        s.distance = random.generateDouble() * 110 + 60;
        s.size = random.generateDouble() * 14 + 8;
        // With six colours a draw of 0.5 picks index 3; the cap keeps the index inside the list.
        const auto pick = std::min(qsizetype(random.generateDouble() * colours.size()), colours.size() - 1);
        s.colour = colours.at(pick);
        s.flight = QPointF(std::cos(s.angle) * s.distance, std::sin(s.angle) * s.distance);
        stars.append(s);
    }
    return stars;
}

qreal CelebrationBurst::scaleForEased(qreal t)
{
    // Three straight pieces weighted 40 : 30 : 30.
    if (t <= 0.4)
        return 1.2 * (t / 0.4);
    // Falls from 1.2 to 0.9: t = 0.55 is halfway and gives 1.05.
    if (t <= 0.7)
        return 1.2 + (0.9 - 1.2) * ((t - 0.4) / 0.3);
    return 0.9 + (1.0 - 0.9) * ((t - 0.7) / 0.3);
}

QEasingCurve CelebrationBurst::trophyScaleEasing()
{
    QEasingCurve curve;
    // Takes a plain function pointer, so the easing function cannot capture state.
    curve.setCustomType(easedTrophyScale);
    return curve;
}

void CelebrationBurst::setSeed(uint seed)
{
    if (seed == m_seed)
        return;
    m_seed = seed;
    m_stars = makeStars(seed);
    emit starsChanged();
}

QVariantList CelebrationBurst::starsForQml() const
{
    QVariantList list;
    list.reserve(m_stars.size());
    for (const CelebrationStar &star : m_stars)
        list.append(QVariant::fromValue(star));
    return list;
}
