import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The card of the open questions: one at a time, answered (Return) or skipped.
Rectangle {
    id: tarjeta
    property ActaModelo modelo: null
    objectName: "tarjetaPreguntas"
    implicitHeight: columna.implicitHeight + 32
    radius: 18
    color: Qt.alpha(Theme.verde, 0.08)
    border.width: 1
    border.color: Qt.alpha(Theme.verde, 0.35)

    ColumnLayout {
        id: columna
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Text {
                text: Textos.loc("Una pregunta para afinar")
                color: Theme.paleta.text
                font.pixelSize: Theme.letraHeadline
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "contador"
                visible: (tarjeta.modelo?.contador ?? "") !== ""
                text: (tarjeta.modelo?.contador ?? "")
                color: Theme.paleta.secondaryText
                font.pixelSize: Theme.letraCaption
                font.weight: Font.Medium
                textFormat: Text.PlainText
            }
        }
        Text {
            objectName: "pregunta"
            Layout.fillWidth: true
            text: (tarjeta.modelo?.preguntaActual ?? "")
            color: Theme.paleta.text
            font.pixelSize: Theme.letraBody
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            RecessedField {
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.minimumTarget
                radio: 12
                TextInput {
                    id: campo
                    objectName: "respuesta"
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    verticalAlignment: TextInput.AlignVCenter
                    enabled: !(tarjeta.modelo?.enviando ?? false)
                    text: (tarjeta.modelo?.respuesta ?? "")
                    color: Theme.paleta.text
                    selectionColor: Qt.alpha(Theme.verde, 0.4)
                    font.pixelSize: Theme.letraBody
                    clip: true
                    // Focus is given, never bound: notes that change underneath (a save coming
                    // back) must not take the keyboard from someone typing an answer.
                    Component.onCompleted: if (tarjeta.modelo?.escribiendo ?? false) forceActiveFocus()
                    Accessible.role: Accessible.EditableText
                    Accessible.name: (tarjeta.modelo?.preguntaActual ?? "")
                    onTextEdited: if (tarjeta.modelo) tarjeta.modelo.respuesta = text
                    onAccepted: tarjeta.modelo?.siguiente(true)
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: campo.text === ""
                        text: Textos.loc("Responde o salta")
                        color: Theme.paleta.secondaryText
                        font: campo.font
                        textFormat: Text.PlainText
                    }
                    Connections {
                        target: tarjeta.modelo
                        function onPreguntaChanged() {
                            if (tarjeta.modelo?.escribiendo ?? false) campo.forceActiveFocus()
                        }
                    }
                }
            }
            Simbolo {
                objectName: "guardandoRespuesta"
                visible: (tarjeta.modelo?.enviando ?? false)
                Layout.preferredWidth: Theme.minimumTarget
                nombre: "recargar"
                tamano: 16
                color: Theme.paleta.secondaryText
                Accessible.ignored: false
                Accessible.name: Textos.loc("Guardando la respuesta")
            }
            BotonSecundario {
                objectName: "saltar"
                visible: !(tarjeta.modelo?.enviando ?? false)
                text: Textos.loc("Saltar")
                onClicked: tarjeta.modelo?.siguiente(false)
            }
        }
    }
}
