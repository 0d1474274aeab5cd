import QtQuick
import QtQuick.Controls.impl
import QtQuick.Shapes
import Lumora

// A trophy that pops in with a wobble while coloured stars fly out and fade.
// Plays once when created and then stays on its last frame.
Item {
    id: root

    // Fixes the stars' directions, sizes and colours; random unless set.
    property alias seed: values.seed

    readonly property int durationMs: 1500
    readonly property alias trophyScale: trophy.scale
    readonly property alias trophyRotation: trophy.rotation
    readonly property bool playing: trophyAnimation.running
    readonly property alias starCount: stars.count

    function star(index) {
        return stars.itemAt(index)
    }

    implicitWidth: 280
    implicitHeight: 220

    CelebrationBurst {
        id: values
    }

    // Drawn before the trophy so that it covers them at the start.
    Repeater {
        id: stars

        model: values.stars

        // Tinted once when loaded; the SVG rasteriser smooths the outline, so no
        // multisampled layer and no per-frame tessellation as with a Shape.
        IconImage {
            id: star

            required property celebrationStar modelData

            x: (root.width - width) / 2
            y: (root.height - height) / 2
            width: modelData.size
            height: modelData.size
            sourceSize.width: Math.ceil(modelData.size)
            sourceSize.height: Math.ceil(modelData.size)
            source: "qrc:/assets/icons/star.svg"
            color: modelData.colour
            transform: Translate {
                id: flight
            }

            ParallelAnimation {
                running: true

                NumberAnimation {
                    target: flight
                    property: "x"
                    from: 0
                    to: star.modelData.flight.x
                    duration: root.durationMs
                }
                NumberAnimation {
                    target: flight
                    property: "y"
                    from: 0
                    to: star.modelData.flight.y
                    duration: root.durationMs
                }
                NumberAnimation {
                    target: star
                    property: "scale"
                    from: 1
                    to: 0.6
                    duration: root.durationMs
                }
                NumberAnimation {
                    target: star
                    property: "opacity"
                    from: 1
                    to: 0
                    duration: root.durationMs
                }
            }
        }
    }

    Item {
        id: trophy

        anchors.centerIn: parent
        width: 2 * glow.radius
        height: 2 * glow.radius
        scale: 0
        rotation: -0.2 * 180 / Math.PI

        // A soft amber halo: the edge of a 55 px disc blurred by a Gaussian of
        // 12 px, sampled one spread apart. It fades to nothing at its rim, so the
        // outline needs no antialiasing.
        Shape {
            id: glow

            readonly property real radius: 91

            anchors.fill: parent

            ShapePath {
                strokeColor: "transparent"
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: glow.radius
                    centerY: glow.radius
                    centerRadius: glow.radius
                    focalX: glow.radius
                    focalY: glow.radius

                    GradientStop { position: 0; color: Qt.rgba(1, 0.757, 0.027, 0.3) }
                    GradientStop { position: 43 / glow.radius; color: Qt.rgba(1, 0.757, 0.027, 0.252) }
                    GradientStop { position: 55 / glow.radius; color: Qt.rgba(1, 0.757, 0.027, 0.15) }
                    GradientStop { position: 67 / glow.radius; color: Qt.rgba(1, 0.757, 0.027, 0.048) }
                    GradientStop { position: 79 / glow.radius; color: Qt.rgba(1, 0.757, 0.027, 0.007) }
                    GradientStop { position: 1; color: "transparent" }
                }

                PathAngleArc {
                    centerX: glow.radius
                    centerY: glow.radius
                    radiusX: glow.radius
                    radiusY: glow.radius
                    startAngle: 0
                    sweepAngle: 360
                }
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: 100
            height: 100
            radius: width / 2
            color: "#FFECB3"
        }

        Text {
            anchors.centerIn: parent
            text: "🏆"
            // The application font carries the emoji fallback; only the size changes.
            font.pixelSize: 56
        }
    }

    ParallelAnimation {
        id: trophyAnimation

        running: true

        NumberAnimation {
            target: trophy
            property: "scale"
            from: 0
            to: 1
            duration: root.durationMs
            easing: values.trophyScaleEasing
        }
        NumberAnimation {
            target: trophy
            property: "rotation"
            from: -0.2 * 180 / Math.PI
            to: 0
            duration: root.durationMs
            easing.type: Easing.OutElastic
            easing.amplitude: 1
            easing.period: 0.4
        }
    }
}
