import QtQuick
import QtQuick.Shapes
import Lumora

// The learner's growth tree for the number of mastered items. It grows to
// each new count over 1.2 s, starting from where the last growth was headed.
Item {
    id: root

    property int masteredCount: 0

    readonly property alias growth: geometry.growth
    readonly property alias stage: geometry.stage
    readonly property bool growing: growthAnimation.running

    implicitWidth: geometry.width
    implicitHeight: geometry.height

    GrowthTreeGeometry {
        id: geometry

        count: root.masteredCount
        screenHeight: root.Window.height
        onGrowthRestarted: growthAnimation.restart()
    }

    NumberAnimation {
        id: growthAnimation

        target: geometry
        property: "time"
        from: 0
        to: 1
        duration: geometry.durationMs
    }

    // The drawing reaches past its box; the layer is grown by that much so nothing is cut off.
    Item {
        anchors.centerIn: parent
        width: geometry.width + 2 * geometry.bleed
        height: geometry.height + 2 * geometry.bleed
        // Shapes are only smoothed on the GPU through a multisampled layer.
        layer.enabled: true
        layer.samples: 4

        Item {
            id: canvas

            x: geometry.bleed
            y: geometry.bleed
            width: geometry.width
            height: geometry.height

            Repeater {
                model: geometry.partCount

                Shape {
                    id: piece

                    required property int index
                    readonly property var part: geometry.parts[index]

                    anchors.fill: parent

                    ShapePath {
                        fillColor: piece.part ? piece.part.fillColor : "transparent"
                        strokeColor: piece.part ? piece.part.strokeColor : "transparent"
                        strokeWidth: piece.part ? piece.part.strokeWidth : -1
                        capStyle: piece.part && piece.part.roundCap ? ShapePath.RoundCap : ShapePath.FlatCap

                        PathSvg {
                            path: piece.part ? piece.part.path : ""
                        }
                    }
                }
            }
        }
    }
}
