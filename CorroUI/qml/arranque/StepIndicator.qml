pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tertulio.Interfaz

// One mark per step, the current one long; in a repeated run each mark jumps to its step.
Row {
    id: raiz
    property VistaArranque vista: VistaArranque {}

    spacing: vista.repitiendo ? 2 : 6
    Accessible.role: vista.repitiendo ? Accessible.Grouping : Accessible.StaticText
    Accessible.name: vista.repitiendo ? "" : vista.indicador

    Repeater {
        model: raiz.vista.titulos
        delegate: Item {
            id: marca
            required property int index
            required property string modelData
            readonly property bool actual: index === raiz.vista.paso
            readonly property bool hecho: index <= raiz.vista.paso

            objectName: "marca" + index
            width: raiz.vista.repitiendo ? Math.max(26, punto.width) : punto.width
            height: raiz.vista.repitiendo ? 26 : punto.height
            Accessible.role: Accessible.Button
            Accessible.name: modelData
            Accessible.ignored: !raiz.vista.repitiendo
            Accessible.selected: actual

            NeonGlow {
                anchors.centerIn: parent
                width: punto.width
                height: punto.height
                color: Theme.verdeClaro
                radius: 4
                intensity: marca.actual ? 1 : marca.hecho ? 0.35 : 0
                Rectangle {
                    id: punto
                    width: marca.actual ? 22 : 7
                    height: 7
                    radius: 3.5
                    color: marca.hecho ? Theme.verde : Theme.paleta.secondaryText
                    border.width: marca.hecho ? 0 : 1
                    border.color: Theme.paleta.bevelTop
                    Behavior on width { NumberAnimation { duration: Theme.animacion.duracion; easing: Theme.animacion.easing } }
                }
            }
            MouseArea {
                id: zona
                anchors.fill: parent
                enabled: raiz.vista.repitiendo
                hoverEnabled: true
                onClicked: raiz.vista.irA(marca.index)
            }
            ToolTip.visible: raiz.vista.repitiendo && zona.containsMouse
            ToolTip.text: modelData
        }
    }
}
