import QtQuick
import Tertulio.Interfaz

// A caption-size line in the secondary colour that wraps.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: Theme.letraCaption
    color: Theme.paleta.secondaryText
}
