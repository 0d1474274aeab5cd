/*
 * Paints a list of tree parts onto a Qt Quick item. When the geometry signals new parts the item
 * only schedules a repaint, and paint() reads the parts as they are by then.
 */
#include "views/widgets/growth_tree_canvas.h"

#include <QPainter>

GrowthTreeCanvas::GrowthTreeCanvas(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GrowthTreeCanvas::setGeometry(GrowthTreeGeometry *geometry)
{
    if (m_geometry == geometry)
        return;
    // Drops the old geometry's connection, or its later changes would still repaint this item. The
    // QPointer reads as null if that geometry was already destroyed.
    if (m_geometry)
        disconnect(m_geometry, nullptr, this, nullptr);
    m_geometry = geometry;
    if (m_geometry)
        connect(m_geometry, &GrowthTreeGeometry::partsChanged, this, [this] { update(); });
    emit geometryChanged();
    update();
}

void GrowthTreeCanvas::paint(QPainter *painter)
{
    if (m_geometry)
        draw(*painter, m_geometry->parts(), QPointF(m_geometry->bleed(), m_geometry->bleed()));
}

void GrowthTreeCanvas::draw(QPainter &painter, const QList<TreePart> &parts, QPointF offset)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offset);
    for (const TreePart &part : parts) {
        // A part may have both colours; filling first keeps the outline on top.
        if (part.fill.isValid())
            painter.fillPath(part.path, part.fill);
        if (part.stroke.isValid()) {
            const QPen pen(part.stroke, part.strokeWidth, Qt::SolidLine,
                           part.roundCap ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin);
            painter.strokePath(part.path, pen);
        }
    }
    painter.restore();
}
