import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Lumora

// Stands in for a screen that a later release brings, and for an unknown address.
Page {
    id: page

    // An address no screen answers to; otherwise a screen of a later release.
    property bool notFound: false

    background: Rectangle { color: Theme.current.background }

    header: ToolBar {
        Material.background: Theme.current.background
        Material.elevation: 0
        IconButton {
            objectName: "backButton"
            iconName: "arrow-back"
            tint: Theme.current.onSurface
            visible: Router.depth > 1
            Accessible.name: qsTr("返回")
            onClicked: Router.pop()
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "🌱"
            font.pixelSize: Theme.textSize.hero
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.notFound ? qsTr("页面不存在") : qsTr("该功能即将上线，敬请期待")
            font: Theme.current.bodyLarge.font
            color: Theme.current.bodyMedium.color
        }
    }
}
