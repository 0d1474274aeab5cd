/*
 * Drives the growth tree's geometry and painting and the celebration burst's star and scale maths
 * as plain values, without a window. The geometry turns a count and a growth value into a list of
 * coloured paths; tests read that list directly or draw it into an image and sample pixels. Where
 * animation state matters, a test calls setCount first and then setTime, because a changed count
 * restarts the run. Expected coordinates are worked out by hand for one fixed canvas size, so a
 * change to the proportions must be matched here.
 */
#include "views/widgets/celebration_burst.h"
#include "views/widgets/growth_tree_canvas.h"
#include "views/widgets/growth_tree_geometry.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <set>

namespace {

// Joins the part names in list order, so one string comparison checks which parts exist, how many
// there are and their sequence.
QString kinds(const QList<TreePart> &parts)
{
    // Indexed directly by TreePart::Kind, so the names must keep the enum's order, and a new kind
    // needs an entry here or the lookup runs past the end.
    static const char *names[] = {"ground", "seed",   "shoot",   "stem",  "leaf",
                                  "trunk",  "branch", "foliage", "fruit", "flower"};
    QStringList list;
    for (const TreePart &part : parts)
        list << QString::fromLatin1(names[part.kind]);
    return list.join(u' ');
}

// Keeps the original order, so at(2) on the result is the third part of that kind. The list is
// empty when none match, hence the need for the part to exist before indexing.
QList<TreePart> partsOfKind(const QList<TreePart> &parts, TreePart::Kind kind)
{
    QList<TreePart> found;
    for (const TreePart &part : parts)
        if (part.kind == kind)
            found << part;
    return found;
}

// The larger of the two canvas sizes, the one canvasSize gives from a screen height of 750.
const QSizeF kTall(90, 95);

} // namespace

