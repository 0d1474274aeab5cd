import QtQuick
import QtTest
import Lumora

TestCase {
    id: testCase

    name: "MainLayout"
    when: windowShown
    width: 440
    height: 560 // fits the offscreen screen, so clicks on the bottom bar land

    Component {
        id: layoutComponent
        MainLayout { anchors.fill: parent }
    }

    function cleanup() {
        AppContext.activeTab = 0
        AppContext.settings.updateChineseScript(ChineseScript.Simplified)
    }

    function test_homeShowsOnlyTheIndicatorWhileLoading() {
        const layout = createTemporaryObject(layoutComponent, testCase)
        const indicator = findChild(layout, "homeLoading")
        const content = findChild(layout, "homeContent")
        if (AppContext.pack.state.isLoading) {
            verify(indicator.running)
            verify(!content.active)
        }
        tryVerify(() => !AppContext.pack.state.isLoading, 20000)
        verify(!indicator.running)
        verify(content.active)
    }

    function test_labelsFollowTheScript() {
        const layout = createTemporaryObject(layoutComponent, testCase)
        const labels = ["首页", "练习", "报告", "设置"]
        for (let i = 0; i < labels.length; ++i)
            compare(findChild(layout, "tab" + i).text, labels[i])
    }

    function test_switchingTabsKeepsEachTab() {
        const layout = createTemporaryObject(layoutComponent, testCase)
        const tabs = findChild(layout, "tabs")
        const reportTab = tabs.children[2]
        findChild(layout, "tab2").clicked()
        compare(AppContext.activeTab, 2)
        compare(tabs.currentIndex, 2)
        findChild(layout, "tab0").clicked()
        compare(tabs.currentIndex, 0)
        // The report tab was not rebuilt.
        compare(tabs.children[2], reportTab)
        verify(reportTab.item !== null)
    }
}
