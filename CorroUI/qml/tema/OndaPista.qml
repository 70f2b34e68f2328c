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

    Repeater {
        model: onda.historial
        delegate: Rectangle {
            required property real modelData
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: Theme.altoBarra(modelData, onda.alto)
            radius: 1.5
            color: onda.color
        }
    }
}
