import QtQuick
import QtQuick.Templates as T
import Tertulio.Interfaz

// A whole list row that acts as a button: highlighted under the pointer and while pressed,
// the selected row marked in green; its content is the caller's `contentItem`.
T.AbstractButton {
    id: fila
    property bool seleccionado: false
    readonly property var estilo: Theme.fila(seleccionado, enabled, hovered, pressed)

    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12
    implicitHeight: Math.max(Theme.minimumTarget, implicitContentHeight + topPadding + bottomPadding)
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    opacity: estilo.opacidad
    scale: estilo.escala
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

    background: Rectangle {
        radius: 12
        antialiasing: true
        color: fila.estilo.fondo
        border.width: fila.seleccionado ? 1 : 0
        border.color: fila.estilo.borde
    }
}
