import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The style's dialog, with its shadow only where the renderer has shader
// effects: on Qt Quick's software renderer the shadowed background would not
// be drawn at all, leaving the text over the dimmed screen.
Dialog {
    id: dialog

    Material.elevation: dialog.background && dialog.background.GraphicsInfo.api === GraphicsInfo.Software ? 0 : 24
}
