import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Tertulio.Interfaz

// The "Tu cerebro" card of a meeting's notes: where the note stands in the knowledge-base
// archive and, while it waits for the user, the entity chooser with the save and hand-mark
// buttons. Everything it shows and does comes from its model; the card hides itself when the
// meeting has no archive state to show.
HardwareModule {
    id: tarjeta
    required property CerebroActaModelo modelo
    // Never missing, so that no binding reads a null model: an empty one shows nothing.
    readonly property CerebroActaModelo m: modelo ? modelo : vacio
    readonly property int muestra: m.contenido

    objectName: "tarjetaCerebro"
    visible: muestra !== CerebroActaModelo.Nada
    relleno: 14
    implicitWidth: 420
    implicitHeight: columna.implicitHeight + 2 * relleno

    CerebroActaModelo {
        id: vacio
    }

    ColumnLayout {
        id: columna
        width: tarjeta.width - 2 * tarjeta.relleno
        spacing: 10

        RowLayout {
            spacing: 8
            Simbolo { nombre: "cerebro"; color: Theme.paleta.accent; tamano: 18 }
            Text {
                text: Textos.loc("Tu cerebro")
                textFormat: Text.PlainText
                font.pixelSize: Theme.letraHeadline
                font.weight: Font.DemiBold
                color: Theme.paleta.text
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        // Preparing or queued: a spinner and what is going on.
        RowLayout {
            objectName: "esperaCerebro"
            visible: tarjeta.muestra === CerebroActaModelo.Espera
            spacing: 8
            Layout.minimumHeight: Theme.minimumTarget
            Simbolo {
                objectName: "ruedaCerebro"
                nombre: "recargar"
                tamano: 16
                color: Theme.paleta.secondaryText
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                    running: tarjeta.muestra === CerebroActaModelo.Espera
                }
            }
            Text {
                text: tarjeta.m.texto
                textFormat: Text.PlainText
                font.pixelSize: Theme.letraCallout
                color: Theme.paleta.text
                Accessible.name: text
            }
        }

        RowLayout {
            objectName: "archivadaCerebro"
            visible: tarjeta.muestra === CerebroActaModelo.Archivada
            spacing: 6
            Simbolo { nombre: "check"; color: Theme.paleta.accent; tamano: 16 }
            Text {
                text: tarjeta.m.texto
                textFormat: Text.PlainText
                font.pixelSize: Theme.letraCallout
                color: Theme.paleta.accent
                Accessible.name: text
            }
        }

        Text {
            objectName: "notaCerebro"
            visible: tarjeta.muestra === CerebroActaModelo.Nota
            Layout.fillWidth: true
            text: tarjeta.m.texto
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.letraCallout
            color: Theme.paleta.secondaryText
            Accessible.name: text
        }

        // The queue failed, or the worker parked the job: the warning over the chooser.
        RowLayout {
            objectName: "avisoCerebro"
            visible: tarjeta.m.aviso !== ""
            Layout.fillWidth: true
            spacing: 6
            Simbolo {
                Layout.alignment: Qt.AlignTop
                nombre: "aviso"
                color: Theme.paleta.caution
                tamano: 16
            }
            Text {
                Layout.fillWidth: true
                text: tarjeta.m.aviso
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.letraCallout
                color: Theme.paleta.caution
                Accessible.name: text
            }
        }

        // The worker's own reason: outside text, shown as it came.
        Text {
            objectName: "motivoCerebro"
            visible: tarjeta.m.motivo !== ""
            Layout.fillWidth: true
            text: tarjeta.m.motivo
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.letraCaption
            color: Theme.paleta.secondaryText
            Accessible.name: text
        }

        ColumnLayout {
            objectName: "selectorCerebro"
            visible: tarjeta.m.conSelector
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "sugeridoCerebro"
                Layout.fillWidth: true
                text: tarjeta.m.sugerido
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.letraCallout
                color: Theme.paleta.secondaryText
                Accessible.name: text
            }
            Text {
                objectName: "explicacionCerebro"
                visible: text !== ""
                Layout.fillWidth: true
                text: tarjeta.m.explicacion
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.letraCaption
                color: Theme.paleta.secondaryText
                Accessible.name: text
            }
            Repeater {
                // The routing's warning, then the cut-notes line: both in the caution colour.
                model: [tarjeta.m.avisoRouting, tarjeta.m.lineaTruncada]
                RowLayout {
                    id: linea
                    required property string modelData
                    required property int index
                    objectName: index === 0 ? "avisoRoutingCerebro" : "truncadaCerebro"
                    visible: modelData !== ""
                    Layout.fillWidth: true
                    spacing: 6
                    Simbolo {
                        Layout.alignment: Qt.AlignTop
                        nombre: "aviso"
                        color: Theme.paleta.caution
                        tamano: 14
                    }
                    Text {
                        Layout.fillWidth: true
                        text: linea.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.letraCaption
                        color: Theme.paleta.caution
                        Accessible.name: text
                    }
                }
            }

            // The chooser and the save button side by side, the button below when the
            // card is too narrow for both.
            Flow {
                Layout.fillWidth: true
                spacing: 10
                C.ComboBox {
                    id: entidad
                    objectName: "entidadCerebro"
                    model: tarjeta.m.nombres
                    currentIndex: tarjeta.m.indiceElegida
                    onActivated: indice => tarjeta.m.indiceElegida = indice
                    implicitHeight: Theme.minimumTarget
                    // Its natural size, as wide as the entity shown, never wider than the card.
                    implicitWidth: Math.min(contentItem.implicitWidth + leftPadding + rightPadding, parent.width)
                    leftPadding: 12
                    rightPadding: 32
                    font.pixelSize: Theme.letraCallout
                    enabled: !tarjeta.m.guardando
                    Accessible.name: Textos.loc("Entidad del cerebro")
                    contentItem: Text {
                        text: entidad.displayText
                        textFormat: Text.PlainText
                        font: entidad.font
                        color: Theme.paleta.text
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    indicator: Simbolo {
                        x: entidad.width - width - 12
                        y: (entidad.height - height) / 2
                        nombre: "flecha"
                        rotation: 90
                        tamano: 12
                        color: Theme.paleta.secondaryText
                    }
                    background: Rectangle {
                        radius: 12
                        antialiasing: true
                        color: Qt.alpha(Theme.paleta.text, entidad.hovered ? 0.1 : 0.06)
                        border.width: 1
                        border.color: Theme.paleta.fieldStroke
                    }
                    opacity: enabled ? 1 : 0.5
                }
                BotonProminente {
                    objectName: "guardarCerebro"
                    text: Textos.loc("Guardar en mi cerebro")
                    grande: true
                    enabled: !tarjeta.m.guardando
                    onClicked: tarjeta.m.guardar()
                    C.ToolTip.visible: hovered
                    C.ToolTip.delay: 600
                    C.ToolTip.text: Textos.loc("Deja el acta en la cola del archivador con esta entidad")
                }
            }

            T.AbstractButton {
                id: aMano
                objectName: "marcarCerebro"
                visible: tarjeta.m.conMarcaAMano
                enabled: !tarjeta.m.guardando
                implicitHeight: Theme.minimumTarget
                implicitWidth: implicitContentWidth
                hoverEnabled: true
                opacity: enabled ? 1 : 0.5
                text: Textos.loc("Ya está en mi cerebro")
                Accessible.name: text
                onClicked: tarjeta.m.marcarGuardada()
                C.ToolTip.visible: hovered
                C.ToolTip.delay: 600
                C.ToolTip.text: Textos.loc("Si ya la guardaste por otro camino: deja de salir como pendiente y no se archiva otra vez.")
                contentItem: Row {
                    spacing: 6
                    Simbolo {
                        anchors.verticalCenter: parent.verticalCenter
                        nombre: "check"
                        color: Theme.paleta.accent
                        tamano: 14
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: aMano.text
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.letraCallout
                        font.underline: aMano.hovered
                        color: Theme.paleta.accent
                    }
                }
            }
        }
    }
}
