import QtQuick
import Qt5Compat.GraphicalEffects
import Tertulio.Interfaz

// The always-dark display, the same in both appearances: content inside draws with `paleta`,
// the dark palette, whatever the application's look.
Item {
    id: pantalla
    property real radio: 12
    readonly property var paleta: Theme.paletaOscura
    default property alias contenido: contenedor.data

    Rectangle {
        anchors.fill: parent
        radius: pantalla.radio
        color: Theme.screen
        antialiasing: true
    }
    Rectangle {
        anchors.fill: parent
        radius: pantalla.radio
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.screenGlare }
            GradientStop { position: 0.5; color: "transparent" }
        }
    }
    Item {
        id: contenedor
        anchors.fill: parent
    }
    Item {
        anchors.fill: parent
        Accessible.ignored: true
        Rectangle {
            id: pozo
            anchors.fill: parent
            radius: pantalla.radio
            color: "transparent"
            border.width: 1.5
            border.color: "white"
            visible: false
            antialiasing: true
        }
        LinearGradient {
            anchors.fill: parent
            source: pozo
            start: Qt.point(0, 0)
            end: Qt.point(0, height)
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.screenWellShadow }
                GradientStop { position: 1; color: Theme.screenWellLight }
            }
        }
    }
}
