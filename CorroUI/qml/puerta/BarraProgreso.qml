import QtQuick
import Tertulio.Interfaz

// A thin green bar: filled to `valor` (0 to 1), or, for a negative value, a segment that sweeps
// across while `activa`.
Item {
    id: barra
    property real valor: -1
    property bool activa: true
    implicitHeight: 6
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.paleta.groove
        opacity: 0.6
    }
    Rectangle {
        objectName: "relleno"
        visible: barra.valor >= 0
        width: Math.max(height, barra.width * Math.min(Math.max(barra.valor, 0), 1))
        height: parent.height
        radius: height / 2
        color: Theme.verde
    }
    Rectangle {
        id: tramo
        visible: barra.valor < 0
        width: barra.width / 3
        height: parent.height
        radius: height / 2
        color: Theme.verde
        NumberAnimation on x {
            running: tramo.visible && barra.activa
            loops: Animation.Infinite
            from: -tramo.width
            to: barra.width
            duration: 1400
        }
    }
    clip: true
}
