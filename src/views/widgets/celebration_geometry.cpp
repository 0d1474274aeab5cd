/*
 * Computes each frame of a trophy burst: the trophy's scale and tilt, the flying stars and a soft
 * glow behind it. A seed fixes the particles once, and a progress value from 0 to 1 then decides
 * where they are, so the same seed and progress give the same picture. The setters only store and
 * signal; scale, rotation and stars are worked out when their getters are read. The static
 * functions take all they need as arguments and can be called without an object. The glow depends
 * on constants alone and does not move with progress.
 */
#include "views/widgets/celebration_geometry.h"

#include "views/widgets/growth_tree_geometry.h"

#include <QRandomGenerator>
#include <QVariantMap>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Ease-in-out timing, slow at both ends. Built on the first call and then shared, as the curve is
// read for each frame.
const QEasingCurve &scaleCurve()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        // The spline starts at (0, 0) by itself; the last point must be (1, 1) for the curve to
        // cover the whole of progress.
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}

// Springs past 1 and back before it settles, which is what makes the trophy wobble to both sides
// in rotationAt().
const QEasingCurve &rotationCurve()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::OutElastic);
        c.setAmplitude(1);
        c.setPeriod(0.4);
        return c;
    }();
    return curve;
}

// The glow is the trophy's disc grown by 5 and blurred by 20, i.e. a Gaussian of this sigma.
constexpr qreal kGlowEdge = 55;
// Comes to about 12.05 pixels.
constexpr qreal kGlowSigma = 20 * 0.57735 + 0.5;
constexpr qreal kGlowAlpha = 0.3;

} // namespace

// m_particles is built from m_seed, so m_seed must stay declared before it in the class.
CelebrationGeometry::CelebrationGeometry(QObject *parent)
    : QObject(parent)
    , m_seed(QRandomGenerator::global()->generate())
    , m_particles(makeParticles(m_seed))
{
}

QList<QColor> CelebrationGeometry::palette()
{
    return {QColor(0xFF, 0xC1, 0x07), QColor(0xFF, 0x40, 0x81), QColor(0x18, 0xFF, 0xFF),
            QColor(0xE0, 0x40, 0xFB), QColor(0xB2, 0xFF, 0x59), QColor(0xFF, 0xAB, 0x40)};
}

// Each particle takes four random numbers, in the order angle, distance, size, colour. Changing
// that order or adding a draw changes the burst that a given seed produces. Distances run from 60
// to 170 and sizes from 8 to 22.
QList<StarParticle> CelebrationGeometry::makeParticles(quint32 seed)
{
    QRandomGenerator random(seed);
    const QList<QColor> colours = palette();
    QList<StarParticle> particles;
    particles.reserve(kParticleCount);
    for (int i = 0; i < kParticleCount; ++i) {
        StarParticle p;
        p.angle = random.generateDouble() * 2 * M_PI;
        p.distance = random.generateDouble() * 110 + 60;
        p.size = random.generateDouble() * 14 + 8;
        // The draw is below 1, so 0.5 of six colours picks index 3; the min keeps the index in the
        // list even if the product rounds up.
        const auto pick = std::min(qsizetype(random.generateDouble() * colours.size()), colours.size() - 1);
        p.colour = colours.at(pick);
        particles.append(p);
    }
    return particles;
}

// The pieces meet at 1.2 for t = 0.4 and at 0.9 for t = 0.7, so the scale never jumps. Halfway
// down, t = 0.55 gives 1.2 - 0.3 * 0.5 = 1.05. Nothing is clamped here; scaleAt() does that before
// easing.
qreal CelebrationGeometry::scaleForEased(qreal t)
{
    // Three straight pieces weighted 40 : 30 : 30.
    if (t <= 0.4)
        return 1.2 * (t / 0.4);
    if (t <= 0.7)
        return 1.2 + (0.9 - 1.2) * ((t - 0.4) / 0.3);
    return 0.9 + (1.0 - 0.9) * ((t - 0.7) / 0.3);
}

qreal CelebrationGeometry::scaleAt(qreal progress)
{
    return scaleForEased(scaleCurve().valueForProgress(std::clamp(progress, 0.0, 1.0)));
}

qreal CelebrationGeometry::rotationAt(qreal progress)
{
    // Starts tilted at -0.2 radians, about -11.5 degrees, and ends upright when the curve reaches
    // 1. Curve values above 1 tilt it the other way.
    return -0.2 + 0.2 * rotationCurve().valueForProgress(std::clamp(progress, 0.0, 1.0));
}

int CelebrationGeometry::starAlpha(qreal progress)
{
    // The fraction is cut off: progress 0.5 gives 127, and the alpha reaches 0 slightly before
    // progress reaches 1.
    return int(std::clamp((1 - progress) * 255, 0.0, 255.0));
}

