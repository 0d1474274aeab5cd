import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Shapes
import Lumora

// The current pack's dashboard: growth tree, today's task, the study entries
// and the pack's units. Made anew for every current pack (the home tab shows a
// progress indicator while the pack changes), so it reads the units once.
Page {
    id: page

    readonly property var theme: Theme.current
    readonly property bool showContent: !vm.isLoading && vm.hasPack
    readonly property color green: "#4CAF50"
    readonly property color blue: "#2196F3"
    readonly property color orange: "#FF9800"

    background: Rectangle { color: page.theme.background }

    PackHomeViewModel {
        id: vm
        packState: AppContext.pack.state
        studyState: AppContext.study.state
        chineseScript: AppContext.settings.state.chineseScript
    }

    Component.onCompleted: vm.loadUnits()

    // A plain rounded card with a soft shadow.
    component Card: Rectangle {
        radius: page.theme.cardRadius
        color: page.theme.card
        border.width: page.theme.dark ? 1 : 0
        border.color: Qt.alpha(page.theme.outlineVariant, 0.5)
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: parent.radius
            color: page.theme.cardShadow
        }
    }

    // One of today's two numbers in its coloured circle.
    component TaskCircle: Column {
        id: circle
        property string name
        property int value
        property string label
        property color tint
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 58
            height: 58
            radius: 29
            color: Qt.alpha(circle.tint, 0.12)
            border.width: 2
            border.color: Qt.alpha(circle.tint, 0.35)
            Label {
                objectName: circle.name
                anchors.centerIn: parent
                text: circle.value
                font: Theme.restyled(page.theme.bodyLarge.font, 20, Font.Bold)
                color: circle.tint
            }
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: circle.label
            font: page.theme.bodySmall.font
            color: circle.tint
        }
    }

    readonly property var entryIcons: ({
        // a capital A
        "word": "M4 20 L10 4 L14 4 L20 20 L16.6 20 L15.1 16 L8.9 16 L7.4 20 Z M10 13 L14 13 L12 7.6 Z",
        // an open book
        "phrase": "M2 5 Q7 3 11.3 5.6 L11.3 20 Q7 17.8 2 19.4 Z M12.7 5.6 Q17 3 22 5 L22 19.4 Q17 17.8 12.7 20 Z",
        // two speech bubbles, one language answering the other
        "sentence": "M2 3 L13 3 L13 12 L7 12 L4 15 L4 12 L2 12 Z M11 9 L22 9 L22 18 L20 18 L20 21 L17 18 L11 18 Z",
        // a clipboard with an exclamation mark
        "mistakes": "M5 4 L9 4 L9 2 L15 2 L15 4 L19 4 L19 22 L5 22 Z M11 8 L13 8 L13 15 L11 15 Z M11 17 L13 17 L13 19 L11 19 Z"
    })

    header: ToolBar {
        visible: page.showContent
        Material.background: page.theme.background
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 4

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                text: vm.packTitle
                font: Theme.restyled(page.theme.titleLarge.font, 0, Font.Bold)
                color: page.theme.onSurface
                elide: Text.ElideRight
            }

            ToolButton {
                objectName: "switchPackButton"
                Layout.rightMargin: 4
                onClicked: Router.go("/pack-selection")
                contentItem: Row {
                    spacing: 6
                    LineGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        // two opposite arrows
                        fill: "M7 4 L2 9 L7 14 L7 10.5 L16 10.5 L16 7.5 L7 7.5 Z M17 10 L22 15 L17 20 L17 16.5 L8 16.5 L8 13.5 L17 13.5 Z"
                        color: page.theme.primary
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: vm.switchPackText
                        font: page.theme.labelLarge.font
                        color: page.theme.primary
                    }
                }
            }
        }
    }

    BusyIndicator {
        objectName: "packHomeLoading"
        anchors.centerIn: parent
        running: vm.isLoading
        visible: running
    }

    Label {
        objectName: "noPackText"
        anchors.centerIn: parent
        visible: !vm.isLoading && !vm.hasPack
        text: vm.noPackText
        font: page.theme.bodyLarge.font
        color: page.theme.bodyMedium.color
    }

    Flickable {
        id: scroller

        objectName: "homeScroller"
        anchors.fill: parent
        visible: page.showContent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        flickableDirection: Flickable.VerticalFlick
        clip: true

        ColumnLayout {
            id: column

            x: 16
            y: 8
            width: scroller.width - 32
            spacing: 16

            // ---- growth ----
            Rectangle {
                objectName: "growthCard"
                Layout.fillWidth: true
                implicitHeight: Math.max(tree.implicitHeight, growthText.implicitHeight) + 32
                radius: page.theme.cardRadius
                border.width: 1
                border.color: page.theme.dark ? Qt.alpha("#10B981", 0.25) : "#DCFCE7"
                gradient: Gradient {
                    GradientStop { position: 0; color: page.theme.dark ? "#1E293B" : "white" }
                    GradientStop { position: 1; color: page.theme.dark ? "#064E3B" : "#F0FDF4" }
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 16

                    GrowthTreeWidget {
                        id: tree
                        Layout.alignment: Qt.AlignVCenter
                        masteredCount: vm.mastered
                    }

                    ColumnLayout {
                        id: growthText
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        spacing: 8

                        Label {
                            Layout.fillWidth: true
                            text: vm.growthHeading
                            font: Theme.restyled(page.theme.titleLarge.font, 18, Font.Bold)
                            color: page.theme.primary
                        }
                        Label {
                            objectName: "growthMessage"
                            Layout.fillWidth: true
                            text: vm.growthMessage
                            font: Theme.restyled(page.theme.bodyMedium.font, 13)
                            color: page.theme.bodyLarge.color
                            wrapMode: Text.WordWrap
                        }
                        Rectangle {
                            objectName: "masteryBar"
                            Layout.fillWidth: true
                            implicitHeight: 8
                            radius: 4
                            color: page.theme.dark ? Qt.alpha("white", 0.12) : "#E5E7EB"
                            Rectangle {
                                width: parent.width * vm.progress
                                height: parent.height
                                radius: 4
                                color: page.green
                            }
                        }
                        Label {
                            objectName: "masteryLine"
                            text: vm.masteryLine
                            font: Theme.restyled(page.theme.bodySmall.font, 12)
                            color: "#9E9E9E"
                        }
                    }
                }
            }

            // ---- today's task ----
            Card {
                Layout.fillWidth: true
                implicitHeight: taskColumn.implicitHeight + 40

                ColumnLayout {
                    id: taskColumn
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            text: vm.taskHeading
                            font: Theme.restyled(page.theme.titleLarge.font, 18, Font.Bold)
                            color: page.theme.onSurface
                        }
                        Rectangle {
                            objectName: "doneBadge"
                            visible: vm.todayCompleted
                            implicitWidth: doneText.implicitWidth + 16
                            implicitHeight: doneText.implicitHeight + 8
                            radius: height / 2
                            color: Qt.alpha(page.green, 0.15)
                            Label {
                                id: doneText
                                anchors.centerIn: parent
                                text: vm.doneBadgeText
                                font: Theme.restyled(page.theme.bodySmall.font, 0, Font.Bold)
                                color: page.theme.dark ? "#81C784" : "#2E7D32"
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Item { Layout.fillWidth: true }
                        TaskCircle {
                            name: "newToday"
                            value: vm.newToday
                            label: vm.newTodayLabel
                            tint: page.blue
                        }
                        Item { Layout.fillWidth: true }
                        TaskCircle {
                            name: "dueToday"
                            value: vm.dueToday
                            label: vm.dueTodayLabel
                            tint: page.orange
                        }
                        Item { Layout.fillWidth: true }
                    }

                    Button {
                        id: startButton
                        objectName: "startButton"
                        Layout.fillWidth: true
                        implicitHeight: 50
                        text: vm.startText
                        font: page.theme.buttonFont
                        onClicked: {
                            if (vm.hasTodayTask)
                                Router.push("/study?type=word")
                            else
                                doneMessage.show()
                        }
                        background: Rectangle {
                            radius: page.theme.buttonRadius
                            color: startButton.down ? Qt.darker(page.theme.buttonBackground, 1.15)
                                                    : page.theme.buttonBackground
                        }
                        contentItem: Label {
                            text: startButton.text
                            font: startButton.font
                            color: page.theme.buttonForeground
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }

            // ---- study entries ----
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 12
                rowSpacing: 12

                Repeater {
                    model: vm.entries
                    delegate: Card {
                        id: entry
                        required property var modelData
                        objectName: "entry_" + modelData.kind
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1 // equal halves
                        implicitHeight: entryColumn.implicitHeight + 32

                        ColumnLayout {
                            id: entryColumn
                            anchors.fill: parent
                            anchors.margins: 16
                            spacing: 8

                            RowLayout {
                                Layout.fillWidth: true
                                Rectangle {
                                    implicitWidth: 40
                                    implicitHeight: 40
                                    radius: 12
                                    color: Qt.alpha(entry.modelData.color, 0.12)
                                    LineGlyph {
                                        anchors.centerIn: parent
                                        fill: page.entryIcons[entry.modelData.kind]
                                        color: entry.modelData.color
                                    }
                                }
                                Item { Layout.fillWidth: true }
                                Rectangle {
                                    Layout.alignment: Qt.AlignTop
                                    implicitWidth: 8
                                    implicitHeight: 8
                                    radius: 4
                                    color: entry.modelData.color
                                }
                            }
                            Label {
                                Layout.fillWidth: true
                                text: entry.modelData.title
                                font: Theme.restyled(page.theme.bodyLarge.font, 0, Font.Bold)
                                color: page.theme.onSurface
                                elide: Text.ElideRight
                            }
                            Label {
                                Layout.fillWidth: true
                                text: entry.modelData.countLine
                                font: page.theme.bodySmall.font
                                color: "#9E9E9E"
                            }
                        }

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                if (entry.modelData.path !== "") {
                                    Router.push(entry.modelData.path)
                                } else {
                                    // The practice tab, opened on its mistakes book.
                                    AppContext.activeTab = 1
                                    AppContext.reviewTab = 1
                                }
                            }
                        }
                    }
                }
            }

            // ---- units ----
            Label {
                visible: vm.showUnits
                Layout.topMargin: 4
                text: vm.unitListHeading
                font: Theme.restyled(page.theme.titleLarge.font, 18, Font.Bold)
                color: page.theme.onSurface
            }

            Repeater {
                model: vm.showUnits ? vm.units : []
                delegate: Card {
                    id: unit
                    required property var modelData
                    required property int index
                    objectName: "unitRow" + index
                    Layout.fillWidth: true
                    implicitHeight: unitRow.implicitHeight + 24

                    RowLayout {
                        id: unitRow
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 12
                        spacing: 14

                        Rectangle {
                            implicitWidth: 36
                            implicitHeight: 36
                            radius: 18
                            color: Qt.alpha(page.theme.primary, 0.12)
                            Label {
                                anchors.centerIn: parent
                                text: unit.modelData.number
                                font: Theme.restyled(page.theme.bodyMedium.font, 0, Font.Bold)
                                color: page.theme.primary
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: unit.modelData.title
                                font: Theme.restyled(page.theme.bodyLarge.font, 15, Font.DemiBold)
                                color: page.theme.onSurface
                                elide: Text.ElideRight
                            }
                            Label {
                                text: unit.modelData.countLine
                                font: page.theme.bodySmall.font
                                color: page.theme.bodyMedium.color
                            }
                        }
                        LineGlyph {
                            width: 20
                            height: 20
                            fill: "M9 5 L16 12 L9 19 L7.6 17.6 L13.2 12 L7.6 6.4 Z"
                            color: page.theme.outline
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        // The unit is not passed on: study starts on today's words.
                        onClicked: Router.push("/study?type=word")
                    }
                }
            }
        }
    }

    // The green message bar of a day with nothing left to study.
    Rectangle {
        id: doneMessage

        objectName: "doneMessage"
        function show() {
            visible = true
            hideTimer.restart()
        }

        visible: false
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        implicitHeight: doneMessageText.implicitHeight + 28
        radius: 8
        color: page.green
        Label {
            id: doneMessageText
            anchors.fill: parent
            anchors.margins: 14
            verticalAlignment: Text.AlignVCenter
            text: vm.allDoneMessage
            font: page.theme.bodyMedium.font
            color: "white"
            wrapMode: Text.WordWrap
        }
        Timer {
            id: hideTimer
            interval: 4000
            onTriggered: doneMessage.visible = false
        }
    }
}
