import QtQuick
import QtTest
import Lumora

TestCase {
    id: testCase

    name: "GrowthWidgets"
    when: windowShown
    width: 440
    height: 820

    Component {
        id: treeComponent

        GrowthTreeWidget {}
    }

    Component {
        id: celebrationComponent

        CelebrationWidget {}
    }

    Component {
        id: burstComponent

        CelebrationBurst {}
    }

    function test_treeGrowsToEachNewCount() {
        const tree = createTemporaryObject(treeComponent, testCase, { masteredCount: 320 })
        // A window taller than 750 gets the large tree.
        compare(tree.implicitWidth, 90)
        compare(tree.implicitHeight, 95)
        verify(tree.growing)
        tryCompare(tree, "growing", false, 5000)
        compare(tree.stage, GrowthTreeGeometry.FruitingStage)
        fuzzyCompare(tree.growth, 320 / 350, 1e-9)

        tree.masteredCount = 40
        verify(tree.growing)
        compare(tree.stage, GrowthTreeGeometry.SproutStage)
        // The new growth starts from the old target and shrinks to the new one.
        fuzzyCompare(tree.growth, 320 / 350, 1e-9)
        tryCompare(tree, "growing", false, 5000)
        fuzzyCompare(tree.growth, 40 / 350, 1e-9)
    }

    function test_celebrationPlaysOnceToItsLastFrame() {
        const celebration = createTemporaryObject(celebrationComponent, testCase, { seed: 42 })
        compare(celebration.implicitWidth, 280)
        compare(celebration.implicitHeight, 220)
        compare(celebration.starCount, 18)
        verify(celebration.playing)
        tryCompare(celebration, "playing", false, 5000)
        compare(celebration.trophyScale, 1)
        compare(celebration.trophyRotation, 0)

        // Every star has flown its seeded way from the centre, shrunk and faded out.
        const burst = createTemporaryObject(burstComponent, testCase, { seed: 42 })
        const centre = Qt.point(celebration.width / 2, celebration.height / 2)
        for (let i = 0; i < celebration.starCount; ++i) {
            const star = celebration.star(i)
            const expected = burst.stars[i]
            compare(star.status, Image.Ready, "star " + i)
            compare(star.opacity, 0)
            compare(star.scale, 0.6)
            const middle = star.mapToItem(celebration, star.width / 2, star.height / 2)
            fuzzyCompare(middle.x, centre.x + expected.flight.x, 1e-3)
            fuzzyCompare(middle.y, centre.y + expected.flight.y, 1e-3)
        }
    }
}
