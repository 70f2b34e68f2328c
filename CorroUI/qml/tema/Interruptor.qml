import QtQuick
import QtQuick.Templates as T
import Tertulio.Interfaz

// The settings' switch: the label, and a hardware-like switch at the right end of the row.
T.Switch {
    id: interruptor
    Accessible.name: text
    Accessible.description: checked ? Textos.loc("Activado") : Textos.loc("Desactivado")
    implicitHeight: Theme.minimumTarget
    implicitWidth: implicitContentWidth
    spacing: 10
    font.pixelSize: Theme.letraBody

    contentItem: Text {
        text: interruptor.text
        font: interruptor.font
        textFormat: Text.PlainText
        color: Theme.paleta.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        rightPadding: 38 + 18
    }
    indicator: Rectangle {
        objectName: "pista"
        x: interruptor.width - width
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        height: 22
        radius: 11
        color: interruptor.checked ? Theme.verde : Qt.alpha(Theme.paleta.text, 0.14)
        Rectangle {
            objectName: "pomo"
            width: 18
            height: 18
            radius: 9
            y: 2
            x: interruptor.checked ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x {
                NumberAnimation { duration: Theme.animacion.duracion; easing: Theme.animacion.easing }
            }
        }
    }
}
