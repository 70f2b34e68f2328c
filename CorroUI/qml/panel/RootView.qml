import QtQuick
import Tertulio.Interfaz

// The floating window's one view: the orb while collapsed, the expanded panel while open. Each
// is made once and then only shown or hidden, so that opening and closing never tear down the
// item under the pointer; the panel is made when it opens and let go once it has stayed folded.
Item {
    id: raiz
    required property VistaPanel panel
    readonly property bool expandido: panel?.expandido ?? false

    function hacerPanel() {
        if (expandido && !panelExpandido.item)
            panelExpandido.setSource("ExpandedPanel.qml", {
                "panel": raiz.panel
            });
    }
    onExpandidoChanged: hacerPanel()
    Component.onCompleted: hacerPanel()
    Connections {
        target: raiz.panel
        function onSoltarPanel() {
            if (!raiz.expandido)
                panelExpandido.source = "";
        }
    }

    OrbView {
        anchors.centerIn: parent
        visible: !raiz.expandido
        panel: raiz.panel
    }

    Loader {
        id: panelExpandido
        objectName: "panelExpandido"
        anchors.fill: parent
        visible: raiz.expandido
    }
}
