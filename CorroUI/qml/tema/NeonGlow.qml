pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Tertulio.Interfaz

// A soft neon glow of two shadows around its content: a tight strong one inside a wide soft
// one; half as strong on light backgrounds. An intensity of 0 draws none.
Item {
    id: brillo
    property color color: Theme.rojo
    property real radius: 8
    property real intensity: 1
    property bool oscuro: Theme.oscuro
    default property alias contenido: interior.data
    readonly property var sombras: Theme.brilloEn(oscuro, radius, intensity)

    implicitWidth: interior.childrenRect.width
    implicitHeight: interior.childrenRect.height

    Item {
        id: exterior
        anchors.fill: parent
        layer.enabled: brillo.intensity > 0 && Theme.efectosPanel
        layer.effect: Glow {
            radius: brillo.sombras.radioExterior
            samples: 2 * Math.ceil(brillo.sombras.radioExterior) + 1
            color: Qt.alpha(brillo.color, brillo.sombras.opacidadExterior)
            transparentBorder: true
            // Blurred again only when what glows changes, not with every frame of the window.
            cached: true
        }
        Item {
            id: interior
            anchors.fill: parent
            layer.enabled: brillo.intensity > 0 && Theme.efectosPanel
            layer.effect: Glow {
                radius: brillo.sombras.radioInterior
                samples: 2 * Math.ceil(brillo.sombras.radioInterior) + 1
                color: Qt.alpha(brillo.color, brillo.sombras.opacidadInterior)
                transparentBorder: true
                cached: true
            }
        }
    }
}
