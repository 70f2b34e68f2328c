import QtQuick
import Tertulio.Interfaz

// The panel's header: the orb mark, the wordmark and the one-word state, the "more" menu and
// the fold button. Pressing anywhere else on it and moving drags the panel.
Item {
    id: cabecera
    required property VistaPanel panel

    implicitHeight: fila.implicitHeight + 12 + 8

    MouseArea {
        objectName: "arrastreCabecera"
        anchors.fill: parent
        property point ultimo
        onPressed: mouse => ultimo = mapToGlobal(mouse.x, mouse.y)
        onPositionChanged: mouse => {
            const ahora = mapToGlobal(mouse.x, mouse.y);
            cabecera.panel.moverPanel(Qt.point(ahora.x - ultimo.x, ahora.y - ultimo.y));
            ultimo = ahora;
        }
    }

    Row {
        id: fila
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 14
        anchors.rightMargin: 12
        anchors.topMargin: 12
        spacing: 12

        Item {
            width: 36
            height: 36
            Accessible.ignored: true
            OrbMark {
                anchors.centerIn: parent
                diameter: 32
                phase: cabecera.panel?.orbPhase ?? 0
                level: cabecera.panel?.orbLevel ?? 0
                insidePanel: true
            }
        }
        Column {
            id: titulo
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Accessible.role: Accessible.Heading
            Accessible.name: "Tertulio, " + estado.text
            Logotipo {
                alto: 15
            }
            Text {
                id: estado
                objectName: "estadoCabecera"
                text: cabecera.panel?.statusText ?? ""
                textFormat: Text.PlainText
                font.pixelSize: Theme.letraCaption
                color: Theme.paleta.secondaryText
                elide: Text.ElideRight
            }
        }
        Item {
            width: fila.width - 36 - titulo.width - botones.width - 3 * fila.spacing
            height: 1
        }
        Row {
            id: botones
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            BotonSecundario {
                objectName: "botonMas"
                circular: true
                simbolo: "puntos"
                text: Textos.loc("Más opciones")
                implicitHeight: Theme.minimumTarget
                onClicked: cabecera.panel.menuCabecera()
            }
            BotonSecundario {
                objectName: "botonPlegar"
                circular: true
                simbolo: "flecha"
                text: Textos.loc("Plegar")
                implicitHeight: Theme.minimumTarget
                rotation: 90
                onClicked: cabecera.panel.collapse()
            }
        }
    }
}
