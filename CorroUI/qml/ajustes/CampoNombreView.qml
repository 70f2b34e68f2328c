import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tertulio.Interfaz

// The name field: the text, the save button and the line under them.
Loader {
    id: vista
    required property CampoNombre campo
    // Built once its model is given: the views read it everywhere.
    active: campo !== null
    sourceComponent: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            RecessedField {
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.minimumTarget
                radio: height / 2
                T.TextField {
                    id: texto
                    objectName: "campoNombre"
                    anchors.fill: parent
                    leftPadding: 14
                    rightPadding: 14
                    verticalAlignment: TextInput.AlignVCenter
                    font.pixelSize: Theme.letraBody
                    color: Theme.paleta.text
                    placeholderText: Textos.loc("Cómo te llaman en las reuniones")
                    placeholderTextColor: Theme.paleta.secondaryText
                    Accessible.name: Textos.loc("Tu nombre")
                    text: vista.campo.texto
                    onTextEdited: vista.campo.texto = text
                    // Return saves the name and goes no further: the screen's own Return closes it.
                    Keys.onReturnPressed: vista.campo.enviar()
                    Keys.onEnterPressed: vista.campo.enviar()
                }
            }
            BotonSecundario {
                objectName: "guardarNombre"
                text: Textos.loc("Guardar")
                implicitHeight: Theme.minimumTarget
                enabled: vista.campo.puedeGuardar
                onClicked: vista.campo.enviar()
            }
        }
        EtiquetaConSimbolo {
            objectName: "lineaNombre"
            Layout.fillWidth: true
            texto: vista.campo.linea
            simbolo: vista.campo.simboloLinea
            letra: Theme.letraCaption
            color: vista.campo.estado === 2 ? Theme.paleta.positive
                 : vista.campo.estado === 3 ? Theme.paleta.danger : Theme.paleta.secondaryText
        }
    }
}
