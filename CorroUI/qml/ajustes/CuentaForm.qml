import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The account card: its lines follow the account's state.
ColumnLayout {
    id: forma
    required property ModeloAjustes ajustes
    spacing: 10

    ColumnLayout {
        visible: forma.ajustes.estadoCuenta === "dentro"
        spacing: 2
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
            readOnly: true
            selectByMouse: true
            text: forma.ajustes.correo
            textFormat: TextEdit.PlainText
            font.pixelSize: Theme.letraCallout
            color: Theme.paleta.secondaryText
        }
    }
    Loader {
        Layout.fillWidth: true
        active: forma.ajustes.conCampoNombre
        visible: active
        sourceComponent: CampoNombreView { campo: forma.ajustes.campoNombre }
    }
    BotonSecundario {
        objectName: "cerrarSesion"
        visible: forma.ajustes.estadoCuenta === "dentro"
        text: Textos.loc("Cerrar sesión")
        implicitHeight: Theme.minimumTarget
        onClicked: forma.ajustes.cerrarSesion()
    }

    EtiquetaConSimbolo {
        objectName: "falloCuenta"
        visible: forma.ajustes.estadoCuenta === "fallo"
        Layout.fillWidth: true
        texto: forma.ajustes.textoFallo
        simbolo: "aviso"
        color: Theme.paleta.caution
    }
    BotonSecundario {
        objectName: "volverAProbar"
        visible: forma.ajustes.estadoCuenta === "fallo"
        text: Textos.loc("Volver a probar")
        implicitHeight: Theme.minimumTarget
        onClicked: forma.ajustes.entrar()
    }

    Text {
        visible: forma.ajustes.estadoCuenta === "sinEntrar"
        Layout.fillWidth: true
        text: Textos.loc("No has entrado. Con tu cuenta, las actas se guardan y tu IA las puede leer.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.letraCallout
        color: Theme.paleta.secondaryText
    }
    BotonProminente {
        objectName: "entrar"
        visible: forma.ajustes.estadoCuenta === "sinEntrar"
        text: Textos.loc("Entrar")
        onClicked: forma.ajustes.entrar()
    }

    Text {
        objectName: "entrando"
        visible: forma.ajustes.estadoCuenta === "entrando"
        Layout.preferredHeight: Theme.minimumTarget
        verticalAlignment: Text.AlignVCenter
        text: Textos.loc("Entrando…")
        textFormat: Text.PlainText
        font.pixelSize: Theme.letraCallout
        color: Theme.paleta.text
    }
}
