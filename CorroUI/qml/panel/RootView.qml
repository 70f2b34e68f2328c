pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// The floating window's one view: the orb while collapsed, the expanded panel while open. Each
// is made once and then only shown or hidden, so that opening and closing never tear down the
// item under the pointer; the panel is made the first time it opens.
Item {
    id: raiz
    required property VistaPanel panel
    readonly property bool expandido: panel?.expandido ?? false
    property bool panelHecho: false

    onExpandidoChanged: if (expandido) panelHecho = true
    Component.onCompleted: panelHecho = expandido

    OrbView {
        anchors.centerIn: parent
        visible: !raiz.expandido
        panel: raiz.panel
    }

    Loader {
        anchors.fill: parent
        active: raiz.panelHecho
        visible: raiz.expandido
        sourceComponent: ExpandedPanel {
            panel: raiz.panel
        }
    }
}
