import QtQuick
import Tertulio.Interfaz

// The initials of a meeting title in a small rounded badge.
Rectangle {
    property string titulo
    implicitWidth: 32
    implicitHeight: 32
    radius: 9
    color: Qt.alpha(Theme.paleta.text, 0.07)
    Accessible.ignored: true
    Text {
        anchors.centerIn: parent
        text: Textos.iniciales(parent.titulo)
        textFormat: Text.PlainText
        font.pixelSize: Theme.letraCaption
        font.weight: Font.Medium
        color: Theme.paleta.secondaryText
    }
}
