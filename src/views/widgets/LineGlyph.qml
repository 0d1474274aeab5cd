import QtQuick
import QtQuick.Shapes

// A small icon drawn on a 24 × 24 grid: `fill` is filled, `stroke` drawn as
// 2-point lines with round ends; either may be empty. Scales to its size.
Item {
    id: glyph

    property string fill
    property string stroke
    property color color: "grey"

    implicitWidth: 24
    implicitHeight: 24

    Shape {
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: Math.min(glyph.width, glyph.height) / 24
        antialiasing: true
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            fillColor: glyph.fill !== "" ? glyph.color : "transparent"
            // Even-odd (the default, spelt out): overlapping sub-paths cut holes, as in a ring.
            fillRule: ShapePath.OddEvenFill
            strokeColor: "transparent"
            PathSvg { path: glyph.fill !== "" ? glyph.fill : "M0 0" }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: glyph.stroke !== "" ? glyph.color : "transparent"
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: glyph.stroke !== "" ? glyph.stroke : "M0 0" }
        }
    }
}
