import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The Markdown folder's form: what it is for, and choosing, changing, showing or forgetting the
// folder. It switches at once when the folder changes.
ColumnLayout {
    id: formulario
    property CarpetaMarkdown carpeta: null
    objectName: "carpetaMarkdownForm"
    spacing: 10

    Text {
        Layout.fillWidth: true
        text: Textos.loc("Cada acta se guarda como un fichero .md en la carpeta que elijas. Lo abre cualquier editor de notas o cualquier IA a la que se lo pases.")
        color: Theme.paleta.secondaryText
        font.pixelSize: Theme.letraCallout
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    BotonSecundario {
        objectName: "elegirCarpeta"
        visible: (formulario.carpeta?.rutaCorta ?? "") === ""
        text: Textos.loc("Elegir carpeta…")
        onClicked: formulario.carpeta?.elegir()
    }
    RowLayout {
        visible: (formulario.carpeta?.rutaCorta ?? "") !== ""
        Layout.fillWidth: true
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: Textos.locf("Se guardan en %@", [(formulario.carpeta?.rutaCorta ?? "")])
        Simbolo {
            nombre: "carpeta"
            tamano: 15
            color: Theme.paleta.accent
        }
        Text {
            objectName: "rutaCarpeta"
            Layout.fillWidth: true
            text: (formulario.carpeta?.rutaCorta ?? "")
            color: Theme.paleta.text
            font.pixelSize: Theme.letraCallout
            font.weight: Font.Medium
            elide: Text.ElideMiddle
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
    RowLayout {
        visible: (formulario.carpeta?.rutaCorta ?? "") !== ""
        Layout.fillWidth: true
        Layout.preferredHeight: Theme.minimumTarget
        spacing: 8
        BotonSecundario {
            objectName: "cambiarCarpeta"
            text: Textos.loc("Cambiar…")
            onClicked: formulario.carpeta?.elegir()
        }
        BotonSecundario {
            objectName: "mostrarCarpeta"
            text: Textos.loc("Mostrar")
            onClicked: formulario.carpeta?.abrirEnGestor()
        }
        Item { Layout.fillWidth: true }
        BotonSecundario {
            objectName: "dejarDeGuardar"
            text: Textos.loc("Dejar de guardar")
            onClicked: formulario.carpeta?.quitar()
        }
    }
}
