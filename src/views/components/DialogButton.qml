import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Lumora

// A flat text button of a dialog's button row ("取消", "确定", "保存").
// Tab reaches it, and Enter presses it as Space does.
Button {
    id: button

    flat: true
    font: Theme.bodyFont(Theme.textSize.body, Font.DemiBold)
    Material.foreground: Theme.current.primary
    background: PressFeedback { control: button }
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
}
