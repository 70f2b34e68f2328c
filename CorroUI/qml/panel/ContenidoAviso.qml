import QtQuick
import Tertulio.Interfaz

// The floating notice: a symbol for the outcome and the text at its natural size, on a rounded
// translucent card. One element for assistive technology, named by its text.
Rectangle {
    id: aviso
    required property AvisoFlotante modelo

    implicitWidth: fila.implicitWidth + 32
    implicitHeight: fila.implicitHeight + 24
    width: implicitWidth
    height: implicitHeight
    radius: 14
    color: Theme.paleta.canvas
    border.color: Theme.paleta.hairline
    border.width: 0.5
    Accessible.role: Accessible.AlertMessage
    Accessible.name: modelo.texto

    Row {
        id: fila
        anchors.centerIn: parent
        spacing: 10
        Simbolo {
            anchors.verticalCenter: parent.verticalCenter
            nombre: aviso.modelo.ok ? "camara" : "aviso"
            tamano: Theme.letraTitulo2
            color: aviso.modelo.ok ? Theme.paleta.accent : Theme.paleta.caution
        }
        Text {
            objectName: "textoAviso"
            anchors.verticalCenter: parent.verticalCenter
            text: aviso.modelo.texto
            textFormat: Text.PlainText
            font.pixelSize: Theme.letraCallout
            font.weight: Font.Medium
            color: Theme.paleta.text
        }
    }
}
