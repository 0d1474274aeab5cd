/*
 * Builds the growth tree as a list of coloured paths and animates its growth. The count chooses
 * the stage, and with it which shapes exist, while the eased growth value stretches them and lets
 * some appear. Each setter drops writes that change nothing, and a change that affects the drawing
 * ends in rebuild(), which replaces the part list and emits partsChanged. An outside controller
 * drives the time from 0 to 1 and is told through growthRestarted when to begin again.
 */
#include "views/widgets/growth_tree_geometry.h"

#include <QVariantMap>

#include <algorithm>

namespace {

const QColor kGroundBrown(0x8B, 0x5A, 0x2B);
const QColor kSeed(0xD9, 0x77, 0x06);
const QColor kWood(0x78, 0x35, 0x0F);
const QColor kLightGreen(0x8B, 0xC3, 0x4A);
const QColor kLightGreen400(0x9C, 0xCC, 0x65);
const QColor kLightGreen500(0x8B, 0xC3, 0x4A);
const QColor kLightGreen700(0x68, 0x9F, 0x38);
const QColor kGreen400(0x66, 0xBB, 0x6A);
const QColor kGreen500(0x4C, 0xAF, 0x50);
const QColor kGreen600(0x43, 0xA0, 0x47);
const QColor kGreen700(0x38, 0x8E, 0x3C);
const QColor kFruitRed(0xFF, 0x52, 0x52);
const QColor kFlowerPink(0xFF, 0x40, 0x81);
const QColor kAmber(0xFF, 0xC1, 0x07);

// Leaves the stroke colour invalid, which the painting code reads as no outline; stroked() does
// the same with the fill.
TreePart filled(TreePart::Kind kind, QPainterPath path, const QColor &colour)
{
    TreePart part;
    part.kind = kind;
    part.path = std::move(path);
    part.fill = colour;
    return part;
}

TreePart stroked(TreePart::Kind kind, QPainterPath path, const QColor &colour, qreal width, bool roundCap)
{
    TreePart part;
    part.kind = kind;
    part.path = std::move(path);
    part.stroke = colour;
    part.strokeWidth = width;
    part.roundCap = roundCap;
    return part;
}

QPainterPath line(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QPainterPath oval(QPointF centre, qreal width, qreal height)
{
    QPainterPath path;
    path.addEllipse(centre, width / 2, height / 2);
    return path;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    return oval(centre, 2 * radius, 2 * radius);
}

} // namespace

GrowthTreeGeometry::GrowthTreeGeometry(QObject *parent)
    : QObject(parent)
{
    rebuild();
}

// Each limit belongs to the later stage: 9 is still a seed, 10 is a sprout.
GrowthTreeGeometry::Stage GrowthTreeGeometry::stageFor(int count)
{
    if (count < 10)
        return SeedStage;
    if (count < 50)
        return SproutStage;
    if (count < 100)
        return SaplingStage;
    if (count < 300)
        return TreeStage;
    return FruitingStage;
}

qreal GrowthTreeGeometry::targetFor(int count)
{
    // Counts beyond kFullCount stay at 1, and 70 gives 70 / 350 = 0.2.
    return std::clamp(qreal(count) / kFullCount, 0.0, 1.0);
}

QSizeF GrowthTreeGeometry::canvasSize(qreal screenHeight)
{
    return screenHeight >= 750 ? QSizeF(90, 95) : QSizeF(70, 75);
}

// The order of the appends is the order of painting, so later parts cover earlier ones. The growth
// g is not clamped: the easing may carry it past its target. Seed, sprout and sapling return
// early; the code at the end serves both tree stages.
QList<TreePart> GrowthTreeGeometry::partsFor(int count, qreal g, QSizeF size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal a = w / 2;
    QList<TreePart> parts;

    QPainterPath ground(QPointF(5, h - 5));
    // Two curves between the same end points enclose a flat mound. A quadratic curve passes
    // halfway to its control point, so the top lies at h - 10 in the middle.
    ground.quadTo(QPointF(a, h - 15), QPointF(w - 5, h - 5));
    ground.quadTo(QPointF(a, h), QPointF(5, h - 5));
    parts.append(filled(TreePart::Ground, ground, kGroundBrown));

    const Stage stage = stageFor(count);
    if (stage == SeedStage) {
        parts.append(filled(TreePart::Seed, oval(QPointF(a, h - 12), 8, 14), kSeed));
        // The shoot's tip rises only 4 pixels over the full growth, from h - 18 to h - 22.
        parts.append(stroked(TreePart::Shoot, line(QPointF(a, h - 14), QPointF(a + 2, h - 18 - 4 * g)),
                             kLightGreen, 2, false));
        return parts;
    }

    // The foot of stems and trunks, level with the top of the mound.
    const qreal y0 = h - 10;
    if (stage == SproutStage) {
        // On a canvas 95 high, y0 is 85 and full growth puts the tip at 50. The leaves below hang
        // from this point and move with it.
        const QPointF tip(a + 2, y0 - 35 * g);
        QPainterPath stem(QPointF(a, y0));
        stem.quadTo(QPointF(a - 5, y0 - 25 * g), tip);
        parts.append(stroked(TreePart::Stem, stem, kLightGreen700, 3, true));
        if (g > 0.5) {
            parts.append(filled(TreePart::Leaf, oval(QPointF(a - 4, tip.y() + 4), 4 * g, 8 * g), kLightGreen400));
            parts.append(filled(TreePart::Leaf, oval(QPointF(a + 8, tip.y() + 2), 4 * g, 8 * g), kLightGreen500));
        }
        return parts;
    }

    if (stage == SaplingStage) {
        // Height of the trunk. The branches are placed as fractions of it, so they keep their
        // proportions: at 45 they leave the trunk 27 and 31.5 above its foot.
        const qreal f = 45 * g;
        parts.append(stroked(TreePart::Trunk, line(QPointF(a, y0), QPointF(a, y0 - f)), kWood, 5, true));
        if (g > 0.6) {
            const QPointF leftEnd(a - 12, y0 - 0.9 * f);
            const QPointF rightEnd(a + 12, y0 - f);
            parts.append(stroked(TreePart::Branch, line(QPointF(a, y0 - 0.6 * f), leftEnd), kWood, 3, true));
            parts.append(stroked(TreePart::Branch, line(QPointF(a, y0 - 0.7 * f), rightEnd), kWood, 3, true));
            // Added after the branches so that the leaves cover their ends.
            parts.append(filled(TreePart::Foliage, circle(leftEnd, 6), kGreen400));
            parts.append(filled(TreePart::Foliage, circle(rightEnd, 6), kGreen400));
            parts.append(filled(TreePart::Foliage, circle(QPointF(a, y0 - f), 8), kGreen600));
        }
        return parts;
    }

    const bool fruiting = stage == FruitingStage;
    // Height of the trunk's top on the canvas; the crown, fruit and flowers are placed from it and
    // rise as the trunk grows.
    const qreal o = y0 - 50 * g;
    // Half the trunk's width at the foot, so it tapers from 10 or 8 pixels to 4.
    const qreal k = fruiting ? 5 : 4;
    QPainterPath trunk(QPointF(a - k, y0));
    trunk.lineTo(a - 2, o);
    trunk.lineTo(a + 2, o);
    trunk.lineTo(a + k, y0);
    trunk.closeSubpath();
    parts.append(filled(TreePart::Trunk, trunk, kWood));
    // The crown appears at its full radius; after that growth changes only its height.
    if (g > 0.5) {
        const qreal r = fruiting ? 24 : 18;
        const qreal off = fruiting ? 12 : 8;
        parts.append(filled(TreePart::Foliage, circle(QPointF(a - off, o), r), kGreen600));
        parts.append(filled(TreePart::Foliage, circle(QPointF(a + off, o - 4), r), kGreen500));
        parts.append(filled(TreePart::Foliage, circle(QPointF(a, o - off), r + 2), kGreen700));
        if (fruiting) {
            parts.append(filled(TreePart::Fruit, circle(QPointF(a - 10, o - 2), 4), kFruitRed));
            parts.append(filled(TreePart::Fruit, circle(QPointF(a + 10, o - 8), 4), kFruitRed));
            parts.append(filled(TreePart::Fruit, circle(QPointF(a + 2, o + 4), 4), kFruitRed));
            parts.append(filled(TreePart::Flower, circle(QPointF(a, o - 24), 3), kAmber));
        } else {
            parts.append(filled(TreePart::Flower, circle(QPointF(a - 8, o - 2), 3), kFlowerPink));
            parts.append(filled(TreePart::Flower, circle(QPointF(a + 8, o - 4), 3), kFlowerPink));
        }
    }
    return parts;
}

void GrowthTreeGeometry::setCount(int count)
{
    count = std::max(count, 0);
    // Without m_hasCount a first count of 0 would equal the initial value and be dropped, and
    // growthRestarted would never be sent for it.
    if (m_hasCount && count == m_count)
        return;
    m_hasCount = true;
    m_count = count;
    // Grow from wherever the last growth was headed, not from the frame on screen.
    m_from = m_to;
    // Must follow the line above, which still needs the old target. Going from 35 to 70 grows from
    // 0.1 to 0.2.
    m_to = targetFor(count);
    m_time = 0;
    emit countChanged();
    emit growthChanged();
    rebuild();
    // Sent last, so that a listener starting the controller finds the new target, time 0 and the
    // rebuilt parts in place.
    emit growthRestarted();
}

void GrowthTreeGeometry::setTime(qreal time)
{
    time = std::clamp(time, 0.0, 1.0);
    if (time == m_time)
        return;
    m_time = time;
    // Comes before the rebuild, so parts() still holds the previous frame here; code that draws
    // should wait for partsChanged.
    emit growthChanged();
    rebuild();
}

void GrowthTreeGeometry::setScreenHeight(qreal height)
{
    if (height == m_screenHeight)
        return;
    const QSizeF before = canvasSize(m_screenHeight);
    m_screenHeight = height;
    // Only crossing the limit in canvasSize() matters: 700 to 800 resizes and rebuilds, 800 to 900
    // just stores the height.
    if (canvasSize(height) == before)
        return;
    emit sizeChanged();
    rebuild();
}

qreal GrowthTreeGeometry::growth() const
{
    // The OutBack curve runs past 1 before it settles, so the tree briefly grows beyond m_to, or
    // dips below it when the count fell.
    return m_from + (m_to - m_from) * m_curve.valueForProgress(m_time);
}

void GrowthTreeGeometry::rebuild()
{
    m_parts = partsFor(m_count, growth(), canvasSize(m_screenHeight));
    emit partsChanged();
}
