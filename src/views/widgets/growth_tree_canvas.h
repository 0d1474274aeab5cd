#pragma once

#include "views/widgets/growth_tree_geometry.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Paints the growth tree's parts with an antialiasing painter: smooth edges on
// every renderer without a multisampled layer, and one item instead of a Shape
// per part. The geometry is drawn `bleed` pixels in from the item's corner.
class GrowthTreeCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GrowthTreeGeometry *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)

public:
    explicit GrowthTreeCanvas(QQuickItem *parent = nullptr);

    GrowthTreeGeometry *geometry() const { return m_geometry; }
    void setGeometry(GrowthTreeGeometry *geometry);

    void paint(QPainter *painter) override;
    // What paint() draws, for a caller without a scene (tests, a printed report).
    static void draw(QPainter &painter, const QList<TreePart> &parts, QPointF offset);

signals:
    void geometryChanged();

private:
    QPointer<GrowthTreeGeometry> m_geometry;
};
