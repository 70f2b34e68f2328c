import QtQuick
import Tertulio.Interfaz

// The orb's light: the orb shader over the whole item, its values set by the orb's engine on
// every frame it paces. Takes no clicks and says nothing to assistive technology.
Item {
    id: aura
    property int phase: 0
    property real level: 0
    property int textCount: 0
    property bool pausedWhenIdle: false
    // Frames per second while the orb moves; 0 while it sleeps.
    readonly property int fps: motor.fps

    Accessible.ignored: true

    ShaderEffect {
        id: efecto
        objectName: "efectoOrbe"
        anchors.fill: parent
        visible: Theme.efectos
        property real resX: 0
        property real resY: 0
        property real time: 0
        property real giro: 0
        property real reachX: 0
        property real reachY: 0
        property real near: 0
        property real awake: 0
        property real c1r: 0
        property real c1g: 0
        property real c1b: 0
        property real c2r: 0
        property real c2g: 0
        property real c2b: 0
        property real c3r: 0
        property real c3g: 0
        property real c3b: 0
        property real escala: 1
        property real wobble: 0
        property real glow: 0
        property real bleed: 0
        property real highlight: 0
        property real swirl: 0
        property real orbit: 0
        property real echoX: 0
        property real echoY: 0
        property real reveal: 0
        property real trail: 0
        property real claro: 0
        property real contraste: 1
        fragmentShader: "qrc:/Tertulio/Interfaz/shaders/orbe.frag.qsb"
    }

    MotorOrbe {
        id: motor
        objectName: "motorOrbe"
        anchors.fill: parent
        efecto: efecto
        phase: aura.phase
        level: aura.level
        textCount: aura.textCount
        pausedWhenIdle: aura.pausedWhenIdle
        claro: !Theme.oscuro
        reducirMovimiento: Theme.reducirMovimiento
    }
}
