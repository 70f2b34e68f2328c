import QtQuick
import Qt5Compat.GraphicalEffects
import Tertulio.Interfaz

// A hardware-module card: a raised face with a gradient, a soft shadow and a bevelled border
// that may glow in its lit colour; recessed, a flat darker groove. A flat stroke replaces the
// bevel and the glow. The content goes inside; the layers over it never take clicks.
Item {
    id: modulo
    property real radio: Theme.cardCorner
    // Transparent means absent, for each of the three colours.
    property color tint: "transparent"
    property color lit: "transparent"
    property color stroke: "transparent"
    property bool recessed: false
    property bool beats: true
    property var paleta: Theme.paleta
    default property alias contenido: contenedor.data
    property real relleno: 0

    implicitWidth: contenedor.childrenRect.width + 2 * relleno
    implicitHeight: contenedor.childrenRect.height + 2 * relleno

    DropShadow {
        anchors.fill: cara
        source: cara
        visible: !modulo.recessed && Theme.efectosPanel
        color: Qt.alpha("black", modulo.paleta.sombraModuloOpacity)
        radius: modulo.paleta.sombraModuloRadio
        samples: 2 * modulo.paleta.sombraModuloRadio + 1
        verticalOffset: modulo.paleta.sombraModuloY
        transparentBorder: true
    }
    Rectangle {
        id: cara
        anchors.fill: parent
        radius: modulo.radio
        antialiasing: true
        color: modulo.recessed ? Qt.alpha(modulo.paleta.groove, modulo.paleta.grooveOpacity) : "transparent"
        gradient: modulo.recessed ? null : degradado
        Gradient {
            id: degradado
            GradientStop { position: 0; color: modulo.paleta.moduleTop }
            GradientStop { position: 1; color: modulo.paleta.moduleBottom }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: modulo.radio
        color: modulo.tint
        visible: modulo.tint.a > 0
    }

    Item {
        id: contenedor
        anchors.fill: parent
        anchors.margins: modulo.relleno
    }

    Rectangle {
        objectName: "bordePlano"
        anchors.fill: parent
        radius: modulo.radio
        visible: modulo.stroke.a > 0
        color: "transparent"
        border.width: 1
        border.color: modulo.stroke
        antialiasing: true
    }
    // The bevel: light on top, shadow at the bottom, one point inside the outline.
    Item {
        anchors.fill: parent
        visible: modulo.stroke.a === 0
        Accessible.ignored: true
        Rectangle {
            id: mascara
            anchors.fill: parent
            radius: modulo.radio
            color: "transparent"
            border.width: 1
            border.color: "white"
            visible: false
            antialiasing: true
        }
        LinearGradient {
            anchors.fill: parent
            source: mascara
            start: Qt.point(0, 0)
            end: Qt.point(0, height)
            gradient: Gradient {
                GradientStop { position: 0; color: modulo.paleta.bevelTop }
                GradientStop { position: 1; color: modulo.paleta.bevelBottom }
            }
        }
        BeatEdge {
            anchors.fill: parent
            radio: modulo.radio
            color: modulo.lit
            oscuro: modulo.paleta.oscuro
        }
    }
}
