pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Tertulio.Interfaz

// The material of the expanded panel: its surface with seams, cut to the rounded shape under a
// glass hairline. Linux has no system glass, so the glass is the veil and the line.
Item {
    id: vidrio
    property real radio: Theme.panelCorner
    default property alias contenido: contenedor.data

    Item {
        id: forma
        anchors.fill: parent
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: forma.width
                height: forma.height
                radius: vidrio.radio
            }
        }
        PanelSurface {
            anchors.fill: parent
            juntas: true
        }
    }
    Item {
        id: contenedor
        anchors.fill: parent
    }
    GlassOutline {
        anchors.fill: parent
        radio: vidrio.radio
    }
}
