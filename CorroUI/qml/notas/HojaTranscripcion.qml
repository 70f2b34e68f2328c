pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Tertulio.Interfaz

// The transcript of a meeting, in a modal window over the notes: loading, its lines, none kept,
// or a failure that can be retried. Escape closes it in every state.
Window {
    id: hoja
    // The transcript shown; the window shows while there is one.
    property TranscripcionModelo modelo: null
    signal cerrar()

    objectName: "hojaTranscripcion"
    title: Textos.loc("Transcripción")
    width: 560
    height: 620
    minimumWidth: 560
    minimumHeight: 620
    maximumWidth: 560
    maximumHeight: 620
    flags: Qt.Dialog
    modality: Qt.WindowModal
    color: Theme.paleta.canvas
    visible: hoja.modelo !== null
    onClosing: hoja.cerrar()

    Shortcut {
        sequence: "Escape"
        onActivated: hoja.cerrar()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Text {
                text: Textos.loc("Transcripción")
                color: Theme.paleta.text
                font.pixelSize: Theme.letraTitulo2
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
            }
            Text {
                Layout.fillWidth: true
                text: (hoja.modelo?.titulo ?? "")
                color: Theme.paleta.secondaryText
                font.pixelSize: Theme.letraCallout
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Simbolo {
                objectName: "cargando"
                anchors.centerIn: parent
                visible: (hoja.modelo?.cargando ?? false)
                nombre: "recargar"
                tamano: 22
                color: Theme.paleta.secondaryText
                Accessible.ignored: false
                Accessible.name: Textos.loc("Cargando")
                RotationAnimator on rotation {
                    running: (hoja.modelo?.cargando ?? false) && !Theme.reducirMovimiento
                    from: 0
                    to: 360
                    duration: 1200
                    loops: Animation.Infinite
                }
            }
            Text {
                objectName: "sinTranscripcion"
                width: parent.width
                visible: (hoja.modelo?.sinGuardar ?? false)
                text: Textos.loc("Esta reunión no tiene transcripción guardada. Se elige en Ajustes, en Privacidad.")
                color: Theme.paleta.secondaryText
                font.pixelSize: Theme.letraCallout
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            ColumnLayout {
                width: parent.width
                visible: (hoja.modelo?.fallo ?? false)
                spacing: 10
                Text {
                    objectName: "falloTranscripcion"
                    Layout.fillWidth: true
                    text: Textos.loc("No se ha podido traer la transcripción.")
                    color: Theme.paleta.secondaryText
                    font.pixelSize: Theme.letraCallout
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
                BotonSecundario {
                    objectName: "reintentarTranscripcion"
                    text: Textos.loc("Reintentar")
                    onClicked: hoja.modelo?.cargar()
                }
            }
            ListView {
                objectName: "lineas"
                anchors.fill: parent
                visible: (hoja.modelo?.lista ?? false)
                clip: true
                spacing: 8
                model: hoja.modelo?.lineas ?? []
                delegate: TextEdit {
                    required property string modelData
                    width: ListView.view.width
                    text: modelData
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: Theme.paleta.text
                    selectionColor: Qt.alpha(Theme.verde, 0.4)
                    font.pixelSize: Theme.letraCallout
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            BotonSecundario {
                objectName: "copiarTranscripcion"
                visible: (hoja.modelo?.lista ?? false)
                text: (hoja.modelo?.copiada ?? false) ? Textos.loc("Copiada") : Textos.loc("Copiar")
                onClicked: hoja.modelo?.copiar()
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            BotonProminente {
                objectName: "cerrarTranscripcion"
                Layout.preferredHeight: Theme.minimumTarget
                text: Textos.loc("Cerrar")
                onClicked: hoja.cerrar()
            }
        }
    }
}
