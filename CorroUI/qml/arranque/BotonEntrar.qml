pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tertulio.Interfaz

// The full-width Google sign-in button: a white capsule with the field's border.
T.Button {
    id: boton
    implicitHeight: Theme.minimumTarget
    implicitWidth: 240
    text: Textos.loc("Continuar con Google")
    Accessible.name: text
    opacity: enabled ? 1 : 0.55

    contentItem: Text {
        text: boton.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.letraBody
        font.weight: Font.Medium
        color: Theme.onAccent
    }
    background: Rectangle {
        radius: height / 2
        color: "white"
        border.width: 1
        border.color: Theme.paleta.fieldStroke
        antialiasing: true
    }
}
