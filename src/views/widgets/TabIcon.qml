import QtQuick
import QtQuick.Shapes

// One of the bottom bar's four line-art icons, drawn on a 24 × 24 grid.
Item {
    id: icon

    property int index: 0
    property color color: "grey"

    readonly property var paths: [
        // a house
        "M3 11 L12 3 L21 11 L21 21 L15 21 L15 14 L9 14 L9 21 L3 21 Z",
        // a dumbbell
        "M2 10 L5 10 L5 14 L2 14 Z M5 7 L8 7 L8 17 L5 17 Z M8 11 L16 11 L16 13 L8 13 Z "
            + "M16 7 L19 7 L19 17 L16 17 Z M19 10 L22 10 L22 14 L19 14 Z",
        // a bar chart
        "M4 20 L4 12 L8 12 L8 20 Z M10 20 L10 4 L14 4 L14 20 Z M16 20 L16 9 L20 9 L20 20 Z",
        // a gear
        "M19.03 10.43 L21.92 10.70 L21.92 13.30 L19.03 13.57 L18.08 15.86 L19.93 18.09 L18.09 19.93 "
            + "L15.86 18.08 L13.57 19.03 L13.30 21.92 L10.70 21.92 L10.43 19.03 L8.14 18.08 L5.91 19.93 "
            + "L4.07 18.09 L5.92 15.86 L4.97 13.57 L2.08 13.30 L2.08 10.70 L4.97 10.43 L5.92 8.14 L4.07 5.91 "
            + "L5.91 4.07 L8.14 5.92 L10.43 4.97 L10.70 2.08 L13.30 2.08 L13.57 4.97 L15.86 5.92 L18.09 4.07 "
            + "L19.93 5.91 L18.08 8.14 Z M12 8.8 A3.2 3.2 0 1 0 12.01 8.8 Z"
    ]

    implicitWidth: 24
    implicitHeight: 24

    Shape {
        antialiasing: true
        layer.enabled: true
        layer.samples: 4
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: Math.min(icon.width, icon.height) / 24

        ShapePath {
            fillColor: icon.color
            fillRule: ShapePath.OddEvenFill
            strokeColor: "transparent"
            PathSvg { path: icon.paths[icon.index] }
        }
    }
}
