import QtQuick
import Lumora

// The learner's growth tree for the number of mastered items. It grows to
// each new count over 1.2 s, starting from where the last growth was headed.
Item {
    id: root

    property int masteredCount: 0

    readonly property alias growth: treeGeometry.growth
    readonly property alias stage: treeGeometry.stage
    readonly property bool growing: growthAnimation.running

    implicitWidth: treeGeometry.width
    implicitHeight: treeGeometry.height

    GrowthTreeGeometry {
        id: treeGeometry

        count: root.masteredCount
        screenHeight: root.Window.height
        onGrowthRestarted: growthAnimation.restart()
    }

    NumberAnimation {
        id: growthAnimation

        target: treeGeometry
        property: "time"
        from: 0
        to: 1
        duration: treeGeometry.durationMs
    }

    // The drawing reaches past its box; the canvas is grown by that much so nothing is cut off.
    GrowthTreeCanvas {
        anchors.centerIn: parent
        width: treeGeometry.width + 2 * treeGeometry.bleed
        height: treeGeometry.height + 2 * treeGeometry.bleed
        geometry: treeGeometry
    }
}
