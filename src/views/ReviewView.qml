import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The practice tab: dashboard and mistakes book, or the quiz while one runs.
// Keyboard in the quiz: 1–4 choose, Enter checks a spelling or goes on, Esc closes.
Page {
    id: page

    // 0: follow the shared review tab; 1: open on the mistakes book.
    property int initialTab: 0

    readonly property var theme: Theme.current
    readonly property alias viewModel: vm
    readonly property alias tabBar: tabBar

    background: Rectangle { color: page.theme.background }

    ReviewViewModel {
        id: vm
        studyState: AppContext.study.state
        packState: AppContext.pack.state
        settings: AppContext.settings.state
        onMessage: (text, tint) => snack.show(text, tint)
    }

    // ---- tabs, both ways with the shared review tab ----
    property bool tabsReady: false
    // On its own route: leaving mid-quiz closes it, so the counts elsewhere follow the answers.
    StackView.onRemoved: vm.closeQuiz()
    Component.onCompleted: {
        tabBar.currentIndex = vm.startTab(page.initialTab, AppContext.reviewTab)
        tabsReady = true
    }
    Connections {
        target: AppContext
        function onReviewTabChanged() {
            if (AppContext.reviewTab !== tabBar.currentIndex)
                tabBar.currentIndex = AppContext.reviewTab
        }
    }

    // ---- keyboard ----
    readonly property bool quizKeys: vm.quizRunning && page.visible
                                     && (page.StackView.view === null || page.StackView.status === StackView.Active)
    readonly property bool choosing: page.quizKeys && !vm.finished && !vm.answered && vm.mode !== QuizMode.Spelling
    function choose(index) {
        if (index < vm.options.length)
            vm.chooseOption(vm.options[index])
    }
    Shortcut { sequence: "1"; enabled: page.choosing; onActivated: page.choose(0) }
    Shortcut { sequence: "2"; enabled: page.choosing; onActivated: page.choose(1) }
    Shortcut { sequence: "3"; enabled: page.choosing; onActivated: page.choose(2) }
    Shortcut { sequence: "4"; enabled: page.choosing; onActivated: page.choose(3) }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: page.quizKeys && (vm.finished || vm.answered || vm.mode === QuizMode.Spelling)
        onActivated: {
            if (vm.finished)
                vm.closeQuiz()
            else if (vm.answered)
                vm.next()
            else
                vm.submitSpelling()
        }
    }
    Shortcut { sequence: "Esc"; enabled: page.quizKeys; onActivated: vm.closeQuiz() }

    component ReviewTab: TabButton {
        id: reviewTab

        background: PressFeedback { control: reviewTab; implicitHeight: reviewTab.Material.touchTarget; radius: 0 }
        focusPolicy: Qt.NoFocus
        font: Theme.restyled(page.theme.labelLarge.font, Theme.textSize.button, Font.Bold)
        Material.foreground: page.theme.onSurfaceVariant
    }

    // A full-width quiz button with an optional key cap at its right.
    component QuizButton: Button {
        id: quizButton
        property color fillColor: page.theme.card
        property color textColor: page.theme.onSurface
        property color borderColor: page.theme.outlineVariant
        property string key
        Layout.fillWidth: true
        // A sentence among sentences takes more than one line.
        implicitHeight: Math.max(52, contentItem.implicitHeight + 24)
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: 12
            color: quizButton.down ? Qt.darker(quizButton.fillColor, 1.12) : quizButton.fillColor
            border.width: 1
            border.color: quizButton.borderColor
            KeyCap {
                visible: quizButton.key !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.rightMargin: 12
                key: quizButton.key
                tint: quizButton.textColor
            }
        }
        contentItem: Label {
            text: quizButton.text
            textFormat: Text.PlainText
            color: quizButton.textColor
            font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.subtitle, Font.Bold)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            leftPadding: quizButton.key !== "" ? 44 : 8
            rightPadding: leftPadding
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }

    header: Item {
        implicitHeight: vm.quizRunning ? quizBar.implicitHeight : tabsHeader.implicitHeight

        // ---- tabs header ----
        Rectangle {
            id: tabsHeader
            visible: !vm.quizRunning
            width: parent.width
            implicitHeight: tabsColumn.implicitHeight
            color: page.theme.background
            ColumnLayout {
                id: tabsColumn
                width: parent.width
                spacing: 0
                Label {
                    objectName: "reviewTitle"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                    leftPadding: 16
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("强化练习 & 错题")
                    font: Theme.restyled(page.theme.titleLarge.font, 0, Font.Bold)
                    color: page.theme.onSurface
                }
                TabBar {
                    id: tabBar
                    objectName: "reviewTabBar"
                    Layout.fillWidth: true
                    Material.background: page.theme.background
                    Material.accent: page.theme.primary
                    onCurrentIndexChanged: {
                        if (page.tabsReady && AppContext.reviewTab !== currentIndex)
                            AppContext.reviewTab = currentIndex
                    }
                    ReviewTab {
                        objectName: "reviewTab0"
                        text: qsTr("做练习")
                    }
                    ReviewTab {
                        objectName: "reviewTab1"
                        text: qsTr("错题本")
                    }
                }
            }
        }

        // ---- quiz header ----
        ToolBar {
            id: quizBar
            visible: vm.quizRunning
            width: parent.width
            Material.background: page.theme.background
            Material.elevation: 0
            RowLayout {
                anchors.fill: parent
                spacing: 0
                EscapeButton {
                    id: closeButton
                    objectName: "quizCloseButton"
                    onClicked: vm.closeQuiz()
                    Accessible.name: qsTr("关闭")
                }
                Label {
                    objectName: "quizTitle"
                    Layout.fillWidth: true
                    text: vm.quizTitle
                    font: Theme.restyled(page.theme.titleLarge.font, Theme.textSize.subtitle, Font.Bold)
                    color: page.theme.onSurface
                    horizontalAlignment: Text.AlignHCenter
                }
                Label {
                    objectName: "quizCounter"
                    Layout.preferredWidth: closeButton.implicitWidth
                    visible: !vm.finished
                    text: vm.counterText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    color: page.theme.onSurfaceVariant
                    font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.body, Font.DemiBold)
                }
                Item {
                    visible: vm.finished
                    implicitWidth: closeButton.implicitWidth
                }
            }
        }
    }

    // ---- the two tab pages; kept alive under the quiz so the tab survives it ----
    SwipeView {
        id: pages
        objectName: "reviewPages"
        anchors.fill: parent
        visible: !vm.quizRunning
        clip: true
        currentIndex: tabBar.currentIndex
        onCurrentIndexChanged: {
            if (tabBar.currentIndex !== currentIndex)
                tabBar.currentIndex = currentIndex
        }

        // Practice dashboard.
        Flickable {
            contentWidth: width
            contentHeight: dashboard.implicitHeight + 32
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ColumnLayout {
                id: dashboard
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 14

                Repeater {
                    model: vm.dashboardCards
                    delegate: Card {
                        id: dashCard
                        required property var modelData
                        required property int index
                        readonly property color tint: page.theme.dark ? Qt.lighter(modelData.colour, 1.35)
                                                                      : modelData.colour
                        objectName: "dashboardCard" + index
                        Layout.fillWidth: true
                        padding: 16
                        spacing: 8
                        color: page.theme.dark ? Qt.alpha(modelData.colour, 0.16) : Qt.alpha(modelData.colour, 0.07)
                        border.width: 1
                        border.color: Qt.alpha(modelData.colour, 0.3)

                        Label {
                            Layout.fillWidth: true
                            text: dashCard.modelData.title
                            color: Theme.ink(dashCard.tint, Qt.tint(page.theme.background, dashCard.color))
                            font: Theme.restyled(page.theme.titleLarge.font, Theme.textSize.title, Font.Bold)
                            wrapMode: Text.Wrap
                        }
                        Label {
                            Layout.fillWidth: true
                            text: dashCard.modelData.description
                            color: page.theme.onSurfaceVariant
                            font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.note)
                            lineHeight: 1.4
                            wrapMode: Text.Wrap
                        }
                        Button {
                            id: startButton
                            objectName: "startButton" + dashCard.index
                            Layout.alignment: Qt.AlignRight
                            focusPolicy: Qt.NoFocus
                            text: qsTr("开始练习")
                            onClicked: {
                                if (dashCard.modelData.route !== "")
                                    Router.push(dashCard.modelData.route)
                                else
                                    vm.startPackQuiz(dashCard.modelData.mode)
                            }
                            background: Rectangle {
                                implicitWidth: 96
                                implicitHeight: 36
                                radius: 18
                                // Deep enough for its white label.
                                readonly property color fill: Theme.ink(dashCard.modelData.colour, "white")
                                color: startButton.down ? Qt.darker(fill, 1.15) : fill
                            }
                            contentItem: Label {
                                text: startButton.text
                                color: "white"
                                font: Theme.restyled(page.theme.labelLarge.font, Theme.textSize.body, Font.Bold)
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
            }
        }

        // Mistakes book.
        Item {
            objectName: "mistakesBook"
            readonly property bool empty: vm.mistakes.totalCount === 0

            ColumnLayout {
                objectName: "noMistakes"
                visible: parent.empty
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "🎉"
                    font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.hero)
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("暂无错词，继续保持哦！")
                    color: page.theme.onSurface
                    font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.button, Font.Bold)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }

            ColumnLayout {
                visible: !parent.empty
                anchors.fill: parent
                spacing: 0
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: headerText.implicitHeight + 20
                    color: Qt.alpha(page.theme.primary, 0.08)
                    Label {
                        id: headerText
                        objectName: "mistakesHeader"
                        anchors.verticalCenter: parent.verticalCenter
                        x: 16
                        text: vm.mistakeHeader
                        color: page.theme.primary
                        font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.note, Font.Bold)
                    }
                }
                ListView {
                    id: mistakeList
                    objectName: "mistakeList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 8
                    topMargin: 12
                    bottomMargin: 12
                    model: vm.mistakes
                    delegate: Card {
                        id: row
                        required property string title
                        required property string meaning
                        required property string detail
                        required property int index
                        x: 16
                        width: mistakeList.width - 32
                        padding: 12
                        implicitHeight: Math.max(rowLayout.implicitHeight + 24, 64)
                        radius: 12
                        border.width: 1
                        border.color: Qt.alpha(page.theme.outlineVariant, 0.6)
                        RowLayout {
                            id: rowLayout
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.leftMargin: 4
                            spacing: 12
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    Layout.fillWidth: true
                                    visible: text !== ""
                                    text: row.title
                                    textFormat: Text.PlainText
                                    color: page.theme.primary
                                    font: Theme.headingFont(Theme.textSize.title, Font.Bold)
                                    elide: Text.ElideRight
                                }
                                Label {
                                    Layout.fillWidth: true
                                    visible: text !== ""
                                    text: row.meaning
                                    textFormat: Text.PlainText
                                    color: page.theme.onSurface
                                    font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.body)
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: row.detail
                                    textFormat: Text.PlainText
                                    color: page.theme.hint
                                    font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.caption)
                                    elide: Text.ElideRight
                                }
                            }
                            Button {
                                id: retryButton
                                objectName: "retryButton" + row.index
                                focusPolicy: Qt.NoFocus
                                text: qsTr("重新挑战")
                                onClicked: vm.retry(row.index)
                                Material.elevation: 2
                                background: Rectangle {
                                    implicitWidth: 84
                                    implicitHeight: 34
                                    radius: 17
                                    color: retryButton.down ? Qt.darker(page.theme.primary, 1.15) : page.theme.primary
                                    Rectangle {
                                        z: -1
                                        anchors.fill: parent
                                        anchors.topMargin: 2
                                        anchors.bottomMargin: -2
                                        radius: parent.radius
                                        color: page.theme.cardShadow
                                    }
                                }
                                contentItem: Label {
                                    text: retryButton.text
                                    color: page.theme.onPrimary
                                    font: Theme.restyled(page.theme.labelLarge.font, Theme.textSize.note, Font.Bold)
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- quiz ----
    Flickable {
        id: quiz
        objectName: "quizScreen"
        anchors.fill: parent
        visible: vm.quizRunning && !vm.finished
        contentWidth: width
        contentHeight: quizColumn.implicitHeight + 40
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: quizColumn
            x: 20
            y: 8
            width: parent.width - 40
            spacing: 18

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 6
                radius: 3
                color: page.theme.divider
                Rectangle {
                    objectName: "quizProgress"
                    width: parent.width * vm.progress
                    height: parent.height
                    radius: 3
                    color: page.theme.primary
                    Behavior on width { NumberAnimation { duration: 200 } }
                }
            }

            // Prompt: listening.
            ColumnLayout {
                visible: vm.mode === QuizMode.Listening
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                spacing: 4
                SpeakerButton {
                    objectName: "listenButton"
                    Layout.alignment: Qt.AlignHCenter
                    // The artwork leaves a margin in its box; a larger icon keeps the 72 px figure.
                    iconSize: 80
                    implicitWidth: 92
                    implicitHeight: 92
                    onClicked: vm.speakWord()
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("点击播放声音")
                    color: page.theme.hint
                    font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.note)
                }
            }

            // Prompt: meaning.
            Label {
                objectName: "meaningPrompt"
                visible: vm.meaningPromptShown
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.bottomMargin: 12
                text: vm.promptMeaning
                textFormat: Text.PlainText
                color: page.theme.onSurface
                font: Theme.restyled(page.theme.headlineMedium.font, Theme.textSize.headlineLarge, Font.Bold)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            // Prompt: spelling.
            ColumnLayout {
                visible: vm.mode === QuizMode.Spelling
                Layout.fillWidth: true
                Layout.topMargin: 16
                spacing: 12
                Label {
                    objectName: "spellingPrompt"
                    Layout.fillWidth: true
                    text: vm.promptMeaning
                    textFormat: Text.PlainText
                    color: page.theme.onSurface
                    font: Theme.restyled(page.theme.headlineMedium.font, Theme.textSize.headline, Font.Bold)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                TextField {
                    id: spellingField
                    objectName: "spellingField"
                    Layout.fillWidth: true
                    enabled: !vm.answered
                    placeholderText: qsTr("输入拼写")
                    text: vm.spellingInput
                    onTextEdited: vm.spellingInput = text
                    rightPadding: fieldSpeaker.width + 8
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    color: page.theme.onSurface
                    font: {
                        const f = Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.title, Font.Bold)
                        f.letterSpacing = 1.5
                        return f
                    }
                    Material.accent: page.theme.primary
                    background: Rectangle {
                        implicitHeight: 52
                        radius: 8
                        color: "transparent"
                        border.width: spellingField.activeFocus ? 2 : 1
                        border.color: spellingField.activeFocus ? page.theme.primary : page.theme.outline
                    }
                    leftPadding: 14
                    SpeakerButton {
                        id: fieldSpeaker
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        iconSize: 28
                        implicitWidth: 44
                        implicitHeight: 44
                        onClicked: vm.speakWord()
                    }
                }
                Button {
                    id: hintButton
                    objectName: "hintButton"
                    background: PressFeedback { control: hintButton }
                    visible: !vm.hintShown
                    Layout.alignment: Qt.AlignHCenter
                    flat: true
                    focusPolicy: Qt.NoFocus
                    text: qsTr("提示")
                    font: Theme.restyled(page.theme.labelLarge.font, Theme.textSize.body, Font.DemiBold)
                    Material.foreground: page.theme.primary
                    onClicked: vm.showHint()
                }
                Label {
                    objectName: "hintLabel"
                    visible: vm.hintShown
                    Layout.alignment: Qt.AlignHCenter
                    text: vm.hintText
                    color: Theme.ink(page.theme.warning, Theme.current.background)
                    font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.body, Font.Bold)
                }
            }

            // Verdict.
            Rectangle {
                objectName: "verdictBox"
                visible: vm.answered
                Layout.fillWidth: true
                implicitHeight: verdictColumn.implicitHeight + 28
                radius: 12
                readonly property color tint: vm.correct ? page.theme.success : page.theme.danger
                color: Qt.alpha(tint, 0.12)
                border.width: 1
                border.color: tint
                ColumnLayout {
                    id: verdictColumn
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 6
                    Label {
                        objectName: "verdictText"
                        Layout.fillWidth: true
                        text: vm.correct ? qsTr("你做对了！") : qsTr("做错了，正确答案是：")
                        color: Theme.ink(parent.parent.tint, Theme.current.card)
                        font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.button, Font.Bold)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    Label {
                        Layout.fillWidth: true
                        text: vm.current.word
                        textFormat: Text.PlainText
                        color: page.theme.onSurface
                        font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.titleLarge, Font.Bold)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
            }

            // Answers.
            ColumnLayout {
                visible: !vm.answered && vm.mode !== QuizMode.Spelling
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 12
                Repeater {
                    model: vm.options
                    delegate: QuizButton {
                        required property string modelData
                        required property int index
                        objectName: "option" + index
                        text: modelData
                        key: index < 4 ? String(index + 1) : ""
                        onClicked: vm.chooseOption(modelData)
                    }
                }
            }
            QuizButton {
                objectName: "checkButton"
                visible: !vm.answered && vm.mode === QuizMode.Spelling
                text: qsTr("检查答案")
                key: "Enter"
                fillColor: page.theme.buttonBackground
                textColor: page.theme.buttonForeground
                borderColor: "transparent"
                onClicked: vm.submitSpelling()
            }
            QuizButton {
                objectName: "nextButton"
                visible: vm.answered
                text: qsTr("下一题")
                key: "Enter"
                fillColor: page.theme.primary
                textColor: "white"
                borderColor: "transparent"
                onClicked: vm.next()
            }
        }
    }

    // ---- the round's summary ----
    Flickable {
        objectName: "quizSummary"
        anchors.fill: parent
        visible: vm.quizRunning && vm.finished
        contentWidth: width
        contentHeight: summaryColumn.implicitHeight + 48
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: summaryColumn
            x: 20
            y: 24
            width: parent.width - 40
            spacing: 16

            Label {
                objectName: "summaryTitle"
                Layout.fillWidth: true
                text: vm.summaryTitle
                textFormat: Text.PlainText
                color: page.theme.onSurface
                font: Theme.headingFont(Theme.textSize.headline, Font.Bold)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "summaryLine"
                Layout.fillWidth: true
                text: vm.summaryLine
                textFormat: Text.PlainText
                color: page.theme.onSurfaceVariant
                font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.subtitle, Font.DemiBold)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Label {
                visible: vm.wrongWords.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: qsTr("再看看这些词：")
                color: Theme.ink(page.theme.danger, Theme.current.background)
                font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.body, Font.Bold)
            }
            Repeater {
                model: vm.wrongWords
                delegate: Card {
                    id: wordCard
                    required property string modelData
                    required property int index
                    objectName: "summaryWord" + index
                    Layout.fillWidth: true
                    padding: 12
                    border.width: 1
                    border.color: Qt.alpha(page.theme.danger, 0.3)
                    Label {
                        Layout.fillWidth: true
                        text: wordCard.modelData
                        textFormat: Text.PlainText
                        color: page.theme.primary
                        font: Theme.headingFont(Theme.textSize.title, Font.Bold)
                        wrapMode: Text.Wrap
                    }
                }
            }
            QuizButton {
                objectName: "summaryDoneButton"
                Layout.topMargin: 8
                text: qsTr("完成")
                key: "Enter"
                fillColor: page.theme.primary
                textColor: "white"
                borderColor: "transparent"
                onClicked: vm.closeQuiz()
            }
        }
    }

    // Give the spelling field the keyboard when a spelling question appears.
    Connections {
        target: vm
        function onQuizChanged() {
            if (vm.quizRunning && vm.mode === QuizMode.Spelling && !vm.answered)
                spellingField.forceActiveFocus()
        }
    }

    // The floating message bar; the view-model gives the colour.
    MessageBar {
        id: snack
        objectName: "snackBar"
        timeout: 4000
    }
}
