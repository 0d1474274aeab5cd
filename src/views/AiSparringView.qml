import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The spoken-English chat with the AI tutor. Messages are plain text; the
// microphone fills the field with what the recognizer heard.
Page {
    id: page

    readonly property var theme: Theme.current
    readonly property alias viewModel: vm

    background: Rectangle { color: page.theme.background }

    AiSparringViewModel {
        id: vm
        manager: AppContext.settings
        packId: AppContext.pack.state.hasCurrentPack ? AppContext.pack.state.currentPack.packId : ""
        onWarning: text => messageBar.show(text, page.theme.warning)
        onFailure: text => messageBar.show(text, page.theme.danger)
        onDictatedChanged: field.text = vm.dictated
        onScrollToEnd: Qt.callLater(() => list.positionViewAtEnd())
    }
    Component.onCompleted: vm.start()

    function send() {
        vm.sendMessage(field.text)
        field.text = ""
    }

    readonly property bool keysActive: page.StackView.view === null || page.StackView.status === StackView.Active
    Shortcut { sequence: "Esc"; enabled: page.keysActive; onActivated: Router.pop() }

    header: ToolBar {
        Material.background: page.theme.background
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            spacing: 0
            IconButton {
                objectName: "backButton"
                iconName: "arrow-back"
                tint: page.theme.onSurface
                Accessible.name: qsTr("返回")
                onClicked: Router.pop()
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("AI 口语陪练")
                font: Theme.restyled(page.theme.titleLarge.font, 0, Font.Bold)
                color: page.theme.onSurface
            }
            Label {
                text: qsTr("自动播音")
                font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.small)
                color: page.theme.onSurfaceVariant
            }
            AppSwitch {
                objectName: "autoSpeakSwitch"
                checked: vm.autoSpeak
                Material.accent: page.theme.primary
                Accessible.name: qsTr("自动播音")
                onToggled: vm.autoSpeak = checked
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: vm.loading
        visible: vm.loading
        Material.accent: page.theme.primary
    }

    ColumnLayout {
        visible: !vm.loading
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "noWordsNotice"
            visible: vm.noStudiedWords
            Layout.fillWidth: true
            Layout.margins: 12
            padding: 10
            text: qsTr("你还没有开始背词呢，先去背词本学几个词再来和 AI 对话吧！")
            wrapMode: Text.Wrap
            font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.note)
            color: page.theme.onSurface
            background: Rectangle { radius: 10; color: Qt.alpha(page.theme.amber, 0.18) }
        }

        ListView {
            id: list

            objectName: "messageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 10
            topMargin: 12
            bottomMargin: 12
            model: vm.messages
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                id: row

                required property string content
                required property bool fromLearner

                width: ListView.view.width
                implicitHeight: bubble.height

                Rectangle {
                    id: bubble

                    readonly property real maxWidth: row.width * 0.75
                    anchors.right: row.fromLearner ? parent.right : undefined
                    anchors.left: row.fromLearner ? undefined : parent.left
                    anchors.rightMargin: 12
                    anchors.leftMargin: 12
                    width: bubbleText.width + (row.fromLearner ? 28 : 58)
                    height: bubbleText.implicitHeight + 20
                    radius: 16
                    color: row.fromLearner ? page.theme.primary : (page.theme.dark ? page.theme.raisedTop
                                                                                   : page.theme.surfaceVariant)
                    // The corner towards its own side at the bottom is square.
                    Rectangle {
                        width: 16
                        height: 16
                        color: parent.color
                        anchors.bottom: parent.bottom
                        anchors.right: row.fromLearner ? parent.right : undefined
                        anchors.left: row.fromLearner ? undefined : parent.left
                    }
                    SpeakerButton {
                        visible: !row.fromLearner
                        anchors.left: parent.left
                        anchors.top: parent.top
                        anchors.leftMargin: 4
                        anchors.topMargin: 4
                        implicitWidth: 36
                        implicitHeight: 36
                        iconSize: 18
                        onClicked: vm.speak(row.content)
                    }
                    Text {
                        id: bubbleText
                        x: row.fromLearner ? 14 : 44
                        y: 10
                        width: Math.min(implicitWidth, bubble.maxWidth - (row.fromLearner ? 28 : 58))
                        text: row.content
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.button)
                        color: row.fromLearner ? page.theme.onPrimary : page.theme.onSurface
                    }
                }
            }
        }

        RowLayout {
            objectName: "typingRow"
            visible: vm.typing
            Layout.leftMargin: 16
            Layout.bottomMargin: 6
            spacing: 8
            BusyIndicator { implicitWidth: 20; implicitHeight: 20; running: vm.typing }
            Label {
                text: qsTr("AI 老师正在输入中...")
                font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.small)
                color: page.theme.onSurfaceVariant
            }
        }

        ListView {
            objectName: "quickReplies"
            visible: !vm.typing
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            implicitHeight: 44
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: vm.quickReplies
            delegate: Button {
                required property string modelData
                text: modelData
                flat: true
                font.family: Theme.bodyFont(Theme.textSize.note).family
                font.pixelSize: Theme.textSize.note
                font.capitalization: Font.MixedCase // the learner's words as written
                Material.foreground: page.theme.primary
                background: Rectangle {
                    radius: height / 2
                    color: Qt.alpha(page.theme.primary, 0.08)
                    border.color: Qt.alpha(page.theme.primary, 0.3)
                }
                onClicked: vm.sendMessage(modelData)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8

            IconButton {
                objectName: "micButton"
                iconName: vm.listening ? "mic" : "mic-outline"
                tint: vm.listening ? page.theme.danger : page.theme.primary
                Accessible.name: vm.listening ? qsTr("停止听写") : qsTr("说英文")
                onClicked: vm.toggleListening()
            }
            TextField {
                id: field
                objectName: "messageField"
                Layout.fillWidth: true
                placeholderText: vm.listening ? qsTr("正在倾听您的英文...") : qsTr("输入或按左麦克风说英文...")
                maximumLength: 500
                selectByMouse: true
                font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.button)
                color: page.theme.onSurface
                placeholderTextColor: page.theme.hint
                Material.accent: vm.listening ? page.theme.danger : page.theme.primary
                background: Rectangle {
                    radius: 22
                    color: page.theme.card
                    border.color: vm.listening ? page.theme.danger : page.theme.outlineVariant
                    border.width: vm.listening ? 2 : 1
                }
                leftPadding: 16
                rightPadding: 16
                inputMethodHints: Qt.ImhNoAutoUppercase
                onAccepted: page.send()
            }
            IconButton {
                objectName: "sendButton"
                iconName: "send"
                tint: page.theme.primary
                Accessible.name: qsTr("发送")
                onClicked: page.send()
            }
        }
    }

    MessageBar { id: messageBar; objectName: "messageBar"; timeout: 4000 }
}
