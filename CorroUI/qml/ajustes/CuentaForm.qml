import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// Its parts are components made by loaders elsewhere in the file, which reach the view's
// model through its id; the linter cannot follow an id across components.
// qmllint disable unqualified
// The account card: one block per account state.
Loader {
    id: forma
    required property ModeloAjustes ajustes
    // Built once its model is given: the views read it everywhere.
    active: ajustes !== null
    sourceComponent: ColumnLayout {
        id: cuerpo
        readonly property Item bloque: ({ dentro: dentro, fallo: fallo, sinEntrar: sinEntrar, entrando: entrando })[forma.ajustes.estadoCuenta]
        spacing: 0

        ColumnLayout {
            id: dentro
            Layout.fillWidth: true
            visible: cuerpo.bloque === dentro
            spacing: 10
            Text {
                objectName: "nombreCuenta"
                visible: forma.ajustes.mostrarNombre
                text: forma.ajustes.nombre
                textFormat: Text.PlainText
                font.pixelSize: Theme.letraBody
                font.weight: Font.DemiBold
                color: Theme.paleta.text
            }
            TextEdit {
                objectName: "correoCuenta"
                Layout.topMargin: forma.ajustes.mostrarNombre ? -8 : 0
                readOnly: true
                selectByMouse: true
                text: forma.ajustes.correo
                textFormat: TextEdit.PlainText
                font.pixelSize: Theme.letraCallout
                color: Theme.paleta.secondaryText
                // Read out as the line it is, not as a field to type in.
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Loader {
                Layout.fillWidth: true
                // As high as what it loads (a loader takes its content's height, through nested loaders too),
                // which a layout would otherwise squeeze.
                Layout.preferredHeight: implicitHeight
                active: forma.ajustes.conCampoNombre
                visible: active
                sourceComponent: CampoNombreView { campo: forma.ajustes.campoNombre }
            }
            BotonSecundario {
                objectName: "cerrarSesion"
                text: Textos.loc("Cerrar sesión")
                implicitHeight: Theme.minimumTarget
                onClicked: forma.ajustes.cerrarSesion()
            }
        }

        ColumnLayout {
            id: fallo
            Layout.fillWidth: true
            visible: cuerpo.bloque === fallo
            spacing: 10
            EtiquetaConSimbolo {
                objectName: "falloCuenta"
                Layout.fillWidth: true
                texto: forma.ajustes.textoFallo
                simbolo: "aviso"
                color: Theme.paleta.caution
            }
            BotonSecundario {
                objectName: "volverAProbar"
                text: Textos.loc("Volver a probar")
                implicitHeight: Theme.minimumTarget
                onClicked: forma.ajustes.entrar()
            }
        }

        ColumnLayout {
            id: sinEntrar
            Layout.fillWidth: true
            visible: cuerpo.bloque === sinEntrar
            spacing: 10
            Text {
                Layout.fillWidth: true
                text: Textos.loc("No has entrado. Con tu cuenta, las actas se guardan y tu IA las puede leer.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.letraCallout
                color: Theme.paleta.secondaryText
            }
            BotonProminente {
                objectName: "entrar"
                text: Textos.loc("Entrar")
                onClicked: forma.ajustes.entrar()
            }
        }

        Text {
            id: entrando
            objectName: "entrando"
            visible: cuerpo.bloque === entrando
            Layout.preferredHeight: Theme.minimumTarget
            verticalAlignment: Text.AlignVCenter
            text: Textos.loc("Entrando…")
            textFormat: Text.PlainText
            font.pixelSize: Theme.letraCallout
            color: Theme.paleta.text
        }
    }
}
