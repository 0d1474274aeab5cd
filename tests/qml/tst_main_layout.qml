import QtQuick
import QtTest
import Lumora
import LumoraTest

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

    function test_labelsSwitchScriptWithoutRestart() {
        const layout = createTemporaryObject(layoutComponent, testCase)
        AppContext.settings.updateChineseScript(ChineseScript.Traditional)
        const labels = ["首頁", "練習", "報告", "設置"]
        for (let i = 0; i < labels.length; ++i)
            compare(findChild(layout, "tab" + i).text, labels[i])
        AppContext.settings.updateChineseScript(ChineseScript.Simplified)
        compare(findChild(layout, "tab2").text, "报告")
    }

    // Every text of a tab, shown or waiting for its state (the test window is
    // not visible offscreen, so visibility cannot tell them apart).
    function shownTexts(item, found) {
        if (!item || found.seen.indexOf(item) >= 0)
            return found
        found.seen.push(item)
        for (const name of ["text", "placeholderText", "title"]) {
            const value = item[name]
            if (typeof value === "string" && value !== "")
                found.texts.push(value)
        }
        const children = item.children || []
        for (let i = 0; i < children.length; ++i)
            shownTexts(children[i], found)
        if (item.contentItem)
            shownTexts(item.contentItem, found)
        return found
    }

    // In traditional mode no tab shows a simplified character: labels, figures
    // or the pack's own content.
    function test_noSimplifiedTextInTraditionalMode_data() {
        return [0, 1, 2, 3].map(i => ({tag: "tab" + i, index: i}))
    }

    function test_noSimplifiedTextInTraditionalMode(data) {
        const layout = createTemporaryObject(layoutComponent, testCase)
        tryVerify(() => !AppContext.pack.state.isLoading, 20000)
        AppContext.settings.updateChineseScript(ChineseScript.Traditional)
        AppContext.activeTab = data.index
        const tab = findChild(layout, "tabs").children[data.index]
        tryVerify(() => tab.item === undefined || tab.item !== null, 5000)
        wait(200) // figures that arrive from the store
        // The learner's name is shown as typed.
        const texts = shownTexts(layout, {seen: [], texts: []}).texts
            .filter(t => t !== AppContext.settings.state.userName)
        verify(texts.length > 10)
        compare(texts.filter(t => !ScriptProbe.isTraditional(t)), [])
    }

    function test_switchingTabsKeepsEachTab() {
        const layout = createTemporaryObject(layoutComponent, testCase)
        const tabs = findChild(layout, "tabs")
        const reportTab = tabs.children[2]
        // Only what the first frame shows is built.
        for (const other of [1, 2, 3])
            compare(tabs.children[other].item, null)
        findChild(layout, "tab2").clicked()
        compare(AppContext.activeTab, 2)
        compare(tabs.currentIndex, 2)
        findChild(layout, "tab0").clicked()
        compare(tabs.currentIndex, 0)
        // The report tab was not rebuilt, nor dropped.
        compare(tabs.children[2], reportTab)
        verify(reportTab.item !== null)
        const reportPage = reportTab.item
        findChild(layout, "tab2").clicked()
        compare(reportTab.item, reportPage)
        compare(tabs.children[1].item, null)
    }
}
