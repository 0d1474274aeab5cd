import QtQuick
import QtTest
import Lumora

TestCase {
    id: testCase

    name: "PackViews"
    when: windowShown
    width: 440
    height: 560 // fits the offscreen screen, so clicks land

    property string startPack: ""

    Component {
        id: homeComponent
        PackHomeView { width: testCase.width; height: testCase.height }
    }

    Component {
        id: pickerComponent
        PackSelectionView { width: testCase.width; height: testCase.height }
    }

    // Searches the visual tree, header and delegates included.
    function findByName(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // Scrolls the page so that a click on the item lands inside the window.
    function showItem(page, scrollerName, item) {
        const scroller = findByName(page, scrollerName)
        scroller.contentY = Math.min(item.mapToItem(scroller.contentItem, 0, 0).y - 16,
                                     Math.max(0, scroller.contentHeight - scroller.height))
        waitForRendering(item)
    }

    function waitForState() {
        tryVerify(() => !AppContext.pack.state.isLoading && AppContext.pack.state.hasCurrentPack, 30000)
        tryVerify(() => AppContext.study.state.isInitialized && !AppContext.study.state.isLoading, 30000)
    }

    function initTestCase() {
        waitForState()
        startPack = AppContext.pack.state.currentPack.packId
    }

    function cleanup() {
        AppContext.activeTab = 0
        AppContext.reviewTab = 0
        AppContext.settings.updateChineseScript(ChineseScript.Simplified)
        if (AppContext.pack.state.currentPack.packId !== startPack) {
            AppContext.pack.choosePack(startPack)
            tryVerify(() => !AppContext.pack.state.isLoading
                      && AppContext.pack.state.currentPack.packId === testCase.startPack, 30000)
        }
        Router.go("/")
    }

    function test_switchPackReplacesTheWholeStack() {
        waitForState()
        Router.go("/")
        Router.push("/learning-tips")
        const home = createTemporaryObject(homeComponent, testCase.Window.contentItem)
        const button = findByName(home, "switchPackButton")
        verify(button.visible)
        mouseClick(button)
        compare(Router.location, "/pack-selection")
        compare(Router.depth, 1)
    }

    function test_mistakeBookOpensThePracticeTabOnItsBook() {
        waitForState()
        Router.go("/")
        const home = createTemporaryObject(homeComponent, testCase.Window.contentItem)
        const entry = findByName(home, "entry_mistakes")
        verify(entry)
        showItem(home, "homeScroller", entry)
        mouseClick(entry)
        compare(AppContext.activeTab, 1)
        compare(AppContext.reviewTab, 1)
        // A tab switch, not a page.
        compare(Router.depth, 1)
        compare(Router.location, "/")
    }

    function test_entriesAndStartButtonPushStudy() {
        waitForState()
        Router.go("/")
        const home = createTemporaryObject(homeComponent, testCase.Window.contentItem)
        mouseClick(findByName(home, "entry_" + ItemType.Word))
        compare(Router.location, "/study")
        compare(Router.depth, 2)
        Router.pop()

        const study = AppContext.study.state
        const start = findByName(home, "startButton")
        const message = findByName(home, "doneMessage")
        mouseClick(start)
        if (study.newWordCount + study.reviewWordCount > 0) {
            compare(Router.location, "/study")
            verify(!message.visible)
        } else {
            compare(Router.depth, 1)
            verify(message.visible)
        }
    }

    function test_homeTextsFollowTheScript() {
        waitForState()
        const home = createTemporaryObject(homeComponent, testCase.Window.contentItem)
        compare(findByName(home, "switchPackButton").text, "切换书籍")
        compare(findByName(home, "entry_mistakes").title, "错题本")
    }

    function test_backArrow_data() {
        return [
            { tag: "stack replaced", below: "", expected: "/" },
            { tag: "pushed", below: "/learning-tips", expected: "/learning-tips" },
        ]
    }
    function test_backArrow(data) {
        waitForState()
        if (data.below === "") {
            Router.go("/pack-selection")
        } else {
            Router.go(data.below)
            Router.push("/pack-selection")
        }
        const picker = createTemporaryObject(pickerComponent, testCase.Window.contentItem)
        const back = findByName(picker, "backButton")
        verify(back.visible)
        mouseClick(back)
        compare(Router.location, data.expected)
        compare(Router.depth, 1)
    }

    function test_pickingAPackReturnsToTheMainLayout() {
        waitForState()
        Router.go("/")
        Router.push("/pack-selection")
        const picker = createTemporaryObject(pickerComponent, testCase.Window.contentItem)
        const packs = AppContext.pack.state.allPacks
        const target = packs[packs.length - 1].packId !== startPack ? packs[packs.length - 1].packId
                                                                    : packs[0].packId
        const card = findByName(picker, "packCard_" + target)
        verify(card)
        showItem(picker, "packScroller", card)
        verify(!findByName(card, "currentBadge").visible)
        mouseClick(card)
        tryVerify(() => AppContext.pack.state.currentPack.packId === target, 30000)
        tryCompare(Router, "location", "/", 30000)
        compare(Router.depth, 1)
        tryVerify(() => !AppContext.pack.state.isLoading)
        verify(findByName(findByName(picker, "packCard_" + target), "currentBadge").visible)
    }

    function test_pickerTextsFollowTheScript() {
        waitForState()
        const picker = createTemporaryObject(pickerComponent, testCase.Window.contentItem)
        compare(findByName(picker, "titleLabel").text, "选择学习包")
        compare(findByName(picker, "heading").text, "开始你的英语之旅")
    }
}
