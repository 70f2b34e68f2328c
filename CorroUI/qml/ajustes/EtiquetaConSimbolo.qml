import QtQuick
import Tertulio.Interfaz

// A label whose symbol is drawn in the accent colour, beside its text.
Row {
    id: etiqueta
    property string texto
    property string simbolo
    property color color: Theme.paleta.text
    property real letra: Theme.letraCallout
    property int peso: Font.Normal

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: texto

    Simbolo {
        anchors.verticalCenter: parent.verticalCenter
        visible: etiqueta.simbolo !== ""
        nombre: etiqueta.simbolo
        tamano: etiqueta.letra
        color: Theme.paleta.accent
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: etiqueta.texto
        textFormat: Text.PlainText
        font.pixelSize: etiqueta.letra
        font.weight: etiqueta.peso
        color: etiqueta.color
    }
}
