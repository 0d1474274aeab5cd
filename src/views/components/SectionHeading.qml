import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// The small bold heading above a group of rows or cards.
Label {
    Layout.fillWidth: true
    font: Theme.bodyFont(Theme.textSize.note, Font.Bold)
    color: Theme.current.hint
    elide: Text.ElideRight
    Accessible.role: Accessible.Heading
}
