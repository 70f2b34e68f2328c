import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The language card: the choice, and the restart row while the choice differs from the one
// the program started with.
Loader {
    id: picker
    required property LanguageSettings language
    required property bool grabando
    // Built once its model is given: the views read it everywhere.
    active: language !== null
    sourceComponent: ColumnLayout {
        spacing: 10

        Selector {
            objectName: "idioma"
            nombre: Textos.loc("Idioma de Tertulio")
            opciones: picker.language.titles
            elegida: picker.language.preference
            onElegir: (indice) => picker.language.preference = indice
        }
        Pie {
            Layout.fillWidth: true
            text: Textos.loc("La interfaz y los avisos. Por defecto, el idioma de tu ordenador.")
        }
        RowLayout {
            objectName: "filaRelanzar"
            Layout.fillWidth: true
            visible: picker.language.needsRelaunch
            spacing: 10
            EtiquetaConSimbolo {
                Layout.fillWidth: true
                texto: Textos.loc("Se aplica al volver a abrir la app.")
                simbolo: "recargar"
            }
            BotonSecundario {
                objectName: "volverAAbrir"
                text: Textos.loc("Volver a abrir")
                enabled: !picker.grabando
                onClicked: picker.language.relaunch()
            }
        }
    }
}
