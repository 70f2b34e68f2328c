import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// Its parts are components made by loaders elsewhere in the file, which reach the view's
// model through its id; the linter cannot follow an id across components.
// qmllint disable unqualified
// The AI-connection screen, shown by the settings and by the onboarding's AI step with the same
// model: the five assistants, the e-mail and code card, and the Markdown card. While it is
// visible the model refreshes the connection states.
Loader {
    id: vista
    required property ConectaIAModelo modelo
    required property var carpeta
    // Built once its model is given: the views read it everywhere.
    active: modelo !== null && !!carpeta
    sourceComponent: ColumnLayout {
        spacing: 16

        onVisibleChanged: vista.modelo.setVisible(visible)
        Component.onCompleted: vista.modelo.setVisible(visible)
        Component.onDestruction: vista.modelo.setVisible(false)

        Text {
            Layout.fillWidth: true
            text: Textos.loc("Tu IA podrá buscar en tus reuniones y leer las actas. Solo lectura: no puede cambiar ni borrar nada.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.letraCallout
            color: Theme.paleta.secondaryText
        }
        HardwareModule {
            Layout.fillWidth: true
            relleno: 6
            ColumnLayout {
                id: filas
                width: parent.width
                spacing: 0
                Repeater {
                    model: vista.modelo.filas
                    ColumnLayout {
                        id: envoltura
                        required property int index
                        required property var model
                        Layout.fillWidth: true
                        spacing: 0
                        Rectangle {
                            visible: envoltura.index > 0
                            Layout.fillWidth: true
                            Layout.leftMargin: 56
                            implicitHeight: 1
                            color: Theme.paleta.hairline
                        }
                        FilaConectaIA {
                            Layout.fillWidth: true
                            modelo: vista.modelo
                            index: envoltura.index
                            nombre: envoltura.model.nombre
                            simbolo: envoltura.model.simbolo
                            abierta: envoltura.model.abierta
                            textoEstado: envoltura.model.textoEstado
                            simboloEstado: envoltura.model.simboloEstado
                            colorEstado: envoltura.model.colorEstado
                            conectada: envoltura.model.conectada
                            pasos: envoltura.model.pasos
                            conCampo: envoltura.model.conCampo
                            textoACopiar: envoltura.model.textoACopiar
                            etiquetaCampo: envoltura.model.etiquetaCampo
                            textoBoton: envoltura.model.textoBoton
                            conCopiar: envoltura.model.conCopiar
                            compartida: envoltura.model.compartida
                            textoAviso: envoltura.model.textoAviso
                            simboloAviso: envoltura.model.simboloAviso
                            avisoFallo: envoltura.model.avisoFallo
                            desconectando: envoltura.model.desconectando
                        }
                    }
                }
            }
        }
        SettingsSection {
            objectName: "tarjetaCodigo"
            visible: vista.modelo.conCodigoWeb
            Layout.fillWidth: true
            titulo: Textos.loc("Si tu IA te pide correo y código")
            simbolo: "llave"
            Loader {
                Layout.fillWidth: true
                // As high as what it loads (a loader takes its content's height, through nested loaders too),
                // which a layout would otherwise squeeze.
                Layout.preferredHeight: implicitHeight
                active: vista.modelo.conCodigoWeb && vista.visible
                sourceComponent: CodigoWebCard { modelo: vista.modelo }
            }
        }
        SettingsSection {
            Layout.fillWidth: true
            titulo: Textos.loc("Sin IA: actas en Markdown")
            simbolo: "texto"
            CarpetaMarkdownForm {
                Layout.fillWidth: true
                carpeta: vista.carpeta
            }
        }
    }
}
