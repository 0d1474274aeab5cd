import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// Six study tips, swiped sideways; each button leads to the part of the app it talks about.
Page {
    id: page

    readonly property var theme: Theme.current
    readonly property alias viewModel: vm
    readonly property alias pager: pager

    background: Rectangle { color: page.theme.background }

    LearningTipsViewModel {
        id: vm
        userName: AppContext.settings.state.userName
        script: AppContext.settings.state.chineseScript
    }

    // Keyboard: the arrows turn the cards, Enter tries the card in view, Esc goes back.
    readonly property bool keysActive: page.StackView.view === null || page.StackView.status === StackView.Active
    Shortcut { sequence: "Left"; enabled: page.keysActive; onActivated: pager.decrementCurrentIndex() }
    Shortcut { sequence: "Right"; enabled: page.keysActive; onActivated: pager.incrementCurrentIndex() }
    Shortcut { sequences: ["Return", "Enter"]; enabled: page.keysActive; onActivated: page.act(pager.currentIndex) }
    Shortcut { sequence: "Esc"; enabled: page.keysActive; onActivated: Router.pop() }

    // What a tip's button does: replace this page, or set the tabs and rebuild "/".
    function act(index) {
        const tip = vm.tips[index]
        if (tip.route) {
            Router.replace(tip.route)
            return
        }
        AppContext.activeTab = tip.activeTab
        if (tip.reviewTab >= 0)
            AppContext.reviewTab = tip.reviewTab
        Router.go("/")
    }

    header: ToolBar {
        Material.background: page.theme.background
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            spacing: 0
            IconButton {
                id: backButton
                objectName: "backButton"
                iconName: "arrow-back"
                tint: page.theme.onSurface
                Accessible.name: qsTr("返回")
                onClicked: Router.pop()
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("学习魔法卡片")
                font: Theme.restyled(page.theme.titleLarge.font, 0, Font.Bold)
                color: page.theme.onSurface
                horizontalAlignment: Text.AlignHCenter
            }
            Item { implicitWidth: backButton.implicitWidth }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 20
        spacing: 8

        Label {
            objectName: "greeting"
            Layout.fillWidth: true
            textFormat: Text.PlainText // carries the learner's name as typed
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 4
            text: vm.greeting
            color: page.theme.onSurfaceVariant
            font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.body)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        ListView {
            id: pager

            objectName: "tipsPager"
            readonly property real pageWidth: width * 0.88

            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: (width - pageWidth) / 2
            preferredHighlightEnd: (width + pageWidth) / 2
            highlightMoveDuration: 300
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: vm.tips

            delegate: Item {
                id: slot

                required property var modelData
                required property int index
                readonly property bool raised: ListView.isCurrentItem
                property real margin: raised ? 8 : 24
                property real lift: raised ? 8 : 2

                objectName: "tip" + index
                width: pager.pageWidth
                height: pager.height

                Behavior on margin { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
                Behavior on lift { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

                // The shadow under the card, deeper for the raised one.
                Rectangle {
                    x: card.x + 2
                    y: card.y + slot.lift * 0.6
                    width: card.width - 4
                    height: card.height
                    radius: card.radius
                    color: page.theme.cardShadow
                    opacity: Math.min(1, 0.35 + slot.lift / 10)
                }

                Rectangle {
                    id: card
                    x: 8
                    y: slot.margin
                    width: slot.width - 16
                    height: slot.height - 2 * slot.margin
                    radius: 24
                    border.width: page.theme.dark ? 1 : 0
                    border.color: Qt.alpha("white", 0.08)
                    gradient: Gradient {
                        GradientStop { position: 0; color: page.theme.raisedTop }
                        GradientStop { position: 1; color: page.theme.raisedBottom }
                    }

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 12

                        Rectangle {
                            Layout.alignment: Qt.AlignLeft
                            implicitWidth: subtitle.implicitWidth + 20
                            implicitHeight: subtitle.implicitHeight + 8
                            radius: height / 2
                            color: Qt.alpha(page.theme.primary, 0.12)
                            Label {
                                id: subtitle
                                anchors.centerIn: parent
                                text: slot.modelData.subtitle
                                color: page.theme.primary
                                font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.small, Font.DemiBold)
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: slot.modelData.title
                            color: page.theme.onSurface
                            font: Theme.restyled(page.theme.titleLarge.font, Theme.textSize.headline, Font.Bold)
                            wrapMode: Text.Wrap
                        }
                        Flickable {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            contentWidth: width
                            contentHeight: body.implicitHeight
                            flickableDirection: Flickable.VerticalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            Label {
                                id: body
                                width: parent.width
                                text: slot.modelData.body
                                color: page.theme.onSurface
                                font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.body)
                                lineHeight: 1.7
                                wrapMode: Text.Wrap
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: page.theme.outlineVariant
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            AppIcon {
                                Layout.alignment: Qt.AlignTop
                                Layout.preferredWidth: 20
                                Layout.preferredHeight: 20
                                iconName: "star"
                                color: page.theme.amber
                            }
                            Label {
                                Layout.fillWidth: true
                                text: qsTr("魔法行动: %1").arg(slot.modelData.action)
                                color: page.theme.amberStrong
                                font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.body, Font.Bold)
                                wrapMode: Text.Wrap
                            }
                        }
                        Button {
                            id: goButton
                            objectName: "tryButton" + slot.index
                            Layout.fillWidth: true
                            focusPolicy: Qt.NoFocus
                            text: qsTr("立即去试试！")
                            onClicked: page.act(slot.index)
                            background: Rectangle {
                                implicitHeight: 46
                                radius: page.theme.buttonRadius
                                color: goButton.down ? Qt.darker(page.theme.buttonBackground, 1.15)
                                                     : page.theme.buttonBackground
                            }
                            contentItem: Label {
                                text: goButton.text
                                font: page.theme.buttonFont
                                color: page.theme.buttonForeground
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
            }
        }

        Row {
            objectName: "tipDots"
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Repeater {
                model: vm.tips.length
                delegate: Rectangle {
                    required property int index
                    objectName: "dot" + index
                    readonly property bool active: pager.currentIndex === index
                    width: 8
                    height: 8
                    radius: 4
                    color: active ? page.theme.primary : page.theme.inactive
                }
            }
        }
    }
}
