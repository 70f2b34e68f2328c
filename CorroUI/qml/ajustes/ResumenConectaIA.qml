import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// Its parts are components made by loaders elsewhere in the file, which reach the view's
// model through its id; the linter cannot follow an id across components.
// qmllint disable unqualified
// The AI card: one row that leads to the AI-connection screen, with how many assistants see
// the meetings.
Loader {
    id: resumen
    required property ModeloAjustes ajustes
    // Built once its model is given: the views read it everywhere.
    active: ajustes !== null
    sourceComponent: BotonFila {
        objectName: "resumenConectaIA"
        Accessible.name: Textos.loc("Conecta tu IA")
        Accessible.description: Textos.loc("Abre Conecta tu IA")
        onClicked: resumen.ajustes.abrirConectaIA()

        contentItem: RowLayout {
            spacing: 10
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    objectName: "nombresIA"
                    text: Textos.loc("Claude, ChatGPT, Cursor y Claude Code")
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.letraBody
                    color: Theme.paleta.text
                }
                Text {
                    objectName: "cuentaIA"
                    Layout.fillWidth: true
                    text: resumen.ajustes.resumenIA
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.letraCaption
                    color: resumen.ajustes.resumenPositivo ? Theme.paleta.positive : Theme.paleta.secondaryText
                }
            }
            Simbolo {
                nombre: "flecha"
                tamano: 12
                color: Theme.paleta.secondaryText
            }
        }
    }
}
