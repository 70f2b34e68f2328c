import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// One titled level row of the recording screen.
RowLayout {
    id: fila
    property string titulo
    property var historial: []
    property color color: Theme.verde

    Layout.fillWidth: true
    spacing: 12
    Accessible.ignored: true

    Text {
        Layout.preferredWidth: 78
        text: fila.titulo
        color: Theme.paleta.secondaryText
        font.pixelSize: Theme.letraCallout
        textFormat: Text.PlainText
        elide: Text.ElideRight
    }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 30
        OndaPista {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            historial: fila.historial
            color: fila.color
            alto: 30
        }
    }
}
