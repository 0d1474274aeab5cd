#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

struct StarParticle
{
    qreal angle = 0;     // radians
    qreal distance = 0;  // how far it flies, logical pixels
    qreal size = 0;      // star size at the start, logical pixels
    QColor colour;
};

// A star of the burst as it is drawn at one moment.
struct PlacedStar
{
    QPointF centre;
    qreal size = 0;
    QColor colour;  // carries the fading alpha
};

// The trophy burst: the trophy's scale and wobble and the eighteen flying
// stars at a given controller value. QML owns the 1.5 s controller and
// writes its linear value into `progress`.
class CelebrationGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(uint seed READ seed WRITE setSeed NOTIFY particlesChanged)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)
    Q_PROPERTY(qreal bleed READ bleed CONSTANT)
    Q_PROPERTY(qreal width READ width CONSTANT)
    Q_PROPERTY(qreal height READ height CONSTANT)
    Q_PROPERTY(qreal scale READ scale NOTIFY progressChanged)
    Q_PROPERTY(qreal rotation READ rotation NOTIFY progressChanged)
    Q_PROPERTY(qreal rotationDegrees READ rotationDegrees NOTIFY progressChanged)
    Q_PROPERTY(int particleCount READ particleCount CONSTANT)
    Q_PROPERTY(QVariantList stars READ starsForQml NOTIFY progressChanged)
    Q_PROPERTY(qreal trophyDiameter READ trophyDiameter CONSTANT)
    Q_PROPERTY(QColor trophyColor READ trophyColor CONSTANT)
    Q_PROPERTY(qreal trophyFontSize READ trophyFontSize CONSTANT)
    Q_PROPERTY(qreal glowRadius READ glowRadius CONSTANT)
    Q_PROPERTY(QString glowPath READ glowPath CONSTANT)
    Q_PROPERTY(QVariantList glowStops READ glowStops CONSTANT)

public:
    static constexpr int kDurationMs = 1500;
    static constexpr int kParticleCount = 18;
    static constexpr qreal kWidth = 280;
    static constexpr qreal kHeight = 220;
    // The glow is a radial gradient with this many stops.
    static constexpr int kGlowStops = 6;

    explicit CelebrationGeometry(QObject *parent = nullptr);

    static QList<QColor> palette();
    static QList<StarParticle> makeParticles(quint32 seed);
    // The trophy's scale for an already eased controller value: up past full
    // size, back below it, then settling at 1.
    static qreal scaleForEased(qreal t);
    static qreal scaleAt(qreal progress);
    static qreal rotationAt(qreal progress);  // radians
    static int starAlpha(qreal progress);
    static QPainterPath starPath(QPointF centre, qreal size);
    // Empty at progress 0: nothing has flown yet.
    static QList<PlacedStar> placeStars(const QList<StarParticle> &particles, qreal progress, QSizeF box);

    uint seed() const { return m_seed; }
    void setSeed(uint seed);
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    int durationMs() const { return kDurationMs; }
    // The farthest stars leave the box while still faintly visible.
    qreal bleed() const { return 80; }
    qreal width() const { return kWidth; }
    qreal height() const { return kHeight; }
    qreal scale() const { return scaleAt(m_progress); }
    qreal rotation() const { return rotationAt(m_progress); }
    qreal rotationDegrees() const;
    int particleCount() const { return kParticleCount; }
    const QList<StarParticle> &particles() const { return m_particles; }
    QVariantList starsForQml() const;
    qreal trophyDiameter() const { return 100; }
    QColor trophyColor() const { return QColor(0xFF, 0xEC, 0xB3); }
    qreal trophyFontSize() const { return 56; }
    qreal glowRadius() const;
    // A disc of the glow's radius in a square of twice that side.
    QString glowPath() const;
    QVariantList glowStops() const;

signals:
    void particlesChanged();
    void progressChanged();

private:
    uint m_seed = 0;
    qreal m_progress = 0;
    QList<StarParticle> m_particles;
};
