import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import Tertulio.Interfaz

// The bottom bar of the notes: the notice line, then send to the AI, copy, download, the
// transcript and delete, with the delete confirmation.
ColumnLayout {
    id: barra
    property ActaModelo modelo: null
    objectName: "barraActa"
    spacing: 8

    Text {
        objectName: "mensaje"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.topMargin: 14
        visible: (barra.modelo?.mensaje ?? "") !== ""
        text: (barra.modelo?.mensaje ?? "")
        color: Theme.paleta.secondaryText
        font.pixelSize: Theme.letraCallout
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.topMargin: (barra.modelo?.mensaje ?? "") !== "" ? 0 : 14
        Layout.bottomMargin: (barra.modelo?.confirmandoBorrar ?? false) ? 0 : 14
        Layout.minimumHeight: Theme.minimumTarget
        spacing: 8
        BotonProminente {
            objectName: "enviarIA"
            Layout.preferredHeight: Theme.minimumTarget
            text: Textos.loc("Enviar a mi IA")
            C.ToolTip.visible: hovered
            C.ToolTip.delay: 600
            C.ToolTip.text: Textos.loc("Tu IA lee el acta desde Tertulio; te dejo copiado cómo pedírsela")
            onClicked: barra.modelo?.enviarAMiIA()
        }
        BotonSecundario {
            objectName: "copiar"
            text: Textos.loc("Copiar")
            onClicked: barra.modelo?.copiar()
        }
        BotonSecundario {
            objectName: "descargar"
            text: Textos.loc("Descargar .md")
            onClicked: barra.modelo?.descargar()
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        BotonSecundario {
            objectName: "verTranscripcion"
            visible: (barra.modelo?.conTranscripcion ?? false)
            text: Textos.loc("Transcripción")
            onClicked: barra.modelo?.verTranscripcion()
        }
        BotonSecundario {
            objectName: "borrar"
            circular: true
            simbolo: "papelera"
            enabled: !(barra.modelo?.borrando ?? false)
            text: Textos.loc("Borrar la reunión")
            C.ToolTip.visible: hovered
            C.ToolTip.delay: 600
            C.ToolTip.text: text
            onClicked: if (barra.modelo) barra.modelo.confirmandoBorrar = true
        }
    }
    Confirmacion {
        objectName: "confirmarBorrar"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.bottomMargin: 14
        visible: (barra.modelo?.confirmandoBorrar ?? false)
        titulo: Textos.loc("¿Borrar esta reunión?")
        mensaje: Textos.loc("Se borran el acta, lo que se dijo y el audio, aquí y en el servidor. Tu IA dejará de verla. No se puede deshacer.")
        accion: Textos.loc("Borrar")
        onAceptada: barra.modelo?.borrar()
        onCancelada: if (barra.modelo) barra.modelo.confirmandoBorrar = false
    }
}
