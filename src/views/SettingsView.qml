import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The settings tab: one scrolling list of cards, each control ending in a
// view-model call. Texts, choices and rules come from SettingsViewModel.
Item {
    id: root

    readonly property var theme: Theme.current
    readonly property alias viewModel: vm
    readonly property color hintGrey: "#9e9e9e"
    readonly property color green: "#4caf50"

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    // Reading chineseScript here makes every binding that calls t() follow the script.
    function t(text) {
        return vm.chineseScript === ChineseScript.Traditional ? vm.t(text) : text
    }

    SettingsViewModel {
        id: vm

        manager: AppContext.settings
        onMessage: text => snackbar.show(text, root.theme.dark ? "#424242" : "#323232")
        onUpdateAvailable: (title, notes, url) => updateDialog.offer(title, notes, url)
    }

    // The three AI fields keep their text while the store's value stays put.
    Connections {
        target: vm
        function onBaseUrlTextChanged() {
            if (baseUrlField.text !== vm.baseUrlText)
                baseUrlField.text = vm.baseUrlText
        }
        function onModelTextChanged() {
            if (modelField.text !== vm.modelText)
                modelField.text = vm.modelText
        }
    }

    // Settings icons are line drawings, a little smaller, grey unless told.
    component Glyph: LineGlyph {
        implicitWidth: 22
        implicitHeight: 22
        color: root.hintGrey
    }

    component SectionHeader: Text {
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.leftMargin: 4
        font: Theme.restyled(Theme.current.bodySmall.font, 13, Font.Bold)
        color: root.hintGrey
    }

    component Card: Rectangle {
        default property alias content: body.data

        Layout.fillWidth: true
        implicitHeight: body.implicitHeight
        radius: Theme.current.cardRadius
        color: Theme.current.card

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: Theme.current.cardElevation
            anchors.bottomMargin: -Theme.current.cardElevation
            radius: parent.radius
            color: parent.color.a < 1 ? "transparent" : Theme.current.cardShadow
        }

        ColumnLayout {
            id: body

            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
        }
    }

    // A title, an optional subtitle, and the control on the right.
    component SettingRow: Item {
        id: row

        default property alias trailing: trailingBox.data
        property string title
        property string subtitle
        property bool clickable: false

        signal clicked()

        Layout.fillWidth: true
        implicitHeight: Math.max(64, texts.implicitHeight + 24, trailingBox.implicitHeight + 16)

        MouseArea {
            anchors.fill: parent
            enabled: row.clickable
            cursorShape: row.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: row.clicked()
        }

        ColumnLayout {
            id: texts

            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: trailingBox.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: row.title
                font: Theme.restyled(Theme.current.bodyLarge.font, 16, Font.Medium)
                color: Theme.current.onSurface
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                font: Theme.restyled(Theme.current.bodySmall.font, 13)
                color: Theme.current.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }

        Row {
            id: trailingBox

            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        implicitHeight: 1
        color: Theme.current.outlineVariant
        opacity: 0.6
    }

    component Choices: ComboBox {
        property var current

        implicitWidth: 150
        flat: true
        textRole: "label"
        valueRole: "value"
        font: Theme.restyled(Theme.current.bodyMedium.font, 13)
        Material.foreground: Theme.current.onSurface
        Material.accent: Theme.current.primary
        currentIndex: {
            count // re-run once the model is in
            return indexOfValue(current)
        }
    }

    component FieldLabel: Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        font: Theme.restyled(Theme.current.bodyMedium.font, 13, Font.Medium)
        color: Theme.current.onSurfaceVariant
    }

    component InputField: TextField {
        Layout.fillWidth: true
        font: Theme.restyled(Theme.current.bodyLarge.font, 15)
        color: Theme.current.onSurface
        placeholderTextColor: root.hintGrey
        Material.accent: Theme.current.primary
        selectByMouse: true
    }

    readonly property string chevronPath: "M9 6 L15 12 L9 18"
    readonly property string editPath: "M4 20 L4 16 L15 5 L19 9 L8 20 Z M13 7 L17 11"
    readonly property string infoPath: "M12 3 A9 9 0 1 0 12.01 3 Z M12 11 L12 16.5 M12 7.6 L12 7.7"
    readonly property string savePath: "M5 4 L16 4 L20 8 L20 20 L4 20 L4 4 Z M8 4 L8 9 L15 9 L15 4 M8 20 L8 14 L16 14 L16 20"

    Text {
        id: titleText

        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        height: 56
        verticalAlignment: Text.AlignVCenter
        text: root.t("设置")
        font: root.theme.titleLarge.font
        color: root.theme.titleLarge.color
    }

    Flickable {
        id: scroller

        objectName: "settingsScroller"
        anchors.top: titleText.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column

            x: 16
            y: 0
            width: scroller.width - 32
            spacing: 10

            // ---- basics ----
            SectionHeader { text: root.t("基础设置") }

            Card {
                SettingRow {
                    objectName: "currentPackRow"
                    title: root.t("当前学习书籍")
                    subtitle: AppContext.pack.state.hasCurrentPack
                              ? AppContext.pack.state.currentPack.titleIn(vm.chineseScript) : "未选择"
                    clickable: true
                    onClicked: Router.push("/pack-selection")
                    Glyph { stroke: root.chevronPath }
                }
            }
            Card {
                SettingRow {
                    objectName: "userNameRow"
                    title: root.t("称谓/姓名")
                    subtitle: vm.settings.userName
                    clickable: true
                    onClicked: nameDialog.openWith(vm.settings.userName)
                    Glyph { stroke: root.editPath }
                }
            }
            Card {
                SettingRow {
                    title: root.t("学习偏好")
                    subtitle: vm.learningPreferenceLabel
                    Choices {
                        objectName: "preferenceChoices"
                        implicitWidth: 215
                        model: vm.learningPreferenceChoices
                        current: vm.settings.learningPreference
                        onActivated: vm.chooseLearningPreference(currentValue)
                    }
                }
            }
            Card {
                SettingRow {
                    title: root.t("语言与简繁体")
                    subtitle: vm.chineseScriptLabel
                    Choices {
                        objectName: "scriptChoices"
                        model: vm.chineseScriptChoices
                        current: vm.chineseScript
                        onActivated: vm.chooseChineseScript(currentValue)
                    }
                }
            }
            Card {
                SettingRow {
                    title: root.t("发音口音")
                    subtitle: vm.accentLabel
                    Choices {
                        objectName: "accentChoices"
                        model: vm.accentChoices
                        current: vm.settings.accent
                        onActivated: vm.chooseAccent(currentValue)
                    }
                }
            }
            Card {
                SettingRow {
                    title: root.t("界面主题")
                    subtitle: vm.themeLabel
                    Switch {
                        objectName: "themeSwitch"
                        checked: vm.darkTheme
                        Material.accent: root.theme.primary
                        onToggled: vm.setDarkTheme(checked)
                    }
                }
            }
            Card {
                SettingRow {
                    title: root.t("自动发音")
                    subtitle: root.t("卡片翻转后自动播放发音")
                    Switch {
                        objectName: "autoSpeakSwitch"
                        checked: vm.settings.autoSpeakCard
                        Material.accent: root.theme.primary
                        onToggled: vm.setAutoSpeakCard(checked)
                    }
                }
            }

            // ---- study plan ----
            SectionHeader { text: root.t("学习计划设置") }

            Card {
                SettingRow {
                    title: root.t("每日新词数")
                    Choices {
                        objectName: "newLimitChoices"
                        implicitWidth: 90
                        model: vm.newLimitChoices
                        textRole: ""
                        valueRole: ""
                        currentIndex: model.indexOf(vm.settings.dailyNewLimit)
                        onActivated: index => vm.chooseNewLimit(model[index])
                    }
                    ToolButton {
                        objectName: "newLimitEdit"
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 40
                        implicitHeight: 40
                        contentItem: Item {
                            Glyph { anchors.centerIn: parent; stroke: root.editPath }
                        }
                        onClicked: limitDialog.openFor(false)
                    }
                }
                Divider {}
                SettingRow {
                    title: root.t("每日复习数")
                    Choices {
                        objectName: "reviewLimitChoices"
                        implicitWidth: 90
                        model: vm.reviewLimitChoices
                        textRole: ""
                        valueRole: ""
                        currentIndex: model.indexOf(vm.settings.dailyReviewLimit)
                        onActivated: index => vm.chooseReviewLimit(model[index])
                    }
                    ToolButton {
                        objectName: "reviewLimitEdit"
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 40
                        implicitHeight: 40
                        contentItem: Item {
                            Glyph { anchors.centerIn: parent; stroke: root.editPath }
                        }
                        onClicked: limitDialog.openFor(true)
                    }
                }
            }

            // ---- reminders ----
            SectionHeader { text: root.t("提醒设置") }

            Card {
                SettingRow {
                    title: root.t("每日学习提醒")
                    subtitle: root.t("开启每日背单词提醒，保持习惯")
                    Switch {
                        objectName: "reminderSwitch"
                        checked: vm.settings.notificationEnabled
                        Material.accent: root.theme.primary
                        onToggled: vm.setNotificationEnabled(checked)
                    }
                }
                Divider { visible: vm.reminderTimeVisible }
                SettingRow {
                    objectName: "reminderTimeRow"
                    visible: vm.reminderTimeVisible
                    title: root.t("提醒时间")
                    clickable: true
                    onClicked: timeDialog.openAt(vm.settings.reminderHour, vm.settings.reminderMinute)
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: vm.reminderTimeText
                        font: Theme.restyled(root.theme.bodyLarge.font, 16, Font.DemiBold)
                        color: root.theme.primary
                    }
                    Glyph { anchors.verticalCenter: parent.verticalCenter; stroke: root.chevronPath }
                }
            }

            // ---- AI assistant ----
            SectionHeader { text: root.t("AI 助手设置") }

            Card {
                SettingRow {
                    title: root.t("开启 AI 助记与讲解")
                    subtitle: root.t("使用大语言模型智能解释单词和造句")
                    Switch {
                        objectName: "aiSwitch"
                        checked: vm.settings.aiEnabled
                        Material.accent: root.theme.primary
                        onToggled: vm.setAiEnabled(checked)
                    }
                }

                Divider { visible: vm.settings.aiEnabled }
                SettingRow {
                    visible: vm.settings.aiEnabled
                    title: root.t("大模型提供商")
                    Choices {
                        objectName: "providerChoices"
                        implicitWidth: 170
                        model: vm.providerChoices
                        current: vm.settings.aiProvider
                        onActivated: vm.chooseProvider(currentValue)
                    }
                }

                ColumnLayout {
                    objectName: "aiFields"
                    visible: vm.settings.aiEnabled
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 16
                    spacing: 2

                    FieldLabel { text: root.t("API Key / 密钥") }
                    InputField {
                        id: apiKeyField
                        objectName: "apiKeyField"
                        placeholderText: root.t("输入 API Key")
                        echoMode: TextInput.Password
                        passwordCharacter: "•"
                    }
                    FieldLabel { text: root.t("接口地址 (Base URL)") }
                    InputField {
                        id: baseUrlField
                        objectName: "baseUrlField"
                        placeholderText: root.t("输入 API 接口基础地址")
                        Component.onCompleted: text = vm.baseUrlText
                        onTextEdited: vm.baseUrlText = text
                    }
                    FieldLabel { text: root.t("模型名称 (Model)") }
                    InputField {
                        id: modelField
                        objectName: "modelField"
                        placeholderText: root.t("输入大模型名称，例如 deepseek-chat")
                        Component.onCompleted: text = vm.modelText
                        onTextEdited: vm.modelText = text
                    }

                    Button {
                        id: saveAiButton
                        objectName: "saveAiButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        implicitHeight: 48
                        text: root.t("保存配置")
                        font: root.theme.buttonFont
                        onClicked: snackbar.show(vm.saveAiConfig(apiKeyField.text), root.green)
                        background: Rectangle {
                            radius: root.theme.buttonRadius
                            color: saveAiButton.down ? Qt.darker(root.theme.buttonBackground, 1.15)
                                                     : root.theme.buttonBackground
                        }
                        contentItem: Row {
                            spacing: 8
                            Item {
                                // centres the icon and label together
                                width: (saveAiButton.availableWidth - saveIcon.width - saveLabel.implicitWidth - 8) / 2
                                height: 1
                            }
                            Glyph {
                                id: saveIcon
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                height: 20
                                stroke: root.savePath
                                color: root.theme.buttonForeground
                            }
                            Label {
                                id: saveLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: saveAiButton.text
                                font: saveAiButton.font
                                color: root.theme.buttonForeground
                            }
                        }
                    }
                }
            }

            // ---- version ----
            SectionHeader { text: "版本与更新" }

            Card {
                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 12

                    Glyph {
                        stroke: root.infoPath
                        color: root.theme.primary
                        width: 26
                        height: 26
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: "当前版本"
                            font: Theme.restyled(root.theme.bodyLarge.font, 16, Font.Medium)
                            color: root.theme.onSurface
                        }
                        Text {
                            text: vm.versionLine
                            font: Theme.restyled(root.theme.bodySmall.font, 13)
                            color: root.theme.onSurfaceVariant
                        }
                    }
                    Button {
                        id: checkButton
                        objectName: "checkUpdateButton"
                        enabled: !vm.checking
                        flat: true
                        text: "检查更新"
                        font: Theme.restyled(root.theme.bodyMedium.font, 14, Font.DemiBold)
                        Material.foreground: root.theme.primary
                        onClicked: vm.checkForUpdates()
                        contentItem: Item {
                            implicitWidth: checkLabel.implicitWidth
                            implicitHeight: checkLabel.implicitHeight
                            Label {
                                id: checkLabel
                                anchors.centerIn: parent
                                visible: !vm.checking
                                text: checkButton.text
                                font: checkButton.font
                                color: root.theme.primary
                            }
                            BusyIndicator {
                                anchors.centerIn: parent
                                visible: vm.checking
                                running: vm.checking
                                width: 22
                                height: 22
                                Material.accent: root.theme.primary
                            }
                        }
                    }
                }
            }

            // ---- closing block ----
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 24
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: vm.productName
                    font: Theme.restyled(root.theme.titleLarge.font, 18, Font.Bold)
                    color: root.theme.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: vm.closingVersion
                    font: Theme.restyled(root.theme.bodySmall.font, 12)
                    color: root.hintGrey
                }
            }
        }
    }

    // ---- dialogs ----
    component Wheel: Tumbler {
        visibleItemCount: 5
        implicitWidth: 64
        implicitHeight: 200
        delegate: Component {
            Text {
                required property int index
                text: (index < 10 ? "0" : "") + index
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.restyled(Theme.current.bodyLarge.font, 22, Font.DemiBold)
                color: Tumbler.tumbler.currentIndex === index ? Theme.current.primary
                                                             : Theme.current.onSurfaceVariant
                opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
            }
        }
    }

    component DialogButton: Button {
        flat: true
        font: Theme.restyled(Theme.current.bodyMedium.font, 14, Font.DemiBold)
        Material.foreground: Theme.current.primary
    }

    Dialog {
        id: limitDialog

        property bool review: false

        function openFor(isReview) {
            review = isReview
            limitField.text = String(isReview ? vm.settings.dailyReviewLimit : vm.settings.dailyNewLimit)
            open()
            limitField.forceActiveFocus()
        }

        objectName: "limitDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 340)
        modal: true
        title: root.t(review ? "自定义每日复习数" : "自定义每日新词数")
        font: root.theme.bodyLarge.font
        Material.background: root.theme.surface
        Material.foreground: root.theme.onSurface

        TextField {
            id: limitField
            width: parent.width
            placeholderText: "请输入正整数数值"
            inputMethodHints: Qt.ImhDigitsOnly
            font: Theme.restyled(root.theme.bodyLarge.font, 16)
            color: root.theme.onSurface
            Material.accent: root.theme.primary
            onAccepted: limitOk.clicked()
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                text: "取消"
                onClicked: limitDialog.close()
            }
            DialogButton {
                id: limitOk
                text: "确定"
                onClicked: {
                    if (limitDialog.review)
                        vm.applyReviewLimitText(limitField.text)
                    else
                        vm.applyNewLimitText(limitField.text)
                    limitDialog.close()
                }
            }
        }
    }

    Dialog {
        id: nameDialog

        function openWith(name) {
            nameField.text = name
            open()
            nameField.forceActiveFocus()
        }

        objectName: "nameDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 340)
        modal: true
        title: root.t("修改称谓")
        font: root.theme.bodyLarge.font
        Material.background: root.theme.surface
        Material.foreground: root.theme.onSurface

        TextField {
            id: nameField
            width: parent.width
            maximumLength: 10
            placeholderText: root.t("输入称谓，例如：澜朵")
            font: Theme.restyled(root.theme.bodyLarge.font, 16)
            color: root.theme.onSurface
            Material.accent: root.theme.primary
            onAccepted: nameSave.clicked()
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                text: root.t("取消")
                onClicked: nameDialog.close()
            }
            DialogButton {
                id: nameSave
                text: root.t("保存")
                onClicked: {
                    vm.applyUserName(nameField.text)
                    nameDialog.close()
                }
            }
        }
    }

    // The reminder time picker: an hour and a minute wheel.
    Dialog {
        id: timeDialog

        function openAt(hour, minute) {
            hourWheel.currentIndex = hour
            minuteWheel.currentIndex = minute
            open()
        }

        objectName: "timeDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: root.t("提醒时间")
        font: root.theme.bodyLarge.font
        Material.background: root.theme.surface
        Material.foreground: root.theme.onSurface
        Material.accent: root.theme.primary

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Wheel { id: hourWheel; model: 24 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: ":"
                font: Theme.restyled(root.theme.bodyLarge.font, 22, Font.Bold)
                color: root.theme.onSurface
            }
            Wheel { id: minuteWheel; model: 60 }
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                text: "取消"
                onClicked: timeDialog.close()
            }
            DialogButton {
                text: "确定"
                onClicked: {
                    vm.chooseReminderTime(hourWheel.currentIndex, minuteWheel.currentIndex)
                    timeDialog.close()
                }
            }
        }
    }

    Dialog {
        id: updateDialog

        property string url

        function offer(heading, notes, address) {
            title = heading
            notesText.text = notes
            url = address
            open()
        }

        objectName: "updateDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 360)
        modal: true
        font: root.theme.bodyLarge.font
        Material.background: root.theme.surface
        Material.foreground: root.theme.onSurface

        ColumnLayout {
            width: parent.width
            spacing: 8
            Text {
                text: "更新内容："
                font: Theme.restyled(root.theme.bodyLarge.font, 15, Font.Bold)
                color: root.theme.onSurface
            }
            Text {
                id: notesText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font: Theme.restyled(root.theme.bodyMedium.font, 14)
                color: root.theme.onSurfaceVariant
            }
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                text: "暂不更新"
                onClicked: updateDialog.close()
            }
            DialogButton {
                text: "立即去下载"
                onClicked: {
                    updateDialog.close()
                    const address = updateDialog.url
                    if (address !== "" && !Qt.openUrlExternally(address))
                        vm.reportLaunchFailure(address)
                }
            }
        }
    }

    // A floating message bar above the bottom edge.
    Rectangle {
        id: snackbar

        function show(text, tint) {
            snackText.text = text
            color = tint
            visible = true
            snackTimer.restart()
        }

        objectName: "snackbar"
        visible: false
        z: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        implicitHeight: snackText.implicitHeight + 28
        radius: 8

        Label {
            id: snackText
            anchors.fill: parent
            anchors.margins: 14
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            font: Theme.restyled(root.theme.bodyMedium.font, 14)
            color: "white"
        }

        Timer {
            id: snackTimer
            interval: 2500
            onTriggered: snackbar.visible = false
        }
    }
}
