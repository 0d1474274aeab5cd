import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// Log in to the family's sync server, create an account there, or ask for a
// password-reset mail. Closes with the success message as its result.
Page {
    id: page

    readonly property var theme: Theme.current
    readonly property alias viewModel: vm

    background: Rectangle { color: page.theme.background }

    LoginViewModel {
        id: vm
        sync: AppContext.sync
        onLoggedIn: message => Router.pop(message)
    }

    function submit() {
        vm.submit(serverField.text, nameField.text, emailField.text, passwordField.text)
    }

    readonly property bool keysActive: page.StackView.view === null || page.StackView.status === StackView.Active
    Shortcut { sequence: "Esc"; enabled: page.keysActive && !vm.busy; onActivated: Router.pop() }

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
                text: vm.registerMode ? qsTr("创建新账号") : qsTr("登录云端账号")
                font: Theme.restyled(page.theme.titleLarge.font, 0, Font.Bold)
                color: page.theme.onSurface
                horizontalAlignment: Text.AlignHCenter
            }
            Item { implicitWidth: backButton.implicitWidth }
        }
    }

    component FieldLabel: Label {
        Layout.fillWidth: true
        Layout.topMargin: 6
        font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.note, Font.Medium)
        color: page.theme.onSurfaceVariant
    }

    component FieldError: Label {
        Layout.fillWidth: true
        visible: text !== ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.small)
        color: page.theme.error
    }

    component InputField: TextField {
        Layout.fillWidth: true
        font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.button)
        color: page.theme.onSurface
        placeholderTextColor: page.theme.hint
        Material.accent: page.theme.primary
        selectByMouse: true
        maximumLength: 256
        enabled: !vm.busy
        onAccepted: page.submit()
    }

    // A coloured box with a plain-text message.
    component NoticeBox: Rectangle {
        property alias text: noticeText.text
        property color tint

        Layout.fillWidth: true
        implicitHeight: noticeText.implicitHeight + 20
        radius: 10
        color: Qt.alpha(tint, 0.12)
        border.color: Qt.alpha(tint, 0.4)
        Label {
            id: noticeText
            anchors.fill: parent
            anchors.margins: 10
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.note)
            color: Theme.ink(parent.tint, Theme.current.background)
        }
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: card.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Card {
            id: card

            x: (scroller.width - width) / 2
            y: 16
            width: Math.min(scroller.width - 32, 440)
            padding: 24
            spacing: 10

            AppIcon {
                Layout.alignment: Qt.AlignHCenter
                iconName: "cloud-sync"
                width: 56
                height: 56
                sourceSize: Qt.size(56, 56)
                color: page.theme.primary
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: vm.registerMode ? qsTr("加入 lumora") : qsTr("同步您的学习进度")
                font: Theme.restyled(page.theme.titleLarge.font, Theme.textSize.titleLarge, Font.Bold)
                color: page.theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: vm.registerMode ? qsTr("一键同步多端记录，学习状态不丢失")
                                      : qsTr("登录后可从您的 VPS 服务器拉取/备份进度")
                font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.note)
                color: page.theme.onSurfaceVariant
            }

            NoticeBox {
                objectName: "errorBox"
                visible: vm.errorText !== ""
                text: vm.errorText
                tint: page.theme.error
            }
            NoticeBox {
                objectName: "resetSentBox"
                visible: vm.resetSent
                text: qsTr("密码重置邮件已发送！请检查您的邮箱收件箱或垃圾邮件箱。")
                tint: page.theme.success
            }

            FieldLabel { text: qsTr("服务器地址") }
            InputField {
                id: serverField
                objectName: "serverField"
                text: vm.savedServerUrl
                placeholderText: qsTr("例如 https://sync.example.com")
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                Accessible.name: qsTr("服务器地址")
            }
            FieldError {
                objectName: "serverError"
                text: vm.serverError !== "" ? vm.serverError
                      : (serverField.text === "" ? qsTr("这个版本没有预设同步服务器，请填写您家或学校自己的服务器地址") : "")
                color: vm.serverError !== "" ? page.theme.error : page.theme.onSurfaceVariant
            }

            FieldLabel { visible: vm.registerMode; text: qsTr("昵称/称谓") }
            InputField {
                id: nameField
                objectName: "nameField"
                visible: vm.registerMode
                placeholderText: qsTr("请输入孩子或者您的称谓")
                Accessible.name: qsTr("昵称/称谓")
            }
            FieldError { objectName: "nameError"; visible: vm.registerMode && text !== ""; text: vm.nameError }

            FieldLabel { text: qsTr("电子邮箱") }
            InputField {
                id: emailField
                objectName: "emailField"
                placeholderText: "parent@example.com"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                Accessible.name: qsTr("电子邮箱")
            }
            FieldError { objectName: "emailError"; text: vm.emailError }

            FieldLabel { text: qsTr("账户密码") }
            InputField {
                id: passwordField
                objectName: "passwordField"
                echoMode: TextInput.Password
                placeholderText: qsTr("请输入密码")
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                Accessible.name: qsTr("账户密码")
            }
            FieldError { objectName: "passwordError"; text: vm.passwordError }

            FilledButton {
                id: submitButton

                objectName: "submitButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: 52
                enabled: !vm.busy
                text: vm.busy ? "" : (vm.registerMode ? qsTr("注册并立即同步") : qsTr("登录并开始同步"))
                font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.button, Font.Bold)
                Material.background: page.theme.primary
                Material.foreground: page.theme.onPrimary
                Accessible.name: vm.registerMode ? qsTr("注册并立即同步") : qsTr("登录并开始同步")
                onClicked: page.submit()

                BusyIndicator {
                    objectName: "submitBusy"
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    running: vm.busy
                    visible: vm.busy
                    Material.accent: page.theme.onPrimary
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Button {
                    id: modeSwitch
                    objectName: "modeSwitch"
                    background: PressFeedback { control: modeSwitch }
                    flat: true
                    enabled: !vm.busy
                    text: vm.registerMode ? qsTr("已有账号？去登录") : qsTr("没有账号？去注册")
                    Material.foreground: page.theme.primary
                    onClicked: vm.registerMode = !vm.registerMode
                }
                Item { Layout.fillWidth: true }
                Button {
                    id: resetLink
                    objectName: "resetLink"
                    background: PressFeedback { control: resetLink }
                    flat: true
                    visible: !vm.registerMode
                    enabled: !vm.busy
                    text: qsTr("忘记密码？")
                    Material.foreground: page.theme.onSurfaceVariant
                    onClicked: vm.resetPassword(serverField.text, emailField.text)
                }
            }
        }
    }
}
