import QtQuick
import QtQuick.Controls
import Lumora

// The home tab: a progress indicator while the packs load (the first start
// imports them), the pack picker when none is current, else the pack home.
Item {
    id: home

    readonly property var packState: AppContext.pack.state
    readonly property string mode: packState.isLoading ? "loading"
                                   : packState.hasCurrentPack ? "home" : "picker"

    BusyIndicator {
        objectName: "homeLoading"
        anchors.centerIn: parent
        running: home.mode === "loading"
        visible: running
    }

    Loader {
        objectName: "homeContent"
        anchors.fill: parent
        active: home.mode !== "loading"
        source: Router.screen(home.mode === "home" ? "PackHomeView" : "PackSelectionView")
    }
}
