import QtQuick
import QtQuick.Templates as T
import Tertulio.Interfaz

// A secondary button: translucent glass in a capsule (or a circle) with its hairline.
T.Button {
    id: boton
    property bool circular: false
    property string simbolo

    Accessible.name: text
    implicitHeight: 28
    horizontalPadding: circular ? 0 : 12
    implicitWidth: circular ? implicitHeight : Math.max(implicitHeight, implicitContentWidth + leftPadding + rightPadding)
    font.pixelSize: Theme.letraCallout

    contentItem: Row {
        spacing: 6
        Simbolo {
            anchors.verticalCenter: parent.verticalCenter
            visible: boton.simbolo !== ""
            nombre: boton.simbolo
            tamano: 14
            color: Theme.paleta.text
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: !boton.circular || boton.simbolo === ""
            text: boton.text
            font: boton.font
            color: boton.enabled ? Theme.paleta.text : Theme.paleta.secondaryText
            textFormat: Text.PlainText
        }
    }
    background: Rectangle {
        radius: height / 2
        antialiasing: true
        color: Qt.alpha(Theme.paleta.text, boton.pressed ? 0.14 : boton.hovered ? 0.1 : 0.06)
        GlassOutline {
            anchors.fill: parent
        }
    }
    opacity: enabled ? 1 : 0.5
}
