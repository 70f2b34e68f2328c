pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// The orb of a step: the brand symbol on its disc, glowing green with the sound while the test
// records and once the step is done.
Item {
    id: raiz
    property real diametro: 84
    property bool listo: false
    property real nivel: 0

    width: parent ? parent.width : diametro * 2.1
    height: diametro * 2.1
    Accessible.ignored: true

    NeonGlow {
        anchors.centerIn: parent
        width: raiz.diametro
        height: raiz.diametro
        color: Theme.verdeClaro
        // A fixed radius: a changing one would rebuild the glow at every level sample.
        radius: 12
        intensity: raiz.listo ? 1 : 0.35 + 0.65 * Math.min(1, 4 * raiz.nivel)
        Rectangle {
            width: raiz.diametro
            height: raiz.diametro
            radius: width / 2
            color: Theme.symbolDisc
            border.width: 1
            border.color: Theme.symbolDiscRim
            Image {
                anchors.centerIn: parent
                width: parent.width * 0.62
                height: width
                sourceSize.width: width * 2
                sourceSize.height: height * 2
                source: "qrc:/Tertulio/Interfaz/imagenes/simbolo.svg"
                fillMode: Image.PreserveAspectFit
            }
        }
    }
}
