import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// Its parts are components made by loaders elsewhere in the file, which reach the view's
// model through its id; the linter cannot follow an id across components.
// qmllint disable unqualified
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
                id: codigo
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Pie { text: codigo.modelData[0] }
                    Text {
                        objectName: "valorCodigo-" + codigo.index
                        Layout.fillWidth: true
                        text: codigo.modelData[1]
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font.family: "monospace"
                        font.pixelSize: Theme.letraCallout
                        color: Theme.paleta.text
                    }
                }
                BotonSecundario {
                    objectName: "copiarCodigo-" + codigo.index
                    text: Textos.loc("Copiar")
                    Accessible.name: Textos.locf("Copiar %@", [codigo.modelData[0]])
                    onClicked: form.copiar(codigo.modelData[1])
                }
            }
        }
        Text {
            objectName: "errorCodigo"
            Layout.fillWidth: true
            visible: form.error !== ""
            text: form.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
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
