import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The Markdown folder for users without an AI assistant: where the notes go, and the choice.
Loader {
    id: tarjeta
    required property var carpeta
    // Built once its model is given: the views read it everywhere.
    active: !!carpeta
    sourceComponent: ColumnLayout {
        spacing: 10

        Pie {
            Layout.fillWidth: true
            text: Textos.loc("Elige dónde guardar cada acta en Markdown.")
        }
        Text {
            objectName: "rutaMarkdown"
            visible: tarjeta.carpeta.carpeta !== ""
            Layout.fillWidth: true
            text: tarjeta.carpeta.rutaCorta
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font.family: "monospace"
            font.pixelSize: Theme.letraCaption
            color: Theme.paleta.text
        }
        BotonSecundario {
            objectName: "elegirCarpeta"
            text: Textos.loc("Elegir carpeta…")
            simbolo: "carpeta"
            implicitHeight: Theme.minimumTarget
            onClicked: tarjeta.carpeta.elegir()
        }
    }
}
