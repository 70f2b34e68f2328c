pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// The orb of a step: the living orb on its disc, in a square of 2.1 diameters across the width.
Item {
    id: raiz
    property real diametro: 84
    property int fase: FasesOrbe.Idle
    property real nivel: 0

    width: parent ? parent.width : diametro * 2.1
    height: diametro * 2.1
    Accessible.ignored: true

    CorroAuraOrb {
        objectName: "orbeDelPaso"
        anchors.centerIn: parent
        diameter: raiz.diametro
        phase: raiz.fase
        level: raiz.nivel
        auraScale: 2.1
    }
}
