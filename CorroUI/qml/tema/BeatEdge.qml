import QtQuick
import Tertulio.Interfaz

// The glowing border of a card in its lit colour; nothing at all without a colour. It never
// takes clicks and says nothing to assistive technology.
Item {
    id: borde
    property real radio: Theme.cardCorner
    // Transparent means no glow.
    property color color: "transparent"
    property bool oscuro: Theme.oscuro
    readonly property bool encendido: color.a > 0

    Accessible.ignored: true
    visible: encendido

    NeonGlow {
        anchors.fill: parent
        color: borde.color
        radius: 6
        intensity: 0.6
        oscuro: borde.oscuro
        Rectangle {
            width: borde.width
            height: borde.height
            radius: borde.radio
            color: "transparent"
            border.width: 1
            border.color: Qt.alpha(borde.color, 0.75)
            antialiasing: true
        }
    }
}
