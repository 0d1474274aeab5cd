import QtQuick
import QtTest
import Lumora

TestCase {
    id: testCase

    name: "LearningTips"
    when: windowShown
    width: 440
    height: 560

    Component {
        id: tipsComponent
        LearningTipsView { width: testCase.width; height: testCase.height }
    }

    function build() {
        Router.go("/")
        Router.push("/learning-tips")
        return createTemporaryObject(tipsComponent, testCase.Window.contentItem)
    }

    function cleanup() {
        AppContext.activeTab = 0
        AppContext.reviewTab = 0
        Router.go("/")
    }

    function test_tabButtons_data() {
        return [
            { tag: "mistakes tip", tip: 2, activeTab: 1, reviewTab: 1 },
            { tag: "preferences tip", tip: 3, activeTab: 3, reviewTab: 0 },
        ]
    }
    function test_tabButtons(data) {
        const page = build()
        compare(Router.depth, 2)
        const pager = page.pager
        pager.currentIndex = data.tip
        tryVerify(() => pager.currentItem.margin === 8) // raised in the middle
        // Right after a slide the pager takes a press for itself, so the button is tapped directly.
        findChild(page, "tryButton" + data.tip).clicked()
        compare(AppContext.activeTab, data.activeTab)
        compare(AppContext.reviewTab, data.reviewTab)
        compare(Router.location, "/")
        compare(Router.depth, 1)
    }

    function test_routeButtonReplacesThePage() {
        const page = build()
        mouseClick(findChild(page, "tryButton0"))
        compare(Router.location, "/study")
        compare(Router.depth, 2) // the tips page is gone from the stack
    }

    function test_dotsFollowThePager() {
        const page = build()
        const pager = page.pager
        compare(pager.currentIndex, 0)
        verify(findChild(page, "dot0").active)
        // Step through the cards as the arrow keys do.
        pager.forceActiveFocus()
        for (let i = 1; i < 6; ++i) {
            keyClick(Qt.Key_Right)
            compare(pager.currentIndex, i)
            verify(findChild(page, "dot" + i).active)
        }
        verify(findChild(page, "dot5").active)
        verify(!findChild(page, "dot0").active)
        compare(findChild(page, "dot5").color, Theme.current.primary)
    }

    function test_keyboardTurnsAndTries() {
        const page = build()
        for (let i = 0; i < 3; ++i)
            keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Right)
        compare(page.pager.currentIndex, 3)
        keyClick(Qt.Key_Return)
        compare(AppContext.activeTab, 3)
        compare(Router.location, "/")
        compare(Router.depth, 1)
    }

    function test_greetingUsesTheName() {
        const before = AppContext.settings.state.userName
        AppContext.settings.updateUserName("小明")
        const page = build()
        compare(findChild(page, "greeting").text,
                "Hey 小明，掌握这些神奇的“学习魔法”，能让你的英语学得轻松又好玩哦！✨")
        AppContext.settings.updateUserName(before)
    }
}
