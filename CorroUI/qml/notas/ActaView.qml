pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The notes of one meeting: the header, the archive card's place, the summary, the actions to
// tick, the decisions and the questions that refine the notes; below, the notice line and the
// actions on the whole notes. Draws nothing when the model holds no notes for the meeting.
Item {
    id: vista
    // The application model and the meeting whose notes are shown.
    property QtObject app
    property string idActa
    readonly property alias modelo: modelo
    objectName: "actaView"

    ActaModelo {
        id: modelo
        app: vista.app
        idActa: vista.idActa
    }

    Shortcut {
        sequence: "Ctrl+Shift+C"
        enabled: modelo.presente
        onActivated: modelo.copiar()
    }

    ColumnLayout {
        anchors.fill: parent
        visible: modelo.presente
        spacing: 0
        onVisibleChanged: if (visible) modelo.enPantalla()
        Component.onCompleted: if (visible) modelo.enPantalla()

        Flickable {
            id: desplazable
            objectName: "contenido"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: contenido.implicitHeight + 16 + 24
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: contenido
                x: 32
                y: 16
                width: desplazable.width - 64
                spacing: 22

                Column {
                    Layout.fillWidth: true
                    spacing: 6
                    TextoElegible {
                        objectName: "tituloActa"
                        width: parent.width
                        text: modelo.titulo
                        font.pixelSize: Theme.letraTitulo
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                    }
                    Text {
                        objectName: "meta"
                        width: parent.width
                        text: modelo.meta
                        color: Theme.paleta.secondaryText
                        font.pixelSize: Theme.letraCallout
                        textFormat: Text.PlainText
                    }
                }

                // The archive card, made only while the archive holds a state other than off
                // for the meeting. A repeater of one, not a loader: this Qt's loaders refuse
                // components bound to the file they are written in.
                Column {
                    objectName: "lugarCerebro"
                    Layout.fillWidth: true
                    visible: modelo.conCerebro
                    Repeater {
                        model: modelo.conCerebro ? 1 : 0
                        TarjetaCerebro {
                            width: contenido.width
                            app: vista.app
                            idActa: vista.idActa
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: modelo.resumen !== ""
                    spacing: 8
                    TituloSeccion { texto: Textos.loc("En una frase") }
                    TextoElegible {
                        objectName: "resumen"
                        Layout.fillWidth: true
                        text: modelo.resumen
                        font.pixelSize: Theme.letraBody
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: modelo.acciones.length > 0
                    spacing: 4
                    TituloSeccion { texto: Textos.loc("Acciones") }
                    Repeater {
                        model: modelo.acciones
                        delegate: CasillaAccion {
                            required property int index
                            required property var modelData
                            objectName: "accion" + index
                            Layout.fillWidth: true
                            texto: modelData.texto
                            responsable: modelData.responsable
                            hecha: modelData.hecha
                            pista: modelData.pista
                            onCambiada: (hecha) => modelo.marcar(index, hecha)
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: modelo.decisiones.length > 0
                    spacing: 8
                    TituloSeccion { texto: Textos.loc("Decisiones") }
                    Repeater {
                        model: modelo.decisiones
                        delegate: RowLayout {
                            id: decision
                            required property string modelData
                            Layout.fillWidth: true
                            spacing: 10
                            Rectangle {
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 7
                                width: 5
                                height: 5
                                radius: 2.5
                                color: Theme.paleta.accent
                                Accessible.ignored: true
                            }
                            TextoElegible {
                                Layout.fillWidth: true
                                text: decision.modelData
                                font.pixelSize: Theme.letraBody
                            }
                        }
                    }
                }

                TarjetaPreguntas {
                    Layout.fillWidth: true
                    visible: modelo.conTarjeta
                    modelo: modelo
                }

                Row {
                    objectName: "gracias"
                    visible: modelo.conGracias
                    spacing: 6
                    Simbolo {
                        anchors.verticalCenter: parent.verticalCenter
                        nombre: "check"
                        tamano: 14
                        color: Theme.paleta.accent
                    }
                    Text {
                        text: Textos.loc("Gracias. Lo he añadido al acta.")
                        color: Theme.paleta.accent
                        font.pixelSize: Theme.letraCallout
                        textFormat: Text.PlainText
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 0.5
            color: Theme.paleta.hairline
        }

        BarraActa {
            Layout.fillWidth: true
            modelo: modelo
        }
    }

    HojaTranscripcion {
        modelo: vista.modelo.transcripcion
        onCerrar: vista.modelo.cerrarTranscripcion()
    }
}
