import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The AI teacher explains the card's word ("explain") or writes two little
// scenes with it ("scenarios"). Asks once when opened; closing it in any way
// destroys it, which stops the reading aloud and drops a late answer.
Drawer {
    id: sheet

    property alias item: explanation.item
    property alias settings: explanation.settings
    property alias mode: explanation.mode
    readonly property alias explanation: explanation

    readonly property var theme: Theme.current

    edge: Qt.BottomEdge
    modal: true
    Overlay.modal: Rectangle { color: Theme.current.scrim }
    width: parent ? parent.width : 440
    height: Math.min(content.implicitHeight + 48 + Qt.inputMethod.keyboardRectangle.height,
                     (parent ? parent.height : 820) * 0.85)
    background: Item {}

    onAboutToShow: explanation.start()
    onClosed: sheet.destroy()

    AiExplanationViewModel { id: explanation }

    Rectangle {
        id: surface
        anchors.fill: parent
        color: sheet.theme.surface
        radius: 24
        // Only the top corners are round.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 24
            color: parent.color
        }

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 24
            anchors.bottomMargin: 24 + Qt.inputMethod.keyboardRectangle.height
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                AppIcon {
                    iconName: "sparkle"
                    color: sheet.theme.amber
                }
                Label {
                    objectName: "aiSheetTitle"
                    Layout.fillWidth: true
                    text: explanation.title
                    textFormat: Text.PlainText
                    color: sheet.theme.onSurface
                    font: Theme.headingFont(Theme.textSize.titleLarge, Font.Bold)
                    elide: Text.ElideRight
                }
                IconButton {
                    objectName: "aiSheetCross"
                    iconName: "close"
                    iconSize: 36
                    implicitWidth: 48
                    implicitHeight: 48
                    Accessible.name: qsTr("关闭")
                    onClicked: sheet.close()
                }
            }

            // Waiting.
            ColumnLayout {
                visible: explanation.status === AiExplanationViewModel.Waiting
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                spacing: 12
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    running: parent.visible
                    Material.accent: sheet.theme.primary
                }
                Label {
                    objectName: "aiSheetThinking"
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("AI 正在思考中...")
                    color: sheet.theme.hint
                    font: Theme.bodyFont(Theme.textSize.body)
                }
            }

            // Failed.
            Label {
                objectName: "aiSheetFailed"
                visible: explanation.status === AiExplanationViewModel.Failed
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: explanation.failureMessage !== "" ? explanation.failureMessage
                                                         : qsTr("解释获取失败，请检查设置或网络")
                textFormat: Text.PlainText
                color: Theme.ink(sheet.theme.danger, Theme.current.surface)
                font: Theme.bodyFont(Theme.textSize.button)
            }
            Button {
                id: retryButton
                objectName: "aiSheetRetry"
                visible: explanation.status === AiExplanationViewModel.Failed
                Layout.alignment: Qt.AlignHCenter
                implicitHeight: 44
                focusPolicy: Qt.NoFocus
                text: qsTr("重试")
                onClicked: explanation.retry()
                background: Rectangle {
                    implicitWidth: 120
                    radius: sheet.theme.buttonRadius
                    color: retryButton.down ? Qt.darker(sheet.theme.buttonBackground, 1.1)
                                            : sheet.theme.buttonBackground
                }
                contentItem: Label {
                    text: retryButton.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: sheet.theme.buttonForeground
                    font: sheet.theme.buttonFont
                }
            }

            // Done: the answer as Markdown, scrolling when it is long.
            Flickable {
                id: answerScroll
                visible: explanation.status === AiExplanationViewModel.Done
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: answerBox.height
                contentHeight: answerBox.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: answerScroll.contentHeight > answerScroll.height
                                                        ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

                Rectangle {
                    id: answerBox
                    width: answerScroll.width
                    height: answerText.implicitHeight + 40
                    radius: 16
                    color: Qt.alpha(sheet.theme.primary, 0.05)
                    border.color: Qt.alpha(sheet.theme.primary, 0.1)
                    Text {
                        id: answerText
                        objectName: "aiSheetAnswer"
                        x: 20
                        y: 20
                        width: parent.width - 40
                        text: explanation.displayAnswer
                        textFormat: Text.MarkdownText
                        // A link opens in the browser only after the learner has seen where it goes.
                        onLinkActivated: link => {
                            const address = AiExplanationViewModel.browsableAddress(link)
                            if (address !== "")
                                linkDialog.openFor(address)
                        }
                        wrapMode: Text.Wrap
                        lineHeight: 1.6
                        color: sheet.theme.bodyLarge.color
                        font: Theme.bodyFont(Theme.textSize.subtitle)
                    }
                }
            }

            RowLayout {
                visible: explanation.status === AiExplanationViewModel.Done
                Layout.fillWidth: true
                spacing: 12
                Button {
                    objectName: "aiSheetSpeak"
                    Accessible.name: qsTr("语音朗读")
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    focusPolicy: Qt.NoFocus
                    onClicked: explanation.speakAnswer()
                    background: Rectangle {
                        radius: sheet.theme.buttonRadius
                        color: parent.down ? Qt.darker(sheet.theme.buttonBackground, 1.1) : sheet.theme.buttonBackground
                    }
                    contentItem: Row {
                        spacing: 8
                        leftPadding: (width - childrenRect.width) / 2
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            iconName: "speaker"
                            color: sheet.theme.buttonForeground
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("语音朗读")
                            color: sheet.theme.buttonForeground
                            font: sheet.theme.buttonFont
                        }
                    }
                }
                Button {
                    objectName: "aiSheetClose"
                    Accessible.name: qsTr("关闭")
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    focusPolicy: Qt.NoFocus
                    onClicked: sheet.close()
                    background: Rectangle {
                        radius: sheet.theme.buttonRadius
                        color: parent.down ? Qt.alpha(sheet.theme.primary, 0.08) : "transparent"
                        border.color: sheet.theme.outline
                    }
                    contentItem: Label {
                        text: qsTr("关闭")
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: sheet.theme.primary
                        font: sheet.theme.buttonFont
                    }
                }
            }
        }
    }

    AppDialog {
        id: linkDialog

        property string address

        function openFor(link) {
            address = link
            open()
        }

        objectName: "aiSheetLinkDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 340, 360)
        modal: true
        Overlay.modal: Rectangle { color: Theme.current.scrim }
        title: qsTr("在浏览器中打开这个地址？")
        Material.background: sheet.theme.surface
        Material.foreground: sheet.theme.onSurface

        Label {
            width: parent.width
            text: linkDialog.address
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            font: Theme.bodyFont(Theme.textSize.body)
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                text: qsTr("取消")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            DialogButton {
                text: qsTr("打开")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: Qt.openUrlExternally(address)
    }
}