// Ten corners, 36 degrees apart, alternate between the outer radius and 40% of it. The size is the
// outer diameter, so 20 gives radii of 10 and 4. Starting at -90 degrees points the first tip up,
// since y grows downwards.
QPainterPath CelebrationGeometry::starPath(QPointF centre, qreal size)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = (i % 2 == 0) ? size / 2 : 0.4 * size / 2;
        const qreal angle = i * M_PI / 5 - M_PI / 2;
        const QPointF vertex = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (i == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
    return path;
}

// Stars fly in straight lines from the middle of the box and shrink to 60% of their size. With a
// 280 by 220 box, a star of size 20 at angle 0 and distance 100 is at (190, 110) with size 16 when
// p is 0.5.
QList<PlacedStar> CelebrationGeometry::placeStars(const QList<StarParticle> &particles, qreal p, QSizeF box)
{
    QList<PlacedStar> stars;
    if (p == 0)
        return stars;
    const int alpha = starAlpha(p);
    stars.reserve(particles.size());
    for (const StarParticle &particle : particles) {
        PlacedStar star;
        star.centre = QPointF(std::cos(particle.angle) * particle.distance * p + box.width() / 2,
                              std::sin(particle.angle) * particle.distance * p + box.height() / 2);
        star.size = particle.size * (1 - 0.4 * p);
        star.colour = particle.colour;
        star.colour.setAlpha(alpha);
        stars.append(star);
    }
    return stars;
}

void CelebrationGeometry::setSeed(uint seed)
{
    if (seed == m_seed)
        return;
    m_seed = seed;
    m_particles = makeParticles(seed);
    emit particlesChanged();
    // The stars property is notified by progressChanged, so without this signal QML would keep
    // drawing the old particles.
    emit progressChanged();
}

void CelebrationGeometry::setProgress(qreal progress)
{
    // Clamped before the comparison, so repeated writes beyond the end emit nothing.
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

qreal CelebrationGeometry::rotationDegrees() const
{
    return qRadiansToDegrees(rotation());
}

QVariantList CelebrationGeometry::starsForQml() const
{
    // Always one entry per particle, so the drawing keeps its items between frames.
    const QList<PlacedStar> stars = placeStars(m_particles, m_progress, QSizeF(kWidth, kHeight));
    QVariantList list;
    list.reserve(kParticleCount);
    for (int i = 0; i < kParticleCount; ++i) {
        // At progress 0 placeStars() returns nothing, and every entry takes the hidden form below.
        if (i < stars.size()) {
            const PlacedStar &star = stars.at(i);
            list.append(QVariantMap{{QStringLiteral("path"), svgPathData(starPath(star.centre, star.size))},
                                    {QStringLiteral("color"), star.colour},
                                    {QStringLiteral("visible"), star.colour.alpha() > 0}});
        } else {
            list.append(QVariantMap{{QStringLiteral("path"), QString()},
                                    {QStringLiteral("color"), QColor(Qt::transparent)},
                                    {QStringLiteral("visible"), false}});
        }
    }
    return list;
}

qreal CelebrationGeometry::glowRadius() const
{
    // Three sigmas out the blur has all but vanished: 55 + 3 * 12.05 is about 91.1.
    return kGlowEdge + 3 * kGlowSigma;
}

QString CelebrationGeometry::glowPath() const
{
    const qreal radius = glowRadius();
    QPainterPath disc;
    disc.addEllipse(QPointF(radius, radius), radius, radius);
    return svgPathData(disc);
}

QVariantList CelebrationGeometry::glowStops() const
{
    // Sampled where the blurred edge changes most; the disc itself hides the middle.
    const qreal radius = glowRadius();
    // Must hold kGlowStops distances in rising order, from the centre to the rim, because they
    // become gradient positions from 0 to 1.
    const qreal distances[kGlowStops] = {0, kGlowEdge - kGlowSigma, kGlowEdge, kGlowEdge + kGlowSigma,
                                         kGlowEdge + 2 * kGlowSigma, radius};
    QVariantList stops;
    for (qreal d : distances) {
        // The share of a blurred straight edge left at distance d: nearly 1 at the centre and
        // exactly 0.5 at kGlowEdge, where the alpha is therefore 0.15.
        const qreal coverage = 0.5 * std::erfc((d - kGlowEdge) / (kGlowSigma * M_SQRT2));
        QColor colour(0xFF, 0xC1, 0x07);
        // The last stop is forced to 0, as the small remainder there would show as a faint rim.
        colour.setAlphaF(float(d >= radius ? 0.0 : kGlowAlpha * coverage));
        stops.append(QVariantMap{{QStringLiteral("position"), d / radius}, {QStringLiteral("color"), colour}});
    }
    return stops;
}
