import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import QtQuick.Dialogs
import QtQuick.Shapes
import QtQuick.Templates as T
import Lumora

// The settings tab: one scrolling list of cards, each control ending in a
// view-model call. Choices, the texts they compose and the rules come from
// SettingsViewModel; fixed labels are written here.
Item {
    id: root

    readonly property var theme: Theme.current
    readonly property alias viewModel: vm

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    SettingsViewModel {
        id: vm

        manager: AppContext.settings
        onMessage: text => messageBar.show(text)
        onAiConfigSaved: (text, safe) => messageBar.show(text, safe ? root.theme.success : root.theme.warning)
        onUpdateAvailable: (title, notes, url) => updateDialog.offer(title, notes, url)
    }

    AccountViewModel {
        id: account

        sync: AppContext.sync
    }
    // The keychain (the stored login, the AI key) is read when the tab is first
    // shown, not at start: a locked keyring asks for its password only when it matters.
    function opened() {
        account.open()
        vm.open()
    }
    onVisibleChanged: if (visible) opened()
    Component.onCompleted: if (visible) opened()

    FileDialog {
        id: avatarPicker

        title: qsTr("选择头像图片")
        nameFilters: [qsTr("图片 (*.png *.jpg *.jpeg *.webp *.gif)")]
        onAccepted: account.uploadAvatarFile(selectedFile)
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

    // Line icons of the rows, a little smaller than the kit's, grey unless told.
    component RowIcon: AppIcon {
        width: 22
        height: 22
        sourceSize: Qt.size(22, 22)
        color: Theme.current.hint
    }

    component SettingsCard: Card {
        Layout.fillWidth: true
    }

    component SectionHeader: SectionHeading {
        Layout.topMargin: 12
        Layout.leftMargin: 4
    }

    // A title, an optional subtitle, and the control on the right.
    component SettingRow: Item {
        id: row

        default property alias trailing: trailingBox.data
        property string title
        property string subtitle
        property bool clickable: false
        // The row's drop-down: a click anywhere on the row opens it.
        property ComboBox menu: null

        signal clicked()

        Layout.fillWidth: true
        implicitHeight: Math.max(64, texts.implicitHeight + 24, trailingBox.implicitHeight + 16)
        // A row that acts is a button to the keyboard and to a screen reader.
        activeFocusOnTab: clickable
        Accessible.role: clickable ? Accessible.Button : Accessible.Grouping
        Accessible.name: title
        Accessible.description: subtitle
        Accessible.onPressAction: if (clickable) row.clicked()
        Keys.onReturnPressed: row.clicked()
        Keys.onEnterPressed: row.clicked()
        Keys.onSpacePressed: row.clicked()

        Rectangle {
            anchors.fill: parent
            radius: Theme.current.cardRadius
            color: Qt.alpha(Theme.current.primary, 0.08)
            visible: row.activeFocus
        }

        MouseArea {
            anchors.fill: parent
            enabled: row.clickable || row.menu !== null
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                if (row.menu)
                    row.menu.popup.open()
                else
                    row.clicked()
            }
        }

        ColumnLayout {
            id: texts

            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: trailingBox.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            // Plain text: a subtitle may be what the learner typed (the name).
            Text {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font: Theme.restyled(Theme.current.bodyLarge.font, Theme.textSize.subtitle, Font.Medium)
                color: Theme.current.onSurface
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                textFormat: Text.PlainText
                font: Theme.restyled(Theme.current.bodySmall.font, Theme.textSize.note)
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
        id: choices

        property var current

        // Assigned, not bound: the box writes its index itself when an entry is
        // picked or its model is replaced, which would leave a binding stale.
        function showCurrent() {
            currentIndex = indexOfValue(current)
        }

        implicitWidth: 150
        flat: true
        textRole: "label"
        valueRole: "value"
        font: Theme.restyled(Theme.current.bodyMedium.font, Theme.textSize.note)
        Material.foreground: Theme.current.onSurface
        Material.accent: Theme.current.primary
        onCurrentChanged: showCurrent()
        onModelChanged: showCurrent()
        onCountChanged: showCurrent()
        Component.onCompleted: showCurrent()
        Keys.onReturnPressed: popup.open()
        Keys.onEnterPressed: popup.open()

        // Plain text, not the style's hidden edit field: the box itself carries
        // the name and the current value to a screen reader.
        contentItem: Text {
            leftPadding: 12
            text: choices.displayText
            font: choices.font
            color: Theme.current.onSurface
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        // The style's list, with its shadow only where the renderer has shader
        // effects (the software renderer would not draw the list's background at all).
        popup: T.Popup {
            width: choices.width
            height: Math.min(contentItem.implicitHeight, choices.Window.height - topMargin - bottomMargin)
            transformOrigin: Item.Top
            topMargin: 12
            bottomMargin: 12
            Material.theme: choices.Material.theme

            enter: Transition {
                NumberAnimation { property: "scale"; from: 0.9; easing.type: Easing.OutQuint; duration: 220 }
                NumberAnimation { property: "opacity"; from: 0.0; easing.type: Easing.OutCubic; duration: 150 }
            }
            exit: Transition {
                NumberAnimation { property: "opacity"; to: 0.0; easing.type: Easing.OutCubic; duration: 150 }
            }

            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: choices.delegateModel
                currentIndex: choices.highlightedIndex
                highlightMoveDuration: 0
            }

            background: Rectangle {
                readonly property bool software: choices.GraphicsInfo.api === GraphicsInfo.Software

                radius: 2
                color: Theme.current.surface
                border.color: software ? Theme.current.outlineVariant : "transparent"
                layer.enabled: choices.enabled && !software
                layer.effect: ElevationEffect { elevation: 8 }
            }
        }

        // The chosen entry stands out in the open list, and the keyboard's one is lit.
        delegate: ItemDelegate {
            id: entry

            required property int index
            required property var modelData

            width: ListView.view ? ListView.view.width : implicitWidth
            text: modelData.label
            highlighted: choices.highlightedIndex === index
            font: Theme.restyled(Theme.current.bodyMedium.font, Theme.textSize.button,
                                 index === choices.currentIndex ? Font.Bold : Font.Normal)
            Material.foreground: index === choices.currentIndex ? Theme.current.primary : Theme.current.onSurface
            Accessible.role: Accessible.ListItem
            Accessible.name: text
            Accessible.selected: index === choices.currentIndex

            background: Rectangle {
                implicitHeight: entry.Material.delegateHeight
                color: entry.highlighted ? entry.Material.listHighlightColor : "transparent"

                PressFeedback {
                    anchors.fill: parent
                    control: entry
                    radius: 0
                }
            }
        }
    }

    component FieldLabel: Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        font: Theme.restyled(Theme.current.bodyMedium.font, Theme.textSize.note, Font.Medium)
        color: Theme.current.onSurfaceVariant
    }

    component InputField: TextField {
        Layout.fillWidth: true
        font: Theme.restyled(Theme.current.bodyLarge.font, Theme.textSize.button)
        color: Theme.current.onSurface
        placeholderTextColor: Theme.current.hint
        Material.accent: Theme.current.primary
        selectByMouse: true
    }

    Text {
        id: titleText

        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        height: 56
        verticalAlignment: Text.AlignVCenter
        text: qsTr("设置")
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

        // Tab walks the rows; the one it reaches scrolls into view.
        function reveal(item) {
            let inside = item
            while (inside && inside !== column)
                inside = inside.parent
            if (!inside)
                return
            const top = item.mapToItem(column, 0, 0).y
            if (top < contentY)
                contentY = Math.max(0, top - 8)
            else if (top + item.height > contentY + height)
                contentY = Math.min(top + item.height - height + 8, Math.max(0, contentHeight - height))
        }
        Connections {
            target: root.Window.window
            function onActiveFocusItemChanged() {
                scroller.reveal(root.Window.activeFocusItem)
            }
        }

        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column

            x: 16
            y: 0
            width: scroller.width - 32
            spacing: 10

            // ---- account ----
            SectionHeader { text: qsTr("账号与同步") }

            SettingsCard {
                objectName: "accountCard"

                SettingRow {
                    objectName: "loginRow"
                    visible: !AppContext.sync.loggedIn
                    title: qsTr("登录/注册账号")
                    subtitle: qsTr("备份您的学习进度到云端")
                    clickable: true
                    onClicked: Router.pushForResult("/login", function (message) {
                        if (!message)
                            return
                        messageBar.show(message, root.theme.success)
                        account.syncAfterLogin()
                    })
                    RowIcon { iconName: "chevron-right" }
                }

                RowLayout {
                    objectName: "accountRow"
                    visible: AppContext.sync.loggedIn
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 14

                    // The picture from the account's server, or the e-mail's first letter.
                    Item {
                        objectName: "avatar"
                        implicitWidth: 56
                        implicitHeight: 56
                        opacity: account.busy ? 0.6 : 1

                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: root.theme.primaryContainer
                            clip: true
                            Text {
                                anchors.centerIn: parent
                                visible: avatarImage.status !== Image.Ready
                                text: account.avatarLetter
                                textFormat: Text.PlainText
                                font: Theme.restyled(root.theme.titleLarge.font, Theme.textSize.headline, Font.Bold)
                                color: root.theme.primary
                            }
                        }
                        Image {
                            id: avatarImage
                            anchors.fill: parent
                            visible: status === Image.Ready
                            source: AppContext.sync.currentUserAvatarUrl
                            sourceSize: Qt.size(112, 112)
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        // Rounds the picture: the card's colour outside the circle.
                        Shape {
                            anchors.fill: parent
                            visible: avatarImage.visible
                            ShapePath {
                                fillColor: root.theme.card
                                strokeColor: "transparent"
                                fillRule: ShapePath.OddEvenFill
                                startX: -1
                                startY: -1
                                PathLine { x: 57; y: -1 }
                                PathLine { x: 57; y: 57 }
                                PathLine { x: -1; y: 57 }
                                PathLine { x: -1; y: -1 }
                                PathAngleArc {
                                    moveToStart: true
                                    centerX: 28
                                    centerY: 28
                                    radiusX: 28
                                    radiusY: 28
                                    sweepAngle: 360
                                }
                            }
                        }
                        Rectangle {
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            width: 22
                            height: 22
                            radius: 11
                            color: root.theme.primary
                            border.color: root.theme.card
                            border.width: 2
                            AppIcon {
                                anchors.centerIn: parent
                                iconName: "camera"
                                width: 12
                                height: 12
                                sourceSize: Qt.size(12, 12)
                                color: root.theme.onPrimary
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: !account.busy
                            cursorShape: Qt.PointingHandCursor
                            Accessible.role: Accessible.Button
                            Accessible.name: qsTr("更换头像")
                            onClicked: avatarPicker.open()
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            text: qsTr("已登录账号")
                            font: Theme.restyled(root.theme.bodySmall.font, Theme.textSize.small)
                            color: root.theme.onSurfaceVariant
                        }
                        Text {
                            objectName: "accountEmail"
                            Layout.fillWidth: true
                            text: AppContext.sync.currentUserEmail
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.subtitle, Font.Medium)
                            color: root.theme.onSurface
                        }
                    }
                }

                Text {
                    objectName: "loginStorageWarning"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    visible: AppContext.sync.loggedIn && AppContext.sync.loginKeptThisRunOnly
                    text: qsTr("没有找到系统钥匙串，登录只在本次运行有效，下次启动需要重新登录")
                    wrapMode: Text.Wrap
                    font: Theme.restyled(root.theme.bodySmall.font, Theme.textSize.small)
                    color: Theme.ink(root.theme.warning, Theme.current.card)
                }
                Text {
                    objectName: "accountStatus"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: AppContext.sync.loggedIn ? 0 : 12
                    visible: text !== ""
                    text: account.statusText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.restyled(root.theme.bodyMedium.font, Theme.textSize.note)
                    color: Theme.ink(account.statusIsError ? root.theme.error : root.theme.info, Theme.current.card)
                }

                RowLayout {
                    visible: AppContext.sync.loggedIn
                    Layout.fillWidth: true
                    Layout.margins: 8
                    Layout.rightMargin: 12
                    spacing: 4
                    Item { Layout.fillWidth: true }
                    Button {
                        id: syncNowButton
                        objectName: "syncNowButton"
                        background: PressFeedback { control: syncNowButton }
                        flat: true
                        enabled: !account.busy
                        text: qsTr("立即同步")
                        icon.source: account.busy ? "" : "qrc:/assets/icons/sync.svg"
                        icon.color: root.theme.primary
                        Material.foreground: root.theme.primary
                        onClicked: account.syncNow()
                        BusyIndicator {
                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            running: account.busy
                            visible: account.busy
                            Material.accent: root.theme.primary
                        }
                    }
                    Button {
                        id: logoutButton
                        objectName: "logoutButton"
                        background: PressFeedback { control: logoutButton }
                        flat: true
                        enabled: !account.busy
                        text: qsTr("退出登录")
                        icon.source: "qrc:/assets/icons/logout.svg"
                        icon.color: root.theme.error
                        Material.foreground: root.theme.error
                        onClicked: account.logout()
                    }
                }
            }

            // ---- basics ----
            SectionHeader { text: qsTr("基础设置") }

            SettingsCard {
                SettingRow {
                    objectName: "currentPackRow"
                    title: qsTr("当前学习书籍")
                    subtitle: AppContext.pack.state.hasCurrentPack
                              ? AppContext.pack.state.currentPack.titleIn(vm.chineseScript) : qsTr("未选择")
                    clickable: true
                    onClicked: Router.push("/pack-selection")
                    RowIcon { iconName: "chevron-right" }
                }
            }
            SettingsCard {
                SettingRow {
                    objectName: "userNameRow"
                    title: qsTr("称谓/姓名")
                    subtitle: vm.settings.userName
                    clickable: true
                    onClicked: nameDialog.openWith(vm.settings.userName)
                    RowIcon { iconName: "edit" }
                }
            }
            SettingsCard {
                SettingRow {
                    title: qsTr("学习偏好")
                    menu: preferenceChoices
                    subtitle: vm.learningPreferenceLabel
                    Choices {
                        objectName: "preferenceChoices"
                        id: preferenceChoices
                        Accessible.name: qsTr("学习偏好")
                        implicitWidth: 215
                        model: vm.learningPreferenceChoices
                        current: vm.settings.learningPreference
                        onActivated: vm.chooseLearningPreference(currentValue)
                    }
                }
            }
            SettingsCard {
                SettingRow {
                    title: qsTr("语言与简繁体")
                    menu: scriptChoices
                    subtitle: vm.chineseScriptLabel
                    Choices {
                        objectName: "scriptChoices"
                        id: scriptChoices
                        Accessible.name: qsTr("语言与简繁体")
                        model: vm.chineseScriptChoices
                        current: vm.chineseScript
                        onActivated: vm.chooseChineseScript(currentValue)
                    }
                }
            }
            SettingsCard {
                SettingRow {
                    title: qsTr("发音口音")
                    menu: accentChoices
                    subtitle: vm.accentLabel
                    Choices {
                        objectName: "accentChoices"
                        id: accentChoices
                        Accessible.name: qsTr("发音口音")
                        model: vm.accentChoices
                        current: vm.settings.accent
                        onActivated: vm.chooseAccent(currentValue)
                    }
                }
            }
            SettingsCard {
                SettingRow {
                    title: qsTr("界面主题")
                    subtitle: vm.themeLabel
                    AppSwitch {
                        objectName: "themeSwitch"
                        Accessible.name: qsTr("界面主题")
                        checked: vm.darkTheme
                        Material.accent: root.theme.primary
                        onToggled: vm.setDarkTheme(checked)
                    }
                }
            }
            SettingsCard {
                SettingRow {
                    title: qsTr("自动发音")
                    subtitle: qsTr("卡片翻转后自动播放发音")
                    AppSwitch {
                        objectName: "autoSpeakSwitch"
                        Accessible.name: qsTr("自动发音")
                        checked: vm.settings.autoSpeakCard
                        Material.accent: root.theme.primary
                        onToggled: vm.setAutoSpeakCard(checked)
                    }
                }
            }

            // ---- study plan ----
            SectionHeader { text: qsTr("学习计划设置") }

            SettingsCard {
                SettingRow {
                    title: qsTr("每日新词数")
                    menu: newLimitChoices
                    Choices {
                        objectName: "newLimitChoices"
                        id: newLimitChoices
                        Accessible.name: qsTr("每日新词数")
                        implicitWidth: 90
                        model: vm.newLimitChoices
                        current: vm.settings.dailyNewLimit
                        onActivated: index => vm.chooseNewLimit(valueAt(index))
                    }
                    IconButton {
                        objectName: "newLimitEdit"
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 40
                        implicitHeight: 40
                        iconName: "edit"
                        iconSize: 22
                        tint: Theme.current.hint
                        Accessible.name: qsTr("自定义每日新词数")
                        onClicked: limitDialog.openFor(false)
                    }
                }
                Divider {}
                SettingRow {
                    title: qsTr("每日复习数")
                    menu: reviewLimitChoices
                    Choices {
                        objectName: "reviewLimitChoices"
                        id: reviewLimitChoices
                        Accessible.name: qsTr("每日复习数")
                        implicitWidth: 90
                        model: vm.reviewLimitChoices
                        current: vm.settings.dailyReviewLimit
                        onActivated: index => vm.chooseReviewLimit(valueAt(index))
                    }
                    IconButton {
                        objectName: "reviewLimitEdit"
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 40
                        implicitHeight: 40
                        iconName: "edit"
                        iconSize: 22
                        tint: Theme.current.hint
                        Accessible.name: qsTr("自定义每日复习数")
                        onClicked: limitDialog.openFor(true)
                    }
                }
            }

            // ---- reminders ----
            SectionHeader { text: qsTr("提醒设置") }

            SettingsCard {
                SettingRow {
                    title: qsTr("每日学习提醒")
                    subtitle: qsTr("开启每日背单词提醒，保持习惯")
                    AppSwitch {
                        objectName: "reminderSwitch"
                        Accessible.name: qsTr("每日学习提醒")
                        checked: vm.settings.notificationEnabled
                        Material.accent: root.theme.primary
                        onToggled: vm.setNotificationEnabled(checked)
                    }
                }
                // Said on the row, not only in the log, where the desktop cannot wake the app.
                Text {
                    objectName: "reminderLimitNote"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 8
                    visible: vm.settings.notificationEnabled && text !== ""
                    text: AppContext.settings.reminderLimitNote
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.restyled(root.theme.bodySmall.font, Theme.textSize.small)
                    color: root.theme.onSurfaceVariant
                }
                Divider { visible: vm.reminderTimeVisible }
                SettingRow {
                    objectName: "reminderTimeRow"
                    visible: vm.reminderTimeVisible
                    title: qsTr("提醒时间")
                    clickable: true
                    onClicked: timeDialog.openAt(vm.settings.reminderHour, vm.settings.reminderMinute)
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: vm.reminderTimeText
                        font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.subtitle, Font.DemiBold)
                        color: root.theme.primary
                    }
                    RowIcon { anchors.verticalCenter: parent.verticalCenter; iconName: "chevron-right" }
                }
            }

            // ---- AI assistant ----
            SectionHeader { text: qsTr("AI 助手设置") }

            SettingsCard {
                SettingRow {
                    title: qsTr("开启 AI 助记与讲解")
                    subtitle: qsTr("使用大语言模型智能解释单词和造句")
                    AppSwitch {
                        objectName: "aiSwitch"
                        Accessible.name: qsTr("开启 AI 助记与讲解")
                        checked: vm.settings.aiEnabled
                        Material.accent: root.theme.primary
                        onToggled: vm.setAiEnabled(checked)
                    }
                }

                Divider { visible: vm.settings.aiEnabled }
                SettingRow {
                    visible: vm.settings.aiEnabled
                    title: qsTr("大模型提供商")
                    menu: providerChoices
                    Choices {
                        objectName: "providerChoices"
                        id: providerChoices
                        Accessible.name: qsTr("大模型提供商")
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

                    FieldLabel { text: qsTr("API Key / 密钥") }
                    InputField {
                        id: apiKeyField
                        objectName: "apiKeyField"
                        // A stored key is never shown; the placeholder says one is there.
                        placeholderText: vm.apiKeyHint !== "" ? vm.apiKeyHint : qsTr("输入 API Key")
                        echoMode: TextInput.Password
                        passwordCharacter: "•"
                    }
                    Label {
                        objectName: "keyStorageWarning"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: AppContext.settings.apiKeyStorageWarning
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.bodyFont(Theme.textSize.note)
                        color: Theme.ink(Theme.current.warning, Theme.current.card)
                    }
                    FieldLabel { text: qsTr("接口地址 (Base URL)") }
                    InputField {
                        id: baseUrlField
                        objectName: "baseUrlField"
                        placeholderText: qsTr("输入 API 接口基础地址")
                        Component.onCompleted: text = vm.baseUrlText
                        onTextEdited: vm.baseUrlText = text
                    }
                    FieldLabel { text: qsTr("模型名称 (Model)") }
                    InputField {
                        id: modelField
                        objectName: "modelField"
                        placeholderText: qsTr("输入大模型名称，例如 deepseek-chat")
                        Component.onCompleted: text = vm.modelText
                        onTextEdited: vm.modelText = text
                    }

                    Button {
                        id: saveAiButton
                        objectName: "saveAiButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        implicitHeight: 48
                        text: qsTr("保存配置")
                        font: root.theme.buttonFont
                        onClicked: {
                            if (vm.saveAiConfig(apiKeyField.text))
                                apiKeyField.clear()
                        }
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
                            AppIcon {
                                id: saveIcon
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                height: 20
                                sourceSize: Qt.size(20, 20)
                                iconName: "save"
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

            // ---- learning records: backup, restore, start over ----
            DataSafetySection {
                objectName: "dataSafetySection"
                Layout.fillWidth: true
            }

            // ---- version ----
            SectionHeader { text: qsTr("版本与更新") }

            SettingsCard {
                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 12

                    AppIcon {
                        iconName: "info"
                        color: root.theme.primary
                        width: 26
                        height: 26
                        sourceSize: Qt.size(26, 26)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: qsTr("当前版本")
                            font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.subtitle, Font.Medium)
                            color: root.theme.onSurface
                        }
                        Text {
                            text: "v%1 (Build 1)".arg(vm.version)
                            font: Theme.restyled(root.theme.bodySmall.font, Theme.textSize.note)
                            color: root.theme.onSurfaceVariant
                        }
                    }
                    Button {
                        id: checkButton
                        objectName: "checkUpdateButton"
                        background: PressFeedback { control: checkButton }
                        enabled: !vm.checking
                        flat: true
                        text: qsTr("检查更新")
                        font: Theme.restyled(root.theme.bodyMedium.font, Theme.textSize.body, Font.DemiBold)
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
                    text: qsTr("青禾学苑")
                    font: Theme.restyled(root.theme.titleLarge.font, Theme.textSize.title, Font.Bold)
                    color: root.theme.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("版本 v%1").arg(vm.version)
                    font: Theme.restyled(root.theme.bodySmall.font, Theme.textSize.small)
                    color: root.theme.hint
                }
            }
        }
    }

    // ---- dialogs ----
    component Wheel: Tumbler {
        id: wheel

        visibleItemCount: 5
        implicitWidth: 64
        implicitHeight: 200
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.SpinBox
        Accessible.description: String(currentIndex)

        // One notch of the mouse wheel or touchpad scroll moves one step.
        WheelHandler {
            property real pending: 0
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => {
                pending += event.angleDelta.y
                while (Math.abs(pending) >= 120) {
                    const step = pending > 0 ? -1 : 1
                    pending -= pending > 0 ? 120 : -120
                    wheel.currentIndex = (wheel.currentIndex + step + wheel.count) % wheel.count
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.color: Theme.current.primary
            visible: wheel.visualFocus
        }
        delegate: Component {
            Text {
                required property int index
                text: (index < 10 ? "0" : "") + index
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.restyled(Theme.current.bodyLarge.font, Theme.textSize.headline, Font.DemiBold)
                color: Tumbler.tumbler.currentIndex === index ? Theme.current.primary
                                                             : Theme.current.onSurfaceVariant
                opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
            }
        }
    }

    AppDialog {
        id: limitDialog

        property bool review: false
        // The typed text was refused: the dialog stays and says what it takes.
        property bool refused: false

        function openFor(isReview) {
            review = isReview
            refused = false
            limitField.text = String(isReview ? vm.settings.dailyReviewLimit : vm.settings.dailyNewLimit)
            open()
            limitField.forceActiveFocus()
        }

        objectName: "limitDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 340)
        modal: true
        Overlay.modal: Rectangle { color: Theme.current.scrim }
        title: review ? qsTr("自定义每日复习数") : qsTr("自定义每日新词数")
        font: root.theme.bodyLarge.font
        Material.background: root.theme.surface
        Material.foreground: root.theme.onSurface

        ColumnLayout {
            width: parent.width
            spacing: 4
            TextField {
                id: limitField
                objectName: "limitField"
                Layout.fillWidth: true
                placeholderText: qsTr("请输入正整数数值")
                inputMethodHints: Qt.ImhDigitsOnly
                font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.subtitle)
                color: root.theme.onSurface
                Material.accent: root.theme.primary
                onAccepted: limitOk.clicked()
                onTextEdited: limitDialog.refused = false
            }
            Label {
                objectName: "limitError"
                Layout.fillWidth: true
                visible: limitDialog.refused
                text: vm.limitRangeText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyFont(Theme.textSize.note)
                color: Theme.ink(root.theme.danger, Theme.current.surface)
            }
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                text: qsTr("取消")
                onClicked: limitDialog.close()
            }
            DialogButton {
                id: limitOk
                objectName: "limitOkButton"
                text: qsTr("确定")
                onClicked: {
                    const applied = limitDialog.review ? vm.applyReviewLimitText(limitField.text)
                                                       : vm.applyNewLimitText(limitField.text)
                    limitDialog.refused = !applied
                    if (applied)
                        limitDialog.close()
                }
            }
        }
    }

    AppDialog {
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
        Overlay.modal: Rectangle { color: Theme.current.scrim }
        title: qsTr("修改称谓")
        font: root.theme.bodyLarge.font
        Material.background: root.theme.surface
        Material.foreground: root.theme.onSurface

        ColumnLayout {
            width: parent.width
            spacing: 4
            TextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                maximumLength: vm.userNameLimit
                placeholderText: qsTr("输入称谓，例如：澜朵")
                font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.subtitle)
                color: root.theme.onSurface
                Material.accent: root.theme.primary
                onAccepted: nameSave.clicked()
            }
            // The limit is said, not found out by typing into a wall.
            Label {
                objectName: "nameLimit"
                Layout.fillWidth: true
                text: vm.userNameLimitText + "  (" + nameField.length + "/" + vm.userNameLimit + ")"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                font: Theme.bodyFont(Theme.textSize.caption)
                color: nameField.length >= vm.userNameLimit ? root.theme.warning : root.theme.hint
            }
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                text: qsTr("取消")
                onClicked: nameDialog.close()
            }
            DialogButton {
                id: nameSave
                text: qsTr("保存")
                onClicked: {
                    vm.applyUserName(nameField.text)
                    nameDialog.close()
                }
            }
        }
    }

    // The reminder time picker: an hour and a minute wheel.
    AppDialog {
        id: timeDialog

        function openAt(hour, minute) {
            hourWheel.currentIndex = hour
            minuteWheel.currentIndex = minute
            open()
            hourWheel.forceActiveFocus()
        }
        function confirm() {
            vm.chooseReminderTime(hourWheel.currentIndex, minuteWheel.currentIndex)
            timeDialog.close()
        }

        objectName: "timeDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        Overlay.modal: Rectangle { color: Theme.current.scrim }
        title: qsTr("提醒时间")
        font: root.theme.bodyLarge.font
        Material.background: root.theme.surface
        Material.foreground: root.theme.onSurface
        Material.accent: root.theme.primary

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            // Enter takes the time from either wheel; Esc closes as in every dialog.
            Keys.onReturnPressed: timeDialog.confirm()
            Keys.onEnterPressed: timeDialog.confirm()
            Wheel { id: hourWheel; objectName: "hourWheel"; model: 24; Accessible.name: qsTr("小时") }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: ":"
                font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.headline, Font.Bold)
                color: root.theme.onSurface
            }
            Wheel { id: minuteWheel; objectName: "minuteWheel"; model: 60; Accessible.name: qsTr("分钟") }
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                text: qsTr("取消")
                onClicked: timeDialog.close()
            }
            DialogButton {
                objectName: "timeOkButton"
                text: qsTr("确定")
                onClicked: timeDialog.confirm()
            }
        }
    }

    AppDialog {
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
        Overlay.modal: Rectangle { color: Theme.current.scrim }
        font: root.theme.bodyLarge.font
        Material.background: root.theme.surface
        Material.foreground: root.theme.onSurface

        ColumnLayout {
            width: parent.width
            spacing: 8
            Text {
                text: qsTr("更新内容：")
                font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.button, Font.Bold)
                color: root.theme.onSurface
            }
            Text {
                id: notesText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font: Theme.restyled(root.theme.bodyMedium.font, Theme.textSize.body)
                color: root.theme.onSurfaceVariant
            }
            // Where "立即去下载" leads, seen before it is opened.
            Text {
                objectName: "updateAddress"
                Layout.fillWidth: true
                visible: updateDialog.url !== ""
                text: qsTr("下载地址：%1").arg(updateDialog.url)
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                font: Theme.restyled(root.theme.bodySmall.font, Theme.textSize.small)
                color: root.theme.onSurfaceVariant
            }
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                text: qsTr("暂不更新")
                onClicked: updateDialog.close()
            }
            DialogButton {
                text: qsTr("立即去下载")
                onClicked: {
                    updateDialog.close()
                    const address = updateDialog.url
                    if (address !== "" && !Qt.openUrlExternally(address))
                        vm.reportLaunchFailure(address)
                }
            }
        }
    }

    MessageBar {
        id: messageBar
        objectName: "messageBar"
        timeout: 2500
    }
}
