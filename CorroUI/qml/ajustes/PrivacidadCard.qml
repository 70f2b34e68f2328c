import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The privacy card: the delete-audio switch and, signed in, the account deletion.
Loader {
    id: tarjeta
    required property PrivacidadForm form
    // Built once its model is given: the views read it everywhere.
    active: form !== null
    sourceComponent: ColumnLayout {
        spacing: 12

        Interruptor {
            objectName: "borrarAudio"
            Layout.fillWidth: true
            text: Textos.loc("Borrar el audio al terminar")
            checked: tarjeta.form.borrarAudio
            onToggled: tarjeta.form.borrarAudio = checked
        }
        Pie {
            Layout.fillWidth: true
            text: Textos.loc("En cuanto el acta está lista. Si algo falla, el audio se guarda hasta que se pueda volver a probar.")
        }
        ColumnLayout {
            objectName: "grupoBorrado"
            Layout.fillWidth: true
            visible: tarjeta.form.conBorrado
            spacing: 10
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.paleta.hairline
            }
            BotonSecundario {
                objectName: "borrarCuenta"
                visible: !tarjeta.form.confirmando
                text: Textos.loc("Borrar la cuenta…")
                implicitHeight: Theme.minimumTarget
                onClicked: tarjeta.form.pedirConfirmacion()
            }
            Text {
                visible: tarjeta.form.confirmando
                Layout.fillWidth: true
                text: Textos.loc("Se borran tu cuenta, tus actas y el audio que quede en el servidor. No se puede deshacer.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.letraCallout
                color: Theme.paleta.text
            }
            RowLayout {
                visible: tarjeta.form.confirmando
                spacing: 8
                BotonSecundario {
                    objectName: "cancelarBorrado"
                    text: Textos.loc("Cancelar")
                    implicitHeight: Theme.minimumTarget
                    onClicked: tarjeta.form.cancelar()
                }
                BotonProminente {
                    objectName: "borrarParaSiempre"
                    text: Textos.loc("Borrar para siempre")
                    destructive: true
                    enabled: !tarjeta.form.borrando
                    onClicked: tarjeta.form.borrar()
                }
            }
            EtiquetaConSimbolo {
                objectName: "errorBorrado"
                visible: tarjeta.form.error !== ""
                Layout.fillWidth: true
                texto: tarjeta.form.error
                simbolo: "aviso"
                color: Theme.paleta.caution
            }
        }
    }
}