class TestGrowthWidgets : public QObject
{
    Q_OBJECT

private slots:
    void stageFollowsCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<GrowthTreeGeometry::Stage>("stage");
        // After the zero row, the counts come in pairs on either side of a threshold: 10, 50, 100
        // and 300 each belong to the later stage.
        QTest::newRow("0") << 0 << GrowthTreeGeometry::SeedStage;
        QTest::newRow("9") << 9 << GrowthTreeGeometry::SeedStage;
        QTest::newRow("10") << 10 << GrowthTreeGeometry::SproutStage;
        QTest::newRow("49") << 49 << GrowthTreeGeometry::SproutStage;
        QTest::newRow("50") << 50 << GrowthTreeGeometry::SaplingStage;
        QTest::newRow("99") << 99 << GrowthTreeGeometry::SaplingStage;
        QTest::newRow("100") << 100 << GrowthTreeGeometry::TreeStage;
        QTest::newRow("299") << 299 << GrowthTreeGeometry::TreeStage;
        QTest::newRow("300") << 300 << GrowthTreeGeometry::FruitingStage;
        QTest::newRow("9999") << 9999 << GrowthTreeGeometry::FruitingStage;
    }
    void stageFollowsCount()
    {
        QFETCH(int, count);
        QTEST(GrowthTreeGeometry::stageFor(count), "stage");
    }

    // g < 0 stands for the tree at rest, g = count / 350 capped at 1.
    void partsPerStage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("g");
        QTest::addColumn<QString>("parts");
        QTest::newRow("seed") << 3 << -1.0 << "ground seed shoot";
        QTest::newRow("sprout at rest") << 49 << -1.0 << "ground stem";
        // Leaves depend on the growth value as well as the stage: 30 rests at 30 / 350, about
        // 0.09, so 0.51 is a value met only while the tree is moving.
        QTest::newRow("sprout mid-growth") << 30 << 0.51 << "ground stem leaf leaf";
        QTest::newRow("sapling at rest") << 99 << -1.0 << "ground trunk";
        QTest::newRow("sapling overgrown") << 60 << 0.61
                                           << "ground trunk branch branch foliage foliage foliage";
        // 175 / 350 is exactly 0.5 and still shows a bare trunk, while 176 / 350 is about 0.503
        // and brings the crown, so the limit itself is excluded.
        QTest::newRow("tree 175 at rest") << 175 << -1.0 << "ground trunk";
        QTest::newRow("tree 176 at rest") << 176 << -1.0 << "ground trunk foliage foliage foliage flower flower";
        QTest::newRow("fruiting at rest")
            << 320 << -1.0 << "ground trunk foliage foliage foliage fruit fruit fruit flower";
        QTest::newRow("fruiting young") << 320 << 0.5 << "ground trunk";
    }
    void partsPerStage()
    {
        QFETCH(int, count);
        QFETCH(qreal, g);
        // Replaces the marker with the resting growth, for example 49 / 350 = 0.14 for a count of
        // 49.
        if (g < 0)
            g = GrowthTreeGeometry::targetFor(count);
        QTEST(kinds(GrowthTreeGeometry::partsFor(count, g, kTall)), "parts");
    }

    // Both counts are in the last stage and reach the growth cap, so the finished trees must match
    // part for part.
    void fullTreeIsTheSameForLargerCounts()
    {
        GrowthTreeGeometry at350;
        at350.setCount(350);
        at350.setTime(1);
        GrowthTreeGeometry at900;
        at900.setCount(900);
        at900.setTime(1);
        QCOMPARE(at900.growth(), 1.0);
        QVERIFY(at900.parts() == at350.parts());
    }

    // Fills and strokes land where the geometry puts them, shifted by the
    // bleed, with smoothed edges on any renderer.
    void canvasPaintsThePartsAntialiased()
    {
        const QList<TreePart> seed = GrowthTreeGeometry::partsFor(0, 1, kTall);
        // A margin of 20 on every side turns the 90 × 95 canvas into the 130 × 135 image below.
        const QPointF offset(20, 20);
        QImage image(130, 135, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents; without this fill the alpha checks would read
        // leftover memory.
        image.fill(Qt::transparent);
        {
            // The inner scope destroys the painter, which finishes drawing before the pixels are
            // read.
            QPainter painter(&image);
            GrowthTreeCanvas::draw(painter, seed, offset);
        }
        // The seed oval is centred on (45, 83) of the canvas; the ground runs below it.
        QCOMPARE(image.pixelColor((QPointF(45, 83) + offset).toPoint()), QColor("#D97706"));
        QCOMPARE(image.pixelColor((QPointF(20, 89) + offset).toPoint()), QColor("#8B5A2B"));
        QCOMPARE(image.pixelColor(2, 2).alpha(), 0);
        // A smoothed outline has partly covered pixels along the oval's edge.
        int partial = 0;
        // Scans image row 103 (83 + 20), across the middle of the oval. Two partly covered pixels
        // are enough, one for each side.
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = image.pixelColor(x, int(83 + offset.y())).alpha();
            partial += alpha > 0 && alpha < 255;
        }
        QVERIFY2(partial >= 2, "no antialiased edge pixels");
    }

    void partsSitWhereDrawn()
    {
        // 90 × 95 canvas: centre line a = 45, base y0 = 85.
        const QList<TreePart> seed = GrowthTreeGeometry::partsFor(0, 1, kTall);
        QCOMPARE(QPointF(seed.at(0).path.elementAt(0)), QPointF(5, 90));
        QCOMPARE(seed.at(0).fill, QColor("#8B5A2B"));
        // This box is centred on (45, 83), the point sampled in the painting test.
        QCOMPARE(seed.at(1).path.boundingRect(), QRectF(41, 76, 8, 14));
        QCOMPARE(seed.at(1).fill, QColor("#D97706"));
        const TreePart shoot = seed.at(2);
        QCOMPARE(QPointF(shoot.path.elementAt(1)), QPointF(47, 95 - 18 - 4));
        QCOMPARE(shoot.stroke, QColor("#8BC34A"));
        QCOMPARE(shoot.strokeWidth, 2.0);
        // A part that is only stroked carries an invalid fill colour.
        QVERIFY(!shoot.fill.isValid());

        const QList<TreePart> sapling = GrowthTreeGeometry::partsFor(80, 1, kTall);
        QCOMPARE(QPointF(sapling.at(1).path.elementAt(1)), QPointF(45, 40));
        QVERIFY(sapling.at(1).roundCap);
        QCOMPARE(sapling.at(1).strokeWidth, 5.0);
        // Centred on the trunk's tip at (45, 40) with a radius of 8.
        QCOMPARE(sapling.last().path.boundingRect(), QRectF(37, 32, 16, 16));
        QCOMPARE(sapling.last().fill, QColor("#43A047"));

        // Fruiting tree at full size: trunk top o = 35, crown radius 24 and offset 12.
        const QList<TreePart> fruiting = GrowthTreeGeometry::partsFor(350, 1, kTall);
        const QList<TreePart> crown = partsOfKind(fruiting, TreePart::Foliage);
        QCOMPARE(crown.size(), 3);
        // The first crown circle sits at x = 45 - 12 = 33, level with the trunk top. The third is
        // raised by the same 12 to y = 23 and has a radius larger by 2.
        QCOMPARE(crown.at(0).path.boundingRect(), QRectF(33 - 24, 35 - 24, 48, 48));
        QCOMPARE(crown.at(2).path.boundingRect(), QRectF(45 - 26, 23 - 26, 52, 52));
        QCOMPARE(crown.at(2).fill, QColor("#388E3C"));
        const QList<TreePart> fruit = partsOfKind(fruiting, TreePart::Fruit);
        QCOMPARE(fruit.at(2).path.boundingRect(), QRectF(47 - 4, 39 - 4, 8, 8));
        QCOMPARE(fruit.at(0).fill, QColor("#FF5252"));
        QCOMPARE(partsOfKind(fruiting, TreePart::Flower).at(0).fill, QColor("#FFC107"));

        const QList<TreePart> tree = GrowthTreeGeometry::partsFor(200, 1, kTall);
        // A count of 200 gives a smaller crown than the fruiting tree: offset 8 (45 - 8 = 37) and
        // radius 18.
        QCOMPARE(partsOfKind(tree, TreePart::Foliage).at(0).path.boundingRect(), QRectF(37 - 18, 35 - 18, 36, 36));
        QCOMPARE(partsOfKind(tree, TreePart::Flower).at(1).fill, QColor("#FF4081"));
        // The trunk narrows from a half base of 4 to 2.
        QCOMPARE(partsOfKind(tree, TreePart::Trunk).at(0).path.boundingRect(), QRectF(41, 35, 8, 50));
    }

    void canvasFollowsScreenHeight_data()
    {
        QTest::addColumn<qreal>("screenHeight");
        QTest::addColumn<QSizeF>("size");
        // A height of 0 falls back to the small canvas.
        QTest::newRow("unknown") << 0.0 << QSizeF(70, 75);
        QTest::newRow("749") << 749.0 << QSizeF(70, 75);
        QTest::newRow("750") << 750.0 << QSizeF(90, 95);
    }
    void canvasFollowsScreenHeight()
    {
        QFETCH(qreal, screenHeight);
        QTEST(GrowthTreeGeometry::canvasSize(screenHeight), "size");
    }

    void growthRunsFromTheLastTarget()
    {
        GrowthTreeGeometry tree;
        QSignalSpy restarts(&tree, &GrowthTreeGeometry::growthRestarted);

        // The target becomes 70 / 350 = 0.2, but growth still reads 0 because time starts at 0.
        tree.setCount(70);
        QCOMPARE(restarts.count(), 1);
        QCOMPARE(tree.growth(), 0.0);
        tree.setTime(1);
        QCOMPARE(tree.growth(), 0.2);

        // Setting the same count again must neither emit the signal nor rewind the time.
        tree.setCount(70);
        QCOMPARE(restarts.count(), 1);
        QCOMPARE(tree.time(), 1.0);

        tree.setCount(350);
        QCOMPARE(restarts.count(), 2);
        QCOMPARE(tree.time(), 0.0);
        QCOMPARE(tree.growth(), 0.2);
        tree.setTime(0.6);
        QVERIFY2(tree.growth() > 1.0, "the growth overshoots before settling");
        QCOMPARE(kinds(tree.parts()), "ground trunk foliage foliage foliage fruit fruit fruit flower");

        // Dropping mid-growth starts from the old target, not from the frame on screen.
        tree.setCount(20);
        QCOMPARE(tree.growth(), 1.0);
        QCOMPARE(kinds(tree.parts()), "ground stem leaf leaf");
        tree.setTime(1);
        QCOMPARE(tree.growth(), 20.0 / 350);
        QCOMPARE(kinds(tree.parts()), "ground stem");
    }

    void scaleSequence_data()
    {
        QTest::addColumn<qreal>("eased");
        QTest::addColumn<qreal>("scale");
        // The scale is linear in three pieces: 0 to 1.2 until 0.4, down to 0.9 at 0.7, then up to
        // 1. At 0.55, midway down, that gives 1.05.
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("half way up") << 0.2 << 0.6;
        QTest::newRow("peak") << 0.4 << 1.2;
        QTest::newRow("falling") << 0.55 << 1.05;
        QTest::newRow("dip") << 0.7 << 0.9;
        QTest::newRow("settling") << 0.85 << 0.95;
        QTest::newRow("end") << 1.0 << 1.0;
    }
    void scaleSequence()
    {
        QFETCH(qreal, eased);
        QFETCH(qreal, scale);
        // An absolute tolerance is used because a relative comparison is of little use around the
        // expected 0.
        QVERIFY(qAbs(CelebrationBurst::scaleForEased(eased) - scale) < 1e-9);
    }

    void trophyScaleCurve()
    {
        // QML reads the curve through the property, so check the copy it gets.
        CelebrationBurst burst;
        const QEasingCurve curve = burst.property("trophyScaleEasing").value<QEasingCurve>();
        QCOMPARE(curve.type(), QEasingCurve::Custom);
        QCOMPARE(curve.valueForProgress(0), 0.0);
        // The ease-in-out is symmetric: half the time is half the eased value.
        QVERIFY(qAbs(curve.valueForProgress(0.5) - 1.1) < 1e-3);
        QCOMPARE(curve.valueForProgress(1), 1.0);
        // Eased, the trophy starts slower than a straight ramp (0.3 at a tenth).
        QVERIFY(curve.valueForProgress(0.1) < 0.15);

        qreal peak = 0, peakAt = 0;
        for (int i = 0; i <= 1000; ++i) {
            const qreal value = curve.valueForProgress(i / 1000.0);
            if (value > peak) {
                peak = value;
                peakAt = i / 1000.0;
            }
        }
        QVERIFY(qAbs(peak - 1.2) < 1e-3);
        // The peak comes when the eased value reaches 0.4. Easing lags behind time in the first
        // half, so that happens after 0.4 but before the midpoint.
        QVERIFY(peakAt > 0.4 && peakAt < 0.5);
        qreal dip = peak;
        // The search begins at the peak; from the start of the curve, the initial 0 would be taken
        // as the dip.
        for (int i = int(peakAt * 1000); i <= 1000; ++i)
            dip = std::min(dip, curve.valueForProgress(i / 1000.0));
        QVERIFY(qAbs(dip - 0.9) < 1e-3);
    }

    void starsStayInTheirRanges()
    {
        const QList<QColor> palette = CelebrationBurst::palette();
        std::set<QRgb> coloursSeen;
        // The starting extremes lie outside the allowed ranges, so the first star replaces them.
        qreal nearest = 1000, farthest = 0, smallest = 1000, largest = 0;
        for (quint32 seed = 1; seed <= 30; ++seed) {
            const QList<CelebrationStar> stars = CelebrationBurst::makeStars(seed);
            QCOMPARE(stars.size(), 18);
            for (const CelebrationStar &s : stars) {
                QVERIFY(s.angle >= 0 && s.angle < 2 * M_PI);
                QVERIFY(s.distance >= 60 && s.distance < 170);
                QVERIFY(s.size >= 8 && s.size < 22);
                QVERIFY(palette.contains(s.colour));
                QVERIFY(qAbs(std::hypot(s.flight.x(), s.flight.y()) - s.distance) < 1e-9);
                // atan2 answers between -π and π while the angle runs from 0 to 2π, so remainder
                // folds it first: 3π/2 becomes -π/2.
                QVERIFY(qAbs(std::atan2(s.flight.y(), s.flight.x()) - std::remainder(s.angle, 2 * M_PI)) < 1e-9);
                coloursSeen.insert(s.colour.rgb());
                nearest = std::min(nearest, s.distance);
                farthest = std::max(farthest, s.distance);
                smallest = std::min(smallest, s.size);
                largest = std::max(largest, s.size);
            }
        }
        QCOMPARE(coloursSeen.size(), size_t(6));
        // Staying in range is not enough; over 30 × 18 = 540 stars the values must also come close
        // to both ends.
        QVERIFY(nearest < 70 && farthest > 160);
        QVERIFY(smallest < 10 && largest > 20);
    }

    void seedFixesTheStars()
    {
        QCOMPARE(CelebrationBurst::makeStars(7).at(5).flight, CelebrationBurst::makeStars(7).at(5).flight);
        QVERIFY(CelebrationBurst::makeStars(7).at(0).angle != CelebrationBurst::makeStars(8).at(0).angle);

        CelebrationBurst burst;
        QSignalSpy changed(&burst, &CelebrationBurst::starsChanged);
        burst.setSeed(7);
        QCOMPARE(changed.count(), 1);
        // Repeating the current seed must not announce a change.
        burst.setSeed(7);
        QCOMPARE(changed.count(), 1);

        const QList<CelebrationStar> expected = CelebrationBurst::makeStars(7);
        const QVariantList forQml = burst.property("stars").toList();
        QCOMPARE(forQml.size(), 18);
        for (int i = 0; i < 18; ++i) {
            // Each star has to survive the trip through QVariant; a failed conversion would yield
            // a default star and not match.
            const auto star = forQml.at(i).value<CelebrationStar>();
            QCOMPARE(star.flight, expected.at(i).flight);
            QCOMPARE(star.size, expected.at(i).size);
            QCOMPARE(star.colour, expected.at(i).colour);
        }
    }
};

// QImage painting of plain paths works without a GUI application, so the test needs no display.
// The moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestGrowthWidgets)

#include "tst_growth_widgets.moc"
