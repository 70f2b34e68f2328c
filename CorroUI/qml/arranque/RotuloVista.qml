pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// A state label of the onboarding: its symbol and text in the colour its tone names.
Row {
    id: raiz
    property rotulo rotulo
    property real letra: Theme.letraCaption
    property int peso: Font.Medium
    readonly property color color: [Theme.paleta.secondaryText, Theme.paleta.positive, Theme.paleta.caution,
                                     Theme.paleta.danger, Theme.paleta.accent][rotulo.tono]

    spacing: 4
    visible: rotulo.texto !== ""
    Accessible.role: Accessible.StaticText
    Accessible.name: rotulo.texto

    Simbolo {
        anchors.verticalCenter: parent.verticalCenter
        visible: raiz.rotulo.simbolo !== ""
        nombre: raiz.rotulo.simbolo
        tamano: raiz.letra + 2
        color: raiz.color
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: raiz.rotulo.texto
        textFormat: Text.PlainText
        font.pixelSize: raiz.letra
        font.weight: raiz.peso
        color: raiz.color
    }
}
