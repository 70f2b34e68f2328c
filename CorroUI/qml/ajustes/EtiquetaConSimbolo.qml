import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// A label whose symbol is drawn in the accent colour, beside its text. Given a width (a layout
// that fills), the text wraps inside it instead of being cut; the symbol stays by its first line.
RowLayout {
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
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: Math.max(0, (linea.contentHeight / Math.max(1, linea.lineCount) - etiqueta.letra) / 2)
        visible: etiqueta.simbolo !== ""
        nombre: etiqueta.simbolo
        tamano: etiqueta.letra
        color: Theme.paleta.accent
    }
    Text {
        id: linea
        Layout.fillWidth: true
        text: etiqueta.texto
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: etiqueta.letra
        font.weight: etiqueta.peso
        color: etiqueta.color
    }
}
