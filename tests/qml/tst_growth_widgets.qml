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
        const celebration = createTemporaryObject(celebrationComponent, testCase)
        compare(celebration.implicitWidth, 280)
        compare(celebration.implicitHeight, 220)
        verify(celebration.playing)
        tryCompare(celebration, "playing", false, 5000)
        compare(celebration.progress, 1)
        compare(celebration.trophyScale, 1)
        compare(celebration.trophyRotation, 0)
    }
}
