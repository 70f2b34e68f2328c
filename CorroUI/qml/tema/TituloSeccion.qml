import QtQuick
import Tertulio.Interfaz

// The heading of a section.
Text {
    property string texto
    text: texto
    textFormat: Text.PlainText
    font.pixelSize: Theme.letraSubheadline
    font.weight: Font.DemiBold
    color: Theme.paleta.secondaryText
    Accessible.role: Accessible.Heading
    Accessible.name: texto
}
