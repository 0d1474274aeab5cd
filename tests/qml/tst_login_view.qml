import QtQuick
import QtTest
import Lumora

TestCase {
    id: testCase

    name: "LoginView"
    when: windowShown
    width: 440
    height: 820

    Component {
        id: screenComponent
        LoginView { width: 440; height: 820 }
    }

    function build() {
        return createTemporaryObject(screenComponent, testCase.Window.contentItem)
    }

    function type(page, name, text) {
        findChild(page, name).text = text
    }

    function test_fieldMessagesFollowTheForm_data() {
        return [
            { tag: "blank form", server: "", email: "", password: "",
              serverError: "请填写服务器地址", emailError: "请输入邮箱地址", passwordError: "请输入密码" },
            { tag: "short password", server: "https://sync.family.test", email: "mum@home.test", password: "1234567",
              serverError: "", emailError: "", passwordError: "密码长度不能少于 8 位" },
            { tag: "bad address and e-mail", server: "sync.family.test", email: "mum@home.email", password: "12345678",
              serverError: "请输入以 http:// 或 https:// 开头的服务器地址", emailError: "请输入有效的邮箱地址",
              passwordError: "" },
        ]
    }
    function test_fieldMessagesFollowTheForm(data) {
        const page = build()
        type(page, "serverField", data.server)
        type(page, "emailField", data.email)
        type(page, "passwordField", data.password)
        mouseClick(findChild(page, "submitButton"))
        compare(page.viewModel.busy, false)
        compare(findChild(page, "serverError").text, data.serverError)
        compare(findChild(page, "emailError").text, data.emailError)
        compare(findChild(page, "passwordError").text, data.passwordError)
    }

    function test_registerModeAddsTheNameAndDropsTheResetLink() {
        const page = build()
        const nameField = findChild(page, "nameField")
        const resetLink = findChild(page, "resetLink")
        const title = findChild(page, "titleLabel")
        compare(nameField.visible, false)
        compare(resetLink.visible, true)
        compare(title.text, "登录云端账号")

        mouseClick(resetLink) // an empty e-mail field: the fill-in message, nothing sent
        compare(page.viewModel.errorText, "请先在邮箱输入框中填写您的邮箱，然后再点击重置密码。")
        compare(findChild(page, "errorBox").visible, true)

        mouseClick(findChild(page, "modeSwitch"))
        compare(page.viewModel.registerMode, true)
        compare(nameField.visible, true)
        compare(resetLink.visible, false)
        compare(title.text, "创建新账号")
        compare(findChild(page, "errorBox").visible, false)

        mouseClick(findChild(page, "submitButton"))
        compare(findChild(page, "nameError").text, "请输入称谓")
    }

    function test_passwordIsHidden() {
        const page = build()
        compare(findChild(page, "passwordField").echoMode, TextInput.Password)
    }
}
