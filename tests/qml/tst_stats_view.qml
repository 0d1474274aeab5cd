import QtQuick
import QtTest
import Lumora

TestCase {
    id: testCase

    name: "StatsView"
    when: windowShown
    width: 440
    height: 560

    Component {
        id: screenComponent

        Item {
            width: 440
            height: 560

            StatsView {}
        }
    }

    function cleanup() {
        AppContext.settings.updateChineseScript(ChineseScript.Simplified)
    }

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

    function test_fiveCardsInOrder() {
        const host = createTemporaryObject(screenComponent, testCase.Window.contentItem)
        const screen = host.children[0]
        compare(screen.width, 440)
        let lastBottom = -1
        for (const name of ["parentReportCard", "vocabularyCard", "abilityCard", "badgeCard", "progressCard"]) {
            const card = findByName(screen, name)
            verify(card !== null, name)
            verify(card.height > 0, name)
            verify(card.y > lastBottom, name)
            lastBottom = card.y + card.height
        }
        // The column is taller than the window, so the page scrolls.
        const scroller = findByName(screen, "statsScroller")
        verify(scroller.contentHeight > scroller.height)
    }

    function test_reportCardOpensParentReport() {
        const host = createTemporaryObject(screenComponent, testCase.Window.contentItem)
        const card = findByName(host, "parentReportCard")
        waitForRendering(card)
        const depth = Router.depth
        mouseClick(card)
        compare(Router.location, "/parent-report")
        compare(Router.depth, depth + 1)
        Router.pop()
    }

    function test_followsChineseMode() {
        const host = createTemporaryObject(screenComponent, testCase.Window.contentItem)
        compare(findByName(host, "title").text, "成长报告")
        compare(host.children[0].viewModel.starSummary.indexOf("星星总数"), 0)
    }
}
