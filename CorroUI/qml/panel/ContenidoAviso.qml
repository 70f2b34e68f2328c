import QtQuick
import Tertulio.Interfaz

// The floating notice: a symbol for the outcome and the text at its natural size, on a rounded
// translucent card. One element for assistive technology, named by its text.
Rectangle {
    id: aviso
    required property AvisoFlotante modelo

    // From the pieces themselves: a row lays out later, and the window takes this size at once.
    implicitWidth: icono.width + fila.spacing + texto.implicitWidth + 32
    implicitHeight: Math.max(icono.height, texto.implicitHeight) + 24
    width: implicitWidth
    height: implicitHeight
    radius: 14
    color: Theme.paleta.canvas
    border.color: Theme.paleta.hairline
    border.width: 0.5
    Accessible.role: Accessible.AlertMessage
    Accessible.name: aviso.modelo?.texto ?? ""

    Row {
        id: fila
        anchors.centerIn: parent
        spacing: 10
        Simbolo {
            id: icono
            anchors.verticalCenter: parent.verticalCenter
            nombre: (aviso.modelo?.ok ?? false) ? "camara" : "aviso"
            tamano: Theme.letraTitulo2
            color: (aviso.modelo?.ok ?? false) ? Theme.paleta.accent : Theme.paleta.caution
        }
        Text {
            id: texto
            objectName: "textoAviso"
            anchors.verticalCenter: parent.verticalCenter
            text: aviso.modelo?.texto ?? ""
            textFormat: Text.PlainText
            font.pixelSize: Theme.letraCallout
            font.weight: Font.Medium
            color: Theme.paleta.text
        }
    }
}
