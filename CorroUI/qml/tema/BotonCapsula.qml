import QtQuick
import QtQuick.Templates as T
import Tertulio.Interfaz

// A capsule button with a symbol and a title that can show a switched-on state.
T.Button {
    id: boton
    property string titulo
    property string simbolo
    property bool on: false
    readonly property color tono: on ? Theme.paleta.accent : Theme.paleta.text

    text: titulo
    Accessible.name: titulo
    Accessible.checkable: true
    Accessible.checked: on
    implicitHeight: Theme.minimumTarget
    implicitWidth: implicitContentWidth + 32
    font.pixelSize: Theme.letraCallout

    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 6
            Simbolo {
                anchors.verticalCenter: parent.verticalCenter
                nombre: boton.simbolo
                visible: boton.simbolo !== ""
                tamano: 15
                color: boton.tono
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: boton.titulo
                font: boton.font
                textFormat: Text.PlainText
                color: boton.tono
            }
        }
    }
    background: Item {
        implicitHeight: 34
        Rectangle {
            anchors.centerIn: parent
            width: parent.width
            height: 34
            radius: height / 2
            antialiasing: true
            color: boton.on ? Qt.alpha(Theme.verde, 0.35)
                            : Qt.alpha(Theme.paleta.text, boton.pressed ? 0.14 : boton.hovered ? 0.1 : 0.06)
            GlassOutline {
                anchors.fill: parent
            }
        }
    }
}
