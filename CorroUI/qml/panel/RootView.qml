import QtQuick
import Tertulio.Interfaz

// The floating window's one view: the orb while collapsed, the expanded panel while open.
Item {
    id: raiz
    required property VistaPanel panel

    Loader {
        anchors.centerIn: parent
        width: raiz.panel?.expandido ? raiz.width : Theme.orbWindow
        height: raiz.panel?.expandido ? raiz.height : Theme.orbWindow
        sourceComponent: raiz.panel?.expandido ? expandido : orbe
    }

    Component {
        id: orbe
        OrbView {
            panel: raiz.panel
        }
    }
    Component {
        id: expandido
        ExpandedPanel {
            panel: raiz.panel
        }
    }
}
