import QtQuick
import QtQuick.Layouts
import Lumora

// A rounded card in the theme's shape with a soft shadow. Children are laid
// out in a column; `clickable` makes the whole card a button.
Rectangle {
    id: card

    default property alias content: body.data
    property real padding: 0
    property alias spacing: body.spacing
    property bool clickable: false

    signal clicked()

    implicitWidth: body.implicitWidth + 2 * padding
    implicitHeight: body.implicitHeight + 2 * padding
    radius: Theme.current.cardRadius
    color: Theme.current.card
    border.width: Theme.dark ? 1 : 0
    border.color: Qt.alpha(Theme.current.outlineVariant, 0.5)

    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: Theme.current.cardElevation
        anchors.bottomMargin: -Theme.current.cardElevation
        radius: parent.radius
        // A see-through card would show its shadow through itself.
        color: card.color.a < 1 ? "transparent" : Theme.current.cardShadow
    }

    ColumnLayout {
        id: body

        anchors.fill: parent
        anchors.margins: card.padding
        spacing: 0
    }

    MouseArea {
        anchors.fill: parent
        enabled: card.clickable
        cursorShape: card.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.clicked()
    }

    // A clickable card is a button to the keyboard and to a screen reader;
    // give it an `Accessible.name`.
    activeFocusOnTab: clickable
    Accessible.role: clickable ? Accessible.Button : Accessible.Grouping
    Accessible.onPressAction: if (card.clickable) card.clicked()
    Keys.onReturnPressed: if (card.clickable) card.clicked()
    Keys.onEnterPressed: if (card.clickable) card.clicked()
    Keys.onSpacePressed: if (card.clickable) card.clicked()

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: "transparent"
        border.width: 2
        border.color: Theme.current.primary
        visible: card.activeFocus
    }
}
