pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import QtQuick.Templates as T
import Tertulio.Interfaz

// The processing screen: the upload and the five server steps, one bar, and either the hint that
// the panel may be closed or the failure with retry, leave for later and discard.
Item {
    id: vista
    // The application model.
    property QtObject app
    readonly property alias modelo: modelo
    objectName: "procesandoView"

    ProcesandoModelo {
        id: modelo
        app: vista.app
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 16
        spacing: 0

        Item {
            objectName: "lugarOrbe"
            Layout.fillWidth: true
            Layout.preferredHeight: 120
            Layout.bottomMargin: 10
            Accessible.ignored: true
            OrbMark {
                objectName: "orbeProcesando"
                anchors.centerIn: parent
                diameter: 88
                phase: modelo.fase
                level: modelo.nivel
                needsAttention: modelo.conFallo
                insidePanel: true
            }
        }
        Text {
            objectName: "encabezado"
            text: modelo.encabezado
            color: Theme.paleta.text
            font.pixelSize: Theme.letraTitulo2
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 2
            visible: modelo.conReunion
            text: modelo.titulo
            color: Theme.paleta.secondaryText
            font.pixelSize: Theme.letraCallout
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Rectangle {
            id: pista
            objectName: "barra"
            Layout.fillWidth: true
            Layout.topMargin: 18
            Layout.bottomMargin: 14
            Layout.preferredHeight: 6
            radius: 3
            color: Qt.alpha(Theme.paleta.text, 0.1)
            Accessible.role: Accessible.ProgressBar
            Accessible.name: Textos.loc("Avance")
            Accessible.description: modelo.porcentaje
            Rectangle {
                objectName: "relleno"
                height: parent.height
                radius: 3
                width: pista.width * modelo.avance
                color: modelo.conFallo ? Theme.paleta.caution : Theme.verde
                Behavior on width {
                    enabled: !Theme.reducirMovimiento
                    NumberAnimation { duration: Theme.animacion.duracion; easing: Theme.animacion.easing }
                }
            }
        }
        Repeater {
            model: modelo.filas
            delegate: RowLayout {
                id: fila
                required property var modelData
                required property int index
                objectName: "paso" + index
                spacing: 10
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.titulo
                Accessible.description: modelData.valor
                Item {
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    Simbolo {
                        anchors.centerIn: parent
                        visible: fila.modelData.estado === 0
                        nombre: "check"
                        tamano: 14
                        color: Theme.paleta.accent
                    }
                    Simbolo {
                        anchors.centerIn: parent
                        visible: fila.modelData.estado === 1
                        nombre: "recargar"
                        tamano: 13
                        color: Theme.paleta.text
                        RotationAnimator on rotation {
                            running: fila.modelData.estado === 1 && vista.visible && !Theme.reducirMovimiento
                            from: 0
                            to: 360
                            duration: 1200
                            loops: Animation.Infinite
                        }
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        visible: fila.modelData.estado === 2
                        width: 12
                        height: 12
                        radius: 6
                        color: "transparent"
                        border.width: 1.2
                        border.color: Theme.paleta.secondaryText
                    }
                    Simbolo {
                        anchors.centerIn: parent
                        visible: fila.modelData.estado === 3
                        nombre: "aviso"
                        tamano: 14
                        color: Theme.paleta.caution
                    }
                }
                Text {
                    text: fila.modelData.titulo
                    color: fila.modelData.estado === 2 ? Theme.paleta.secondaryText : Theme.paleta.text
                    font.pixelSize: Theme.letraBody
                    textFormat: Text.PlainText
                }
            }
        }

        ColumnLayout {
            visible: !modelo.conFallo
            Layout.fillWidth: true
            spacing: 0
            Text {
                Layout.topMargin: 16
                Layout.fillWidth: true
                text: Textos.loc("Puedes cerrar esto. Te aviso cuando esté.")
                color: Theme.paleta.secondaryText
                font.pixelSize: Theme.letraCallout
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            BotonSecundario {
                objectName: "botonCerrar"
                Layout.topMargin: 10
                text: Textos.loc("Cerrar")
                onClicked: modelo.cerrar()
            }
        }

        ColumnLayout {
            visible: modelo.conFallo
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "textoFallo"
                Layout.topMargin: 16
                Layout.fillWidth: true
                text: modelo.textoFallo
                color: Theme.paleta.text
                font.pixelSize: Theme.letraCallout
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            BotonProminente {
                objectName: "botonReintentar"
                Layout.topMargin: 12
                Layout.preferredHeight: Theme.minimumTarget
                visible: modelo.conReintentar
                text: Textos.loc("Reintentar")
                onClicked: modelo.reintentar()
            }
            RowLayout {
                Layout.topMargin: 8
                spacing: 10
                visible: !modelo.confirmandoDescartar
                BotonSecundario {
                    objectName: "botonLuego"
                    text: Textos.loc("Dejar para luego")
                    C.ToolTip.visible: hovered
                    C.ToolTip.delay: 600
                    C.ToolTip.text: Textos.loc("El audio se queda en este ordenador y te la vuelvo a ofrecer al abrir la app.")
                    onClicked: modelo.dejarParaLuego()
                }
                BotonSecundario {
                    objectName: "botonDescartar"
                    text: Textos.loc("Descartar")
                    onClicked: modelo.pedirDescartar()
                }
            }
            Confirmacion {
                objectName: "confirmarDescartar"
                Layout.topMargin: 8
                Layout.fillWidth: true
                visible: modelo.confirmandoDescartar
                titulo: Textos.loc("¿Descartar esta reunión?")
                mensaje: Textos.loc("Se borra el audio de este ordenador y no habrá acta.")
                accion: Textos.loc("Descartar")
                onAceptada: modelo.descartar()
                onCancelada: modelo.confirmandoDescartar = false
            }
        }

        Item { Layout.fillHeight: true }
    }
}
