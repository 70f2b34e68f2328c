import QtQuick
import QtQuick.Templates as T
import Tertulio.Interfaz

// The big round button: start recording (a round mark) or stop (a square one), glowing red.
T.Button {
    id: boton
    // "grabar" or "terminar".
    property string forma: "grabar"
    property real diametro: 64
    readonly property bool parar: forma === "terminar"
    readonly property real ladoMarca: diametro * (parar ? 0.32 : 0.44)

    Accessible.name: text
    implicitWidth: diametro
    implicitHeight: diametro
    opacity: enabled ? 1 : 0.45

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.alpha(Theme.rojo, 0.14)
            border.width: 1
            border.color: Qt.alpha(Theme.rojo, 0.45)
            antialiasing: true
        }
        NeonGlow {
            anchors.centerIn: parent
            width: boton.ladoMarca
            height: boton.ladoMarca
            color: Theme.rojo
            radius: 8
            intensity: 0.5
            Rectangle {
                objectName: "marca"
                width: boton.ladoMarca
                height: width
                radius: boton.parar ? boton.diametro * 0.08 : width / 2
                color: Theme.rojo
                antialiasing: true
            }
        }
    }
    background: Rectangle {
        radius: width / 2
        antialiasing: true
        color: Qt.alpha(Theme.paleta.text, boton.enabled && boton.pressed ? 0.12 : boton.enabled && boton.hovered ? 0.08 : 0.04)
    }
    // Clicks count only inside the circle.
    containmentMask: QtObject {
        function contains(p: point): bool {
            const r = boton.diametro / 2
            return Math.pow(p.x - r, 2) + Math.pow(p.y - r, 2) <= r * r
        }
    }
}
