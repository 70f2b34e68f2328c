import QtQuick
import Tertulio.Interfaz

// A caption-size line in the secondary colour that wraps; read out by screen readers, for it
// often says what a setting does or why it cannot.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: Theme.letraCaption
    color: Theme.paleta.secondaryText
}
