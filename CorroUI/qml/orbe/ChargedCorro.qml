import QtQuick
import Tertulio.Interfaz

// The brand symbol with a green glow whose strength is the charge (weaker on a light look).
// The glow is one baked shader: two soft rings of light, tight and wide, around the symbol.
Item {
    id: corro
    property real charge: 0.22
    property real size: 32
    readonly property real k: charge * (Theme.oscuro ? 1.0 : 0.6)
    readonly property real radioCerca: Math.max(0.02 * size, 0.6)
    readonly property real radioLejos: Math.max(0.07 * size, 1.5)
    readonly property real margen: 2 * radioLejos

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
    }
    ShaderEffect {
        objectName: "brilloSimbolo"
        x: -corro.margen
        y: -corro.margen
        width: corro.size + 2 * corro.margen
        height: width
        z: -1
        visible: corro.k > 0 && Theme.efectos
        readonly property real lado: width
        property color color: Theme.verdeClaro
        property real radioCerca: corro.radioCerca / lado
        property real radioLejos: corro.radioLejos / lado
        property real fuerzaCerca: 0.7 * corro.k
        property real fuerzaLejos: 0.35 * corro.k
        property var fuente: ShaderEffectSource {
            sourceItem: simbolo
            hideSource: false
            sourceRect: Qt.rect(-corro.margen, -corro.margen, corro.size + 2 * corro.margen,
                                corro.size + 2 * corro.margen)
        }
        fragmentShader: "qrc:/Tertulio/Interfaz/shaders/brillo.frag.qsb"
    }
}
