import QtQuick

// The loudspeaker with two sound waves, used by every "read aloud" button.
LineGlyph {
    fill: "M3 9 L7 9 L12 4.5 L12 19.5 L7 15 L3 15 Z"
    stroke: "M15.5 8.5 Q18 12 15.5 15.5 M18 6 Q22.5 12 18 18"
}
