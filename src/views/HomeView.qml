import QtQuick
import QtQuick.Controls
import Lumora

// The home tab: a progress indicator while the packs load (the first start
// imports them), the pack picker when none is current, else the pack home.
Item {
    id: home

    readonly property var packState: AppContext.pack.state
    readonly property string mode: packState.isLoading ? "loading"
                                   : packState.storeError !== "" ? "error"
                                   : packState.hasCurrentPack ? "home" : "picker"

    BusyIndicator {
        objectName: "homeLoading"
        anchors.centerIn: parent
        running: home.mode === "loading"
        visible: running
    }

    // The learner's file could not be opened: say so instead of an empty picker.
    Column {
        objectName: "homeStoreError"
        visible: home.mode === "error"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "info"
            width: 40
            height: 40
            color: Theme.current.danger
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            textFormat: Text.PlainText
            text: home.packState.storeError
            color: Theme.current.onSurface
            font: Theme.bodyFont(Theme.textSize.body)
        }
    }

    Loader {
        objectName: "homeContent"
        anchors.fill: parent
        active: home.mode !== "loading" && home.mode !== "error"
        source: Router.screen(home.mode === "home" ? "PackHomeView" : "PackSelectionView")
    }
}
