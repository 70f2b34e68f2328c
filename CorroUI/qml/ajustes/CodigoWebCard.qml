import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The e-mail and one-time code for an assistant that asks for them; empty each time it is built.
Loader {
    id: tarjeta
    required property ConectaIAModelo modelo
    // Built once its model is given: the views read it everywhere.
    active: modelo !== null
    sourceComponent: ColumnLayout {
        spacing: 10

        CodigoWebForm {
            id: form
            modelo: tarjeta.modelo
        }

        Pie {
            Layout.fillWidth: true
            text: Textos.loc("Si entraste con Apple o Google, aquí tienes los dos. El código vale 10 minutos.")
        }
        Repeater {
            model: form.pedido ? (form.codigo !== "" ? [[Textos.loc("Correo"), form.correo], [Textos.loc("Código"), form.codigo]]
                                                     : [[Textos.loc("Correo"), form.correo]]) : []
            RowLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Pie { text: modelData[0] }
                    Text {
                        objectName: "valorCodigo-" + index
                        Layout.fillWidth: true
                        text: modelData[1]
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font.family: "monospace"
                        font.pixelSize: Theme.letraCallout
                        color: Theme.paleta.text
                    }
                }
                BotonSecundario {
                    objectName: "copiarCodigo-" + index
                    text: Textos.loc("Copiar")
                    Accessible.name: Textos.locf("Copiar %@", [modelData[0]])
                    onClicked: form.copiar(modelData[1])
                }
            }
        }
        Text {
            objectName: "errorCodigo"
            visible: form.error !== ""
            text: form.error
            textFormat: Text.PlainText
            font.pixelSize: Theme.letraCaption
            color: Theme.paleta.danger
        }
        BotonSecundario {
            objectName: "pedirCodigo"
            text: form.textoBoton
            implicitHeight: Theme.minimumTarget
            enabled: !form.pidiendo
            onClicked: form.pedir()
        }
    }
}
