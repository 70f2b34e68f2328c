import QtQuick
import Qt5Compat.GraphicalEffects
import Tertulio.Interfaz

// The brand symbol with a green glow whose strength is the charge (weaker on a light look).
Item {
    id: corro
    property real charge: 0.22
    property real size: 32
    readonly property real k: charge * (Theme.oscuro ? 1.0 : 0.6)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.ignored: true

    Behavior on charge {
        NumberAnimation {
            duration: Theme.reducirMovimiento ? 200 : 600
            easing.type: Easing.InOutQuad
        }
    }

    Image {
        id: simbolo
        anchors.fill: parent
        source: "qrc:/Tertulio/Interfaz/imagenes/simbolo.svg"
        sourceSize.width: corro.size * 2
        sourceSize.height: corro.size * 2
        fillMode: Image.PreserveAspectFit
        smooth: true
        visible: false
    }
    Glow {
        anchors.fill: simbolo
        source: simbolo
        color: Theme.verdeClaro
        radius: Math.max(0.07 * corro.size, 1.5)
        spread: 0.1
        opacity: 0.35 * corro.k
        transparentBorder: true
    }
    Glow {
        anchors.fill: simbolo
        source: simbolo
        color: Theme.verdeClaro
        radius: Math.max(0.02 * corro.size, 0.6)
        opacity: 0.7 * corro.k
        transparentBorder: true
    }
    Image {
        anchors.fill: parent
        source: simbolo.source
        sourceSize: simbolo.sourceSize
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
