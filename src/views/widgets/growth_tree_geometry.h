#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// One filled or stroked piece of the growth tree, in canvas coordinates.
struct TreePart
{
    enum Kind { Ground, Seed, Shoot, Stem, Leaf, Trunk, Branch, Foliage, Fruit, Flower };

    Kind kind = Ground;
    QPainterPath path;
    QColor fill;    // invalid: not filled
    QColor stroke;  // invalid: not stroked
    qreal strokeWidth = 0;
    bool roundCap = false;

    bool operator==(const TreePart &) const = default;
};

// The growth tree's drawing and its growth animation. QML owns the 1.2 s
// controller and writes its linear value into `time`; everything drawn is
// derived here from the count, the eased growth and the canvas size.
class GrowthTreeGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(qreal time READ time WRITE setTime NOTIFY growthChanged)
    Q_PROPERTY(qreal screenHeight READ screenHeight WRITE setScreenHeight NOTIFY sizeChanged)
    Q_PROPERTY(qreal width READ width NOTIFY sizeChanged)
    Q_PROPERTY(qreal height READ height NOTIFY sizeChanged)
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)
    Q_PROPERTY(qreal bleed READ bleed CONSTANT)
    Q_PROPERTY(qreal growth READ growth NOTIFY growthChanged)
    Q_PROPERTY(qreal target READ target NOTIFY countChanged)
    Q_PROPERTY(Stage stage READ stage NOTIFY countChanged)

public:
    enum Stage { SeedStage, SproutStage, SaplingStage, TreeStage, FruitingStage };
    Q_ENUM(Stage)

    static constexpr int kDurationMs = 1200;
    // The count at which the tree is fully grown.
    static constexpr int kFullCount = 350;

    explicit GrowthTreeGeometry(QObject *parent = nullptr);

    static Stage stageFor(int count);
    static qreal targetFor(int count);
    static QSizeF canvasSize(qreal screenHeight);
    // Everything drawn, back to front.
    static QList<TreePart> partsFor(int count, qreal growth, QSizeF size);

    int count() const { return m_count; }
    // A new count restarts the growth from the last target towards the new one.
    void setCount(int count);
    qreal time() const { return m_time; }
    void setTime(qreal time);
    qreal screenHeight() const { return m_screenHeight; }
    void setScreenHeight(qreal height);

    qreal width() const { return canvasSize(m_screenHeight).width(); }
    qreal height() const { return canvasSize(m_screenHeight).height(); }
    int durationMs() const { return kDurationMs; }
    // How far the full crown, overshooting, may reach beyond the canvas.
    qreal bleed() const { return 20; }
    qreal growth() const;
    qreal target() const { return m_to; }
    Stage stage() const { return stageFor(m_count); }
    const QList<TreePart> &parts() const { return m_parts; }

signals:
    void countChanged();
    void growthChanged();
    void sizeChanged();
    void partsChanged();
    // The controller is to run again from its beginning.
    void growthRestarted();

private:
    void rebuild();

    bool m_hasCount = false;
    int m_count = 0;
    qreal m_from = 0;
    qreal m_to = 0;
    qreal m_time = 0;
    qreal m_screenHeight = 0;
    QEasingCurve m_curve{QEasingCurve::OutBack};
    QList<TreePart> m_parts;
};
