import QtQuick
import Tertulio.Interfaz

// The decorative orb: its light, a dark disc and the charged brand symbol.
Item {
    id: orbe
    property real diameter: 64
    property int phase: 0
    property real level: 0
    property int textCount: 0
    property real auraScale: 2
    property bool pausedWhenIdle: false
    property bool drawsDisc: true

    width: diameter
    height: diameter
    Accessible.ignored: true

    OrbeAura {
        anchors.centerIn: parent
        width: orbe.diameter * orbe.auraScale
        height: width
        phase: orbe.phase
        level: orbe.level
        textCount: orbe.textCount
        pausedWhenIdle: orbe.pausedWhenIdle
    }
    Rectangle {
        visible: orbe.drawsDisc
        anchors.fill: parent
        radius: width / 2
        color: Theme.symbolDisc
        border.color: Theme.symbolDiscRim
        border.width: 0.75
    }
    ChargedCorro {
        anchors.centerIn: parent
        size: 0.72 * orbe.diameter
        charge: FasesOrbe.carga(orbe.phase)
    }
}
