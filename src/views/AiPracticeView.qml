import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The AI quiz: one question at a time from the AI, graded by the AI; wrong
// answers go to the mistakes book. Every text from the AI is shown as plain text.
Page {
    id: page

    readonly property var theme: Theme.current
    readonly property alias viewModel: vm

    background: Rectangle { color: page.theme.background }

    AiPracticeViewModel {
        id: vm
        manager: AppContext.settings
        packId: AppContext.pack.state.hasCurrentPack ? AppContext.pack.state.currentPack.packId : ""
        onFailure: text => messageBar.show(text, page.theme.danger)
        onQuestionChanged: answerField.text = ""
    }
    Component.onCompleted: vm.start()

    function goToSettings() {
        AppContext.activeTab = 3
        Router.go("/")
    }

    // Keyboard: 1–4 choose an option, Enter submits or moves on, Esc leaves.
    readonly property bool keysActive: page.StackView.view === null || page.StackView.status === StackView.Active
    readonly property bool choosing: !vm.locked && !vm.loading && !vm.evaluated && !vm.submitting
                                     && vm.choices.length > 0
    Shortcut { sequence: "Esc"; enabled: page.keysActive; onActivated: Router.pop() }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: page.keysActive && !vm.locked && vm.evaluated && !vm.loading
        onActivated: vm.nextQuestion()
    }
    function choose(index) {
        if (index < vm.choices.length)
            vm.submitAnswer(vm.choices[index])
    }
    Shortcut { sequence: "1"; enabled: page.keysActive && page.choosing; onActivated: page.choose(0) }
    Shortcut { sequence: "2"; enabled: page.keysActive && page.choosing; onActivated: page.choose(1) }
    Shortcut { sequence: "3"; enabled: page.keysActive && page.choosing; onActivated: page.choose(2) }
    Shortcut { sequence: "4"; enabled: page.keysActive && page.choosing; onActivated: page.choose(3) }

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
                objectName: "titleLabel"
                Layout.fillWidth: true
                text: vm.locked ? qsTr("AI 小测") : qsTr("AI 魔法小测")
                font: Theme.restyled(page.theme.titleLarge.font, 0, Font.Bold)
                color: page.theme.onSurface
                horizontalAlignment: Text.AlignHCenter
            }
            Item { implicitWidth: backButton.implicitWidth }
        }
    }

    // ---- locked: the way to the settings ----
    ColumnLayout {
        objectName: "lockedView"
        visible: vm.locked && !vm.loading
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 14

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            iconName: "lock"
            width: 72
            height: 72
            sourceSize: Qt.size(72, 72)
            color: page.theme.hint
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("需要开启 AI 助手才能进行小测")
            font: Theme.restyled(page.theme.titleLarge.font, Theme.textSize.title, Font.Bold)
            color: page.theme.onSurface
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("请前往【设置】面板，开启 AI 助记并填入您的 API Key。")
            font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.body)
            color: page.theme.onSurfaceVariant
        }
        FilledButton {
            objectName: "goToSettings"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("前往设置")
            icon.source: "qrc:/assets/icons/settings.svg"
            Material.background: page.theme.primary
            Material.foreground: page.theme.onPrimary
            onClicked: page.goToSettings()
        }
    }

    // ---- the quiz ----
    Flickable {
        id: scroller

        visible: !vm.locked || vm.loading
        anchors.fill: parent
        contentWidth: width
        contentHeight: quiz.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: quiz

            x: (scroller.width - width) / 2
            y: 16
            width: Math.min(scroller.width - 32, 560)
            spacing: 16

            ColumnLayout {
                objectName: "loadingView"
                visible: vm.loading
                Layout.fillWidth: true
                Layout.topMargin: 60
                spacing: 16
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    running: vm.loading
                    Material.accent: page.theme.primary
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("AI 老师正在给你出题，请稍候...")
                    font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.body)
                    color: page.theme.onSurfaceVariant
                }
            }

            Card {
                objectName: "questionCard"
                visible: !vm.loading
                Layout.fillWidth: true
                padding: 20
                spacing: 12

                RowLayout {
                    Layout.fillWidth: true
                    Rectangle {
                        implicitWidth: typeText.implicitWidth + 20
                        implicitHeight: typeText.implicitHeight + 8
                        radius: height / 2
                        color: Qt.alpha(page.theme.primary, 0.12)
                        Label {
                            id: typeText
                            objectName: "typeLabel"
                            anchors.centerIn: parent
                            text: vm.typeLabel
                            font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.small, Font.Bold)
                            color: page.theme.primary
                        }
                    }
                    Item { Layout.fillWidth: true }
                    SpeakerButton {
                        objectName: "speakQuestion"
                        enabled: vm.hasQuestion
                        onClicked: vm.speakQuestion()
                    }
                }
                Label {
                    objectName: "questionText"
                    Layout.fillWidth: true
                    text: vm.questionText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.title, Font.Medium)
                    color: page.theme.onSurface
                }
            }

            // Options to tap, each with its number key.
            Repeater {
                objectName: "choiceRows"
                model: !vm.loading && !vm.evaluated ? vm.choices : []
                delegate: Card {
                    id: choiceCard
                    required property string modelData
                    required property int index
                    objectName: "choice" + index
                    Layout.fillWidth: true
                    padding: 16
                    clickable: !vm.submitting
                    opacity: vm.submitting ? 0.6 : 1
                    onClicked: vm.submitAnswer(modelData)
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        KeyCap { visible: index < 4; key: String(index + 1) }
                        Label {
                            Layout.fillWidth: true
                            text: choiceCard.modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.subtitle)
                            color: page.theme.onSurface
                        }
                    }
                }
            }

            // The typed answer.
            ColumnLayout {
                objectName: "typedAnswer"
                visible: !vm.loading && !vm.evaluated && vm.choices.length === 0 && vm.hasQuestion
                // The field takes the keys only while it is shown; otherwise the
                // number keys and Enter belong to the page's shortcuts.
                onVisibleChanged: visible ? answerField.forceActiveFocus() : page.forceActiveFocus()
                Layout.fillWidth: true
                spacing: 12
                TextField {
                    id: answerField
                    objectName: "answerField"
                    Layout.fillWidth: true
                    placeholderText: vm.inputHint
                    enabled: !vm.submitting
                    maximumLength: 200
                    selectByMouse: true
                    font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.subtitle)
                    color: page.theme.onSurface
                    placeholderTextColor: page.theme.hint
                    Material.accent: page.theme.primary
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    onAccepted: vm.submitAnswer(text)
                }
                FilledButton {
                    objectName: "submitButton"
                    Layout.fillWidth: true
                    implicitHeight: 50
                    enabled: !vm.submitting && answerField.text.trim() !== ""
                    text: vm.submitting ? "" : qsTr("提交答案")
                    Accessible.name: qsTr("提交答案")
                    font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.button, Font.Bold)
                    Material.background: page.theme.primary
                    Material.foreground: page.theme.onPrimary
                    onClicked: vm.submitAnswer(answerField.text)
                    KeyCap {
                        visible: !vm.submitting
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        key: "Enter"
                        tint: page.theme.onPrimary
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 26
                        height: 26
                        running: vm.submitting
                        visible: vm.submitting
                        Material.accent: page.theme.onPrimary
                    }
                }
            }

            // The grading.
            Rectangle {
                id: evaluationCard
                objectName: "evaluationCard"
                visible: vm.evaluated && !vm.loading
                Layout.fillWidth: true
                implicitHeight: evaluation.implicitHeight + 32
                radius: Theme.current.cardRadius
                readonly property color tint: vm.correct ? page.theme.success : page.theme.danger
                color: Qt.alpha(tint, 0.1)
                border.color: Qt.alpha(tint, 0.45)

                ColumnLayout {
                    id: evaluation
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 10
                    RowLayout {
                        spacing: 8
                        AppIcon {
                            iconName: vm.correct ? "check" : "close"
                            width: 28
                            height: 28
                            sourceSize: Qt.size(28, 28)
                            color: evaluationCard.tint
                        }
                        Label {
                            objectName: "verdict"
                            text: vm.correct ? qsTr("回答正确！") : qsTr("加油，再接再厉！")
                            font: Theme.restyled(page.theme.titleLarge.font, Theme.textSize.title, Font.Bold)
                            color: Theme.ink(evaluationCard.tint, Theme.current.card)
                        }
                    }
                    Label {
                        objectName: "feedback"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: vm.feedback
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.button)
                        color: page.theme.onSurface
                    }
                    RowLayout {
                        objectName: "followUpRow"
                        visible: vm.followUp !== ""
                        Layout.fillWidth: true
                        spacing: 8
                        AppIcon {
                            iconName: "person"
                            width: 20
                            height: 20
                            sourceSize: Qt.size(20, 20)
                            color: page.theme.primary
                        }
                        Label {
                            Layout.fillWidth: true
                            text: vm.followUp
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.body, Font.Medium)
                            color: page.theme.primary
                        }
                        SpeakerButton {
                            objectName: "speakFollowUp"
                            onClicked: vm.speakFollowUp()
                        }
                    }
                }
            }
            FilledButton {
                objectName: "nextButton"
                visible: vm.evaluated && !vm.loading
                Layout.fillWidth: true
                implicitHeight: 50
                text: qsTr("下一题")
                font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.button, Font.Bold)
                Material.background: page.theme.primary
                Material.foreground: page.theme.onPrimary
                onClicked: vm.nextQuestion()
                KeyCap {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    key: "Enter"
                    tint: page.theme.onPrimary
                }
            }
        }
    }

    MessageBar { id: messageBar; objectName: "messageBar" }
}
