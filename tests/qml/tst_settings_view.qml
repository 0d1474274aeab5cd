import QtQuick
import QtTest
import Lumora

TestCase {
    id: testCase

    name: "SettingsView"
    when: windowShown
    width: 440
    height: 820

    Component {
        id: screenComponent

        Item {
            width: 440
            height: 820

            SettingsView {}
        }
    }

    // Every QML test shares one AppContext: put back what a test changed.
    SettingsViewModel {
        id: restorer
        manager: AppContext.settings
    }
    property string defaultModel

    function initTestCase() {
        tryVerify(() => AppContext.settings.loaded)
        defaultModel = restorer.modelText
    }

    function cleanup() {
        AppContext.settings.updateDailyLimits(5, 3)
        restorer.setAiEnabled(false)
        restorer.modelText = defaultModel
        restorer.saveAiConfig("")
    }

    function build() {
        const host = createTemporaryObject(screenComponent, testCase.Window.contentItem)
        return host.children[0]
    }

    function test_accountBlockOffersTheLoginWhenLoggedOut() {
        const page = build()
        verify(!AppContext.sync.loggedIn)
        compare(findChild(page, "loginRow").visible, true)
        compare(findChild(page, "accountRow").visible, false)
        compare(findChild(page, "syncNowButton").visible, false)
        // The screen hands the service the saved server, or the build's own.
        tryVerify(() => AppContext.sync.initialized || AppContext.sync.serverUrl === "")
    }

    // Where reminders cannot come with the app closed, the reminder row says so while reminders are on.
    function test_reminderRowTellsWhenRemindersNeedTheApp() {
        const page = build()
        const note = findChild(page, "reminderLimitNote")
        const reminders = findChild(page, "reminderSwitch")
        compare(note.text, AppContext.settings.reminderLimitNote)
        compare(note.visible, reminders.checked && note.text !== "")
        page.viewModel.setNotificationEnabled(false)
        verify(!note.visible)
        page.viewModel.setNotificationEnabled(true)
        compare(note.visible, note.text !== "")
    }

    function test_limitDialogAppliesTheTypedNumber_data() {
        return [
            { tag: "new words", edit: "newLimitEdit", typed: "12", newLimit: 12, reviewLimit: 3 },
            { tag: "reviews", edit: "reviewLimitEdit", typed: " 7 ", newLimit: 5, reviewLimit: 7 },
        ]
    }
    function test_limitDialogAppliesTheTypedNumber(data) {
        const page = build()
        const vm = page.viewModel
        const dialog = findChild(page, "limitDialog")
        findChild(page, data.edit).clicked()
        tryVerify(() => dialog.opened)
        const field = findChild(page, "limitField")
        compare(field.text, data.edit === "newLimitEdit" ? "5" : "3")
        field.text = data.typed
        findChild(page, "limitOkButton").clicked()
        tryVerify(() => !dialog.visible)
        compare(vm.settings.dailyNewLimit, data.newLimit)
        compare(vm.settings.dailyReviewLimit, data.reviewLimit)
    }

    function test_savingTheAiConfigConfirms() {
        const page = build()
        const vm = page.viewModel
        vm.setAiEnabled(true)
        const bar = findChild(page, "messageBar")
        verify(!bar.shown)
        const modelField = findChild(page, "modelField")
        vm.modelText = " my-model "
        compare(modelField.text, " my-model ") // the field follows the view-model
        findChild(page, "saveAiButton").clicked()
        compare(vm.settings.model, "my-model")
        verify(bar.shown)
        compare(bar.text, "AI 配置保存成功！")
        compare(bar.color, Theme.current.success)
    }

    // Out of range or not a number: the dialog stays open and says what it takes.
    function test_limitDialogRefusesWithAMessage_data() {
        return [
            { tag: "zero", typed: "0" },
            { tag: "negative", typed: "-1" },
            { tag: "letters", typed: "abc" },
            { tag: "too many", typed: "100000" },
        ]
    }
    function test_limitDialogRefusesWithAMessage(data) {
        const page = build()
        const vm = page.viewModel
        const dialog = findChild(page, "limitDialog")
        findChild(page, "newLimitEdit").clicked()
        tryVerify(() => dialog.opened)
        const error = findChild(page, "limitError")
        verify(!error.visible)
        findChild(page, "limitField").text = data.typed
        findChild(page, "limitOkButton").clicked()
        verify(dialog.visible)
        verify(error.visible)
        compare(error.text, "请输入 1 到 200 之间的整数")
        compare(vm.settings.dailyNewLimit, 5)
        dialog.close()
    }

    // What the learner typed is shown as typed, markup and all.
    function test_nameIsPlainText() {
        const before = AppContext.settings.state.userName
        AppContext.settings.updateUserName("<b>x</b>")
        const page = build()
        const row = findChild(page, "userNameRow")
        let shown = null
        const search = item => {
            if (item.text === "<b>x</b>")
                shown = item
            for (let i = 0; i < item.children.length; ++i)
                search(item.children[i])
        }
        search(row)
        verify(shown !== null)
        compare(shown.textFormat, Text.PlainText)
        // Rendered as eight characters, not as one bold x.
        verify(shown.contentWidth > 4 * shown.font.pixelSize)
        AppContext.settings.updateUserName(before)
    }

    // Each drop-down shows the stored value from the first frame, also on a
    // screen built after the value changed (as after a restart).
    function test_dropDownsShowTheStoredValue_data() {
        return [
            { tag: "preference", name: "preferenceChoices" },
            { tag: "script", name: "scriptChoices" },
            { tag: "accent", name: "accentChoices" },
            { tag: "new words", name: "newLimitChoices", expected: 5 },
            { tag: "reviews", name: "reviewLimitChoices", expected: 3 },
        ]
    }
    function test_dropDownsShowTheStoredValue(data) {
        const page = build()
        const choices = findChild(page, data.name)
        verify(choices.currentIndex >= 0, "nothing shown")
        verify(choices.displayText !== "")
        compare(choices.displayText, choices.model[choices.currentIndex].label)
        compare(choices.currentValue, choices.current)
        if (data.expected !== undefined)
            compare(choices.currentValue, data.expected)
    }

    function test_dropDownFollowsAChangeAndANewScreen() {
        AppContext.settings.updateDailyLimits(20, 3)
        const first = findChild(build(), "newLimitChoices")
        compare(first.currentValue, 20)
        AppContext.settings.updateDailyLimits(10, 3)
        tryCompare(first, "currentValue", 10)
        const second = findChild(build(), "newLimitChoices")
        compare(second.currentValue, 10)
        verify(second.displayText !== "")
    }

    // A click on the row's title opens its drop-down with the current entry lit.
    function test_clickOnTheRowOpensTheDropDown() {
        const page = build()
        const choices = findChild(page, "preferenceChoices")
        const row = choices.parent.parent
        verify(!choices.popup.visible)
        mouseClick(row, 30, row.height / 2)
        tryVerify(() => choices.popup.opened)
        compare(choices.highlightedIndex, choices.currentIndex)
        choices.popup.close()
        tryVerify(() => !choices.popup.visible)
    }

    function test_timeWheelFollowsTheMouseWheel_data() {
        return [
            { tag: "down", start: 7, delta: -120, expected: 8 },
            { tag: "up", start: 7, delta: 120, expected: 6 },
            { tag: "two notches", start: 7, delta: -240, expected: 9 },
            { tag: "wraps", start: 23, delta: -120, expected: 0 },
        ]
    }
    function test_timeWheelFollowsTheMouseWheel(data) {
        const page = build()
        const dialog = findChild(page, "timeDialog")
        dialog.openAt(data.start, 0)
        tryVerify(() => dialog.opened)
        const wheel = findChild(page, "hourWheel")
        mouseWheel(wheel, wheel.width / 2, wheel.height / 2, 0, data.delta)
        compare(wheel.currentIndex, data.expected)
        dialog.close()
        tryVerify(() => !dialog.visible)
    }

    // Keyboard alone: Tab from the field to a button, Enter presses it; Esc closes.
    function test_dialogWithTheKeyboard() {
        const page = build()
        const dialog = findChild(page, "limitDialog")
        const field = findChild(page, "limitField")
        findChild(page, "newLimitEdit").clicked()
        tryVerify(() => dialog.opened)
        tryVerify(() => field.activeFocus)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)

        findChild(page, "newLimitEdit").clicked()
        tryVerify(() => dialog.opened)
        tryVerify(() => field.activeFocus)
        field.text = "9"
        keyClick(Qt.Key_Tab) // to "取消"
        verify(!field.activeFocus)
        keyClick(Qt.Key_Tab) // to "确定"
        verify(findChild(page, "limitOkButton").activeFocus)
        keyClick(Qt.Key_Return)
        tryVerify(() => !dialog.visible)
        compare(page.viewModel.settings.dailyNewLimit, 9)
    }
}
