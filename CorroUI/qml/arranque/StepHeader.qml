pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// The title and explanation at the top of a step.
Column {
    id: raiz
    property string titulo
    property string subtitulo

    width: parent ? parent.width : implicitWidth
    spacing: 6
    bottomPadding: 14

    Text {
        width: raiz.width
        text: raiz.titulo
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.letraTitulo2
        font.weight: Font.DemiBold
        color: Theme.paleta.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: raiz.width
        text: raiz.subtitulo
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.letraCallout
        color: Theme.paleta.secondaryText
    }
}
