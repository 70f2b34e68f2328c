pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// The recent levels of one track as a row of capsules, one per level, oldest first.
Row {
    id: onda
    property var historial: []
    property color color: Theme.verde
    property real alto: 24

    height: alto
    spacing: 3
    Accessible.ignored: true

    // One capsule per place, made once: a new history only changes their heights (a history as
    // the model would make every capsule again twenty times a second).
    Repeater {
        model: onda.historial.length
        delegate: Rectangle {
            required property int index
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: Theme.altoBarra(onda.historial[index], onda.alto)
            radius: 1.5
            color: onda.color
        }
    }
}
