import QtQuick
import Tertulio.Interfaz

// The hairline that pairs with the translucent glass of buttons and panels; it lies over its
// control and never takes its clicks.
Rectangle {
    property real radio: height / 2
    radius: radio
    color: Theme.paleta.glassFill
    border.width: 1
    border.color: Theme.paleta.glassStroke
    antialiasing: true
    Accessible.ignored: true
}
