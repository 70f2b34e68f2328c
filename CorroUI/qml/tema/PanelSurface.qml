pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Tertulio.Interfaz

// The expanded panel's background: a veil, three soft light beams near the top, a green glow
// rising from below and, with `juntas`, the hairline seams of the header and the footer.
// Takes no clicks and says nothing to assistive technology.
Item {
    id: superficie
    property bool juntas: true
    readonly property var paleta: Theme.paleta

    Accessible.ignored: true
    clip: true
    // It never moves: drawn once into a texture, which every frame of what lies over it reuses
    // instead of blurring the beams and the glow again.
    layer.enabled: true

    Rectangle {
        anchors.fill: parent
        color: superficie.paleta.panelVeil
    }

    Repeater {
        model: 3
        delegate: Item {
            id: haz
            required property int index
            readonly property var forma: Theme.haz(index, superficie.width, superficie.height)
            x: forma.centroX - width / 2
            y: forma.centroY - height / 2
            width: forma.ancho
            height: forma.alto
            rotation: forma.giro
            opacity: forma.opacidad
            layer.enabled: true
            layer.effect: FastBlur {
                radius: 18 * 2
                transparentBorder: true
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.alpha(haz.forma.color, 0) }
                    GradientStop { position: 0.5; color: haz.forma.color }
                    GradientStop { position: 1; color: Qt.alpha(haz.forma.color, 0) }
                }
            }
        }
    }

    Item {
        id: resplandor
        readonly property var forma: Theme.resplandor(superficie.width, superficie.height)
        x: forma.centroX - width / 2
        y: forma.centroY - height / 2
        width: forma.ancho
        height: forma.alto
        opacity: forma.opacidad
        layer.enabled: true
        layer.effect: FastBlur {
            radius: 30 * 2
            transparentBorder: true
        }
        RadialGradient {
            anchors.fill: parent
            horizontalRadius: resplandor.forma.radioFinal
            verticalRadius: resplandor.forma.radioFinal * resplandor.height / resplandor.width
            gradient: Gradient {
                GradientStop { position: 0; color: resplandor.forma.centro }
                GradientStop { position: 0.5; color: resplandor.forma.medio }
                GradientStop { position: 1; color: resplandor.forma.borde }
            }
            source: Rectangle {
                width: resplandor.width
                height: resplandor.height
                radius: height / 2
            }
        }
    }

    Repeater {
        objectName: "juntas"
        model: superficie.juntas ? [Theme.headerSeam, superficie.height - Theme.footerSeam] : []
        delegate: Rectangle {
            required property real modelData
            objectName: "junta"
            x: 0
            y: modelData - 0.5
            width: superficie.width
            height: 1
            color: Qt.alpha(superficie.paleta.text, superficie.paleta.seamOpacity)
        }
    }
}
