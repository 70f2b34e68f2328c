import QtQuick
import QtQuick.Templates as T
import Tertulio.Interfaz

// The primary action of a screen: a green capsule (red when destructive), or a circle as high
// as the button; dimmed and inert when disabled; it shrinks a little while pressed.
T.Button {
    id: boton
    property bool destructive: false
    property bool circular: false
    property bool grande: false
    readonly property var estilo: Theme.prominente(enabled, destructive, circular, grande, pressed)

    Accessible.name: text
    implicitHeight: estilo.alto
    implicitWidth: estilo.anchoFijo > 0 ? estilo.anchoFijo
                                        : Math.max(estilo.alto, implicitContentWidth + 2 * estilo.margen)
    scale: estilo.escala
    Behavior on scale { NumberAnimation { duration: Theme.resorte.duracion; easing: Theme.resorte.easing } }

    font.pixelSize: estilo.tamanoLetra
    font.weight: Font.DemiBold

    contentItem: Text {
        text: boton.text
        font: boton.font
        color: boton.estilo.texto
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: height / 2
        color: boton.estilo.fondo
        antialiasing: true
        // The glass over the fill: a top highlight tinted with the button's colour.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            antialiasing: true
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(boton.estilo.tinte, boton.hovered ? 1.5 : 1.3) }
                GradientStop { position: 1; color: boton.estilo.tinte }
            }
            opacity: 0.35
        }
    }
}
