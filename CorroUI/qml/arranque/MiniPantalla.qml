pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// A drawn screen showing one placement: a video call under the desktop's bar with the
// application's icon, and either the floating orb or the panel hanging from the icon.
Item {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    property bool conOrbe: true
    property bool encendida: false
    readonly property real barra: 11
    readonly property rect llamada: vista.llamadaMini(width, height, barra)
    readonly property point icono: vista.iconoMini(width, barra)
    readonly property point orbe: vista.orbeMini(width, height)
    readonly property rect panel: vista.panelMini(width, height, barra)
    readonly property var animacion: Theme.animacion

    height: 128
    clip: true
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: 10
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(126 / 255, 212 / 255, 252 / 255, Theme.oscuro ? 0.35 : 0.45) }
            GradientStop { position: 1; color: Qt.rgba(176 / 255, 140 / 255, 1, Theme.oscuro ? 0.30 : 0.35) }
        }
    }
    Rectangle {
        x: raiz.llamada.x
        y: raiz.llamada.y
        width: raiz.llamada.width
        height: raiz.llamada.height
        radius: 5
        color: Qt.alpha(Theme.paleta.text, 0.14)
        Grid {
            anchors.fill: parent
            anchors.margins: 3
            columns: 2
            spacing: 2
            Repeater {
                model: [Qt.rgba(70 / 255, 240 / 255, 176 / 255, 1), Qt.rgba(126 / 255, 212 / 255, 252 / 255, 1),
                        Qt.rgba(176 / 255, 140 / 255, 1, 1), Theme.verdeClaro]
                delegate: Rectangle {
                    required property color modelData
                    width: (raiz.llamada.width - 8) / 2
                    height: (raiz.llamada.height - 8) / 2
                    radius: 2
                    color: Qt.alpha(modelData, 0.28)
                    Rectangle {
                        anchors.centerIn: parent
                        width: 9
                        height: 9
                        radius: 4.5
                        color: Qt.alpha(parent.modelData, 0.7)
                    }
                }
            }
        }
    }
    Rectangle {
        width: parent.width
        height: raiz.barra
        color: Qt.alpha(Theme.paleta.canvas, 0.7)
        Row {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: [10, 14, 14]
                delegate: Rectangle {
                    required property int modelData
                    width: modelData
                    height: 3
                    radius: 1.5
                    color: Qt.alpha(Theme.paleta.text, 0.3)
                }
            }
        }
        Rectangle {
            objectName: "iconoBarra"
            x: raiz.icono.x
            y: raiz.icono.y
            width: 13
            height: 13
            radius: 6.5
            color: raiz.encendida && !raiz.conOrbe ? Qt.alpha(Theme.verde, 0.35) : "transparent"
            Image {
                anchors.fill: parent
                anchors.margins: 2
                source: "qrc:/Tertulio/Interfaz/imagenes/simbolo-barra.svg"
                sourceSize.width: 18
                sourceSize.height: 18
            }
        }
    }
    NeonGlow {
        objectName: "orbeMini"
        visible: raiz.conOrbe
        x: raiz.orbe.x - 11
        y: raiz.orbe.y - 11
        width: 22
        height: 22
        color: Theme.verdeClaro
        radius: 6
        intensity: raiz.encendida ? 1 : 0
        scale: raiz.encendida ? 1 : 0.85
        Behavior on scale { NumberAnimation { duration: raiz.animacion.duracion; easing: raiz.animacion.easing } }
        Rectangle {
            width: 22
            height: 22
            radius: 11
            color: Theme.paleta.glassFill
            border.width: 1
            border.color: Qt.alpha(Theme.verdeClaro, raiz.encendida ? 0.9 : 0.3)
            Image {
                anchors.fill: parent
                anchors.margins: 4
                source: "qrc:/Tertulio/Interfaz/imagenes/simbolo.svg"
                sourceSize.width: 28
                sourceSize.height: 28
            }
        }
    }
    Rectangle {
        objectName: "panelMini"
        visible: !raiz.conOrbe
        x: raiz.panel.x
        y: raiz.panel.y - (raiz.encendida ? 0 : 3)
        width: raiz.panel.width
        height: raiz.panel.height
        radius: 7
        color: Theme.paleta.canvas
        border.width: 0.5
        border.color: Theme.paleta.hairline
        transformOrigin: Item.Top
        scale: raiz.encendida ? 1 : 0.94
        Behavior on scale { NumberAnimation { duration: raiz.animacion.duracion; easing: raiz.animacion.easing } }
        Column {
            x: 7
            y: 7
            width: parent.width - 14
            spacing: 4
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 12
                height: 12
                radius: 6
                color: "transparent"
                border.width: 1
                border.color: Qt.alpha(Theme.paleta.danger, 0.5)
                Rectangle { anchors.fill: parent; anchors.margins: 3; radius: width / 2; color: Theme.paleta.danger }
            }
            Repeater {
                model: 2
                delegate: Rectangle {
                    width: parent.width
                    height: 3
                    radius: 1.5
                    color: Qt.alpha(Theme.paleta.text, 0.28)
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Theme.paleta.hairline
    }
}
