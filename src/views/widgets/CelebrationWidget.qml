import QtQuick
import QtQuick.Shapes
import Lumora

// A trophy that pops in with a wobble while coloured stars fly out and fade.
// Plays once when created and then stays on its last frame.
Item {
    id: root

    readonly property alias progress: geometry.progress
    readonly property alias trophyScale: geometry.scale
    readonly property alias trophyRotation: geometry.rotationDegrees
    readonly property bool playing: burst.running

    implicitWidth: geometry.width
    implicitHeight: geometry.height

    CelebrationGeometry {
        id: geometry
    }

    NumberAnimation {
        id: burst

        target: geometry
        property: "progress"
        from: 0
        to: 1
        duration: geometry.durationMs
        running: true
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
            id: box

            x: geometry.bleed
            y: geometry.bleed
            width: geometry.width
            height: geometry.height

            Repeater {
                model: geometry.particleCount

                Shape {
                    id: star

                    required property int index
                    readonly property var placed: geometry.stars[index]

                    anchors.fill: parent
                    visible: placed !== undefined && placed.visible

                    ShapePath {
                        fillColor: star.placed ? star.placed.color : "transparent"
                        strokeColor: "transparent"
                        strokeWidth: -1

                        PathSvg {
                            path: star.placed ? star.placed.path : ""
                        }
                    }
                }
            }

            Item {
                id: trophy

                anchors.centerIn: parent
                width: 2 * geometry.glowRadius
                height: 2 * geometry.glowRadius
                scale: geometry.scale
                rotation: geometry.rotationDegrees

                Shape {
                    id: glow

                    // Declared stop by stop: the geometry hands out exactly six.
                    readonly property var stops: geometry.glowStops

                    anchors.fill: parent

                    ShapePath {
                        strokeColor: "transparent"
                        strokeWidth: -1
                        fillGradient: RadialGradient {
                            centerX: geometry.glowRadius
                            centerY: geometry.glowRadius
                            centerRadius: geometry.glowRadius
                            focalX: geometry.glowRadius
                            focalY: geometry.glowRadius

                            GradientStop { position: glow.stops[0].position; color: glow.stops[0].color }
                            GradientStop { position: glow.stops[1].position; color: glow.stops[1].color }
                            GradientStop { position: glow.stops[2].position; color: glow.stops[2].color }
                            GradientStop { position: glow.stops[3].position; color: glow.stops[3].color }
                            GradientStop { position: glow.stops[4].position; color: glow.stops[4].color }
                            GradientStop { position: glow.stops[5].position; color: glow.stops[5].color }
                        }

                        PathSvg {
                            path: geometry.glowPath
                        }
                    }
                }

                Rectangle {
                    anchors.centerIn: parent
                    width: geometry.trophyDiameter
                    height: geometry.trophyDiameter
                    radius: width / 2
                    color: geometry.trophyColor
                }

                Text {
                    anchors.centerIn: parent
                    text: "🏆"
                    // The application font carries the emoji fallback; only the size changes.
                    font.pixelSize: geometry.trophyFontSize
                }
            }
        }
    }
}
