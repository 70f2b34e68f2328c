pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// A short note with its symbol in a tint.
Row {
    id: raiz
    property string simbolo
    property string texto
    property color tinte: Theme.paleta.accent

    width: parent ? parent.width : implicitWidth
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: texto

    Simbolo {
        nombre: raiz.simbolo
        tamano: 15
        color: raiz.tinte
    }
    Text {
        width: raiz.width - 23
        text: raiz.texto
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.letraCallout
        color: Theme.paleta.secondaryText
    }
}
