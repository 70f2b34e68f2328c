import QtQuick
import Tertulio.Interfaz

// The orb mark: the disc with the brand symbol over the orb's light, and a red dot when the
// user must act. Inside the panel it keeps breathing; the floating one sleeps while idle.
Item {
    id: marca
    property real diameter: 44
    property int phase: 0
    property real level: 0
    property int textCount: 0
    property bool needsAttention: false
    property bool insidePanel: false

    width: diameter
    height: diameter

    CorroAuraOrb {
        visible: marca.insidePanel
        anchors.centerIn: parent
        diameter: marca.diameter
        phase: marca.phase
        level: marca.level
        textCount: marca.textCount
    }

    Item {
        visible: !marca.insidePanel
        anchors.fill: parent

        OrbeAura {
            objectName: "auraFlotante"
            anchors.centerIn: parent
            width: Theme.orbWindow
            height: Theme.orbWindow
            phase: marca.phase
            level: marca.level
            textCount: marca.textCount
            pausedWhenIdle: true
        }
        // Linux has no glass: a tinted translucent disc with its rim stands for it.
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(Theme.symbolDisc.r, Theme.symbolDisc.g, Theme.symbolDisc.b, 0.6)
            border.color: Theme.symbolDiscRim
            border.width: 0.75
        }
        ChargedCorro {
            anchors.centerIn: parent
            size: 0.62 * marca.diameter
            charge: FasesOrbe.carga(marca.phase)
        }
    }

    Rectangle {
        objectName: "puntoAtencion"
        x: marca.diameter - width * 0.8
        y: -height * 0.2
        width: 0.24 * marca.diameter
        height: width
        radius: width / 2
        color: Theme.rojo
        border.color: Theme.paleta.canvas
        border.width: 2
        Accessible.ignored: true
        scale: marca.needsAttention ? 1 : 0.00001
        opacity: marca.needsAttention ? 1 : 0
        Behavior on scale {
            NumberAnimation {
                duration: Theme.animacion.duracion
                easing: Theme.animacion.easing
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: Theme.animacion.duracion
                easing: Theme.animacion.easing
            }
        }
    }
}
