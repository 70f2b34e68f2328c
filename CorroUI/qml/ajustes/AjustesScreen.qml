import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tertulio.Interfaz

// The settings inside the expanded panel: the list of cards, or the AI-connection screen with
// its way back; "Hecho" under both. Escape steps back, then closes.
// Each card's section is a component made by a loader inside the card list, so the sections
// reach the screen's model through its id, which the linter cannot follow across components.
// qmllint disable unqualified
Loader {
    id: pantalla
    required property ModeloAjustes ajustes
    // Built once its model is given: the views read it everywhere.
    active: ajustes !== null
    sourceComponent: FocusScope {
        focus: true
        // The panel's loaders hold no focus of their own: the settings take the keyboard when
        // they come on screen, so Return reaches "Hecho" whatever was focused before.
        Component.onCompleted: forceActiveFocus()
        Keys.onEscapePressed: (evento) => { evento.accepted = pantalla.ajustes.escape() }

        Connections {
            target: pantalla.ajustes
            function onVisita() { desplazable.contentY = 0 }
        }

        Flickable {
            id: desplazable
            objectName: "desplazable"
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: barra.top }
            contentHeight: contenido.implicitHeight + 22
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            ColumnLayout {
                id: contenido
                x: 18
                y: 6
                width: desplazable.width - 36
                spacing: 16

                // The list of cards.
                Text {
                    visible: pantalla.ajustes.pantalla === 0
                    text: Textos.loc("Ajustes")
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.letraTitulo2
                    font.weight: Font.DemiBold
                    color: Theme.paleta.text
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: pantalla.ajustes.pantalla === 0 ? pantalla.ajustes.tarjetas : []
                    SettingsSection {
                        id: seccion
                        required property var modelData
                        objectName: "tarjeta-" + modelData.clave
                        Layout.fillWidth: true
                        titulo: modelData.titulo
                        simbolo: modelData.simbolo
                        Loader {
                            Layout.fillWidth: true
                            // As high as what it loads (a loader takes its content's height, through nested loaders too),
                            // which a layout would otherwise squeeze.
                            Layout.preferredHeight: implicitHeight
                            sourceComponent: ({
                                cuenta: cuenta, conectaIA: resumen, idioma: idioma, apariencia: apariencia,
                                dondeVive: dondeVive, privacidad: privacidad, cerebro: cerebro, actualizaciones: actualizaciones
                            })[seccion.modelData.clave]
                        }
                    }
                }

                // The AI-connection screen.
                ColumnLayout {
                    visible: pantalla.ajustes.pantalla === 1
                    spacing: 0
                    BotonFila {
                        objectName: "volverAAjustes"
                        leftPadding: 0
                        Accessible.name: Textos.loc("Volver a Ajustes")
                        onClicked: pantalla.ajustes.volver()
                        contentItem: Row {
                            spacing: 4
                            Simbolo { anchors.verticalCenter: parent.verticalCenter; nombre: "atras"; tamano: 14; color: Theme.paleta.accent }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Textos.loc("Ajustes")
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.letraCallout
                                font.weight: Font.Medium
                                color: Theme.paleta.accent
                            }
                        }
                    }
                    Text {
                        text: Textos.loc("Conecta tu IA")
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.letraTitulo2
                        font.weight: Font.DemiBold
                        color: Theme.paleta.text
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }
                Loader {
                    Layout.fillWidth: true
                    // As high as what it loads (a loader takes its content's height, through nested loaders too),
                    // which a layout would otherwise squeeze.
                    Layout.preferredHeight: implicitHeight
                    active: pantalla.ajustes.pantalla === 1
                    visible: active
                    sourceComponent: ConectaIAView {
                        objectName: "conectaIA"
                        modelo: pantalla.ajustes.conectaIA
                        carpeta: pantalla.ajustes.carpeta
                    }
                }
            }
        }

        Item {
            id: barra
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            // At least the panel's footer, so that the list ends above the footer's seam instead
            // of running under it.
            height: Math.max(hecho.implicitHeight + 28, Theme.footerSeam)
            BotonProminente {
                id: hecho
                objectName: "hecho"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: Textos.loc("Hecho")
                onClicked: pantalla.ajustes.hecho()
            }
        }
        Keys.onReturnPressed: pantalla.ajustes.hecho()

        Component {
            id: cuenta
            CuentaForm { ajustes: pantalla.ajustes }
        }
        Component {
            id: resumen
            ResumenConectaIA { ajustes: pantalla.ajustes }
        }
        Component {
            id: idioma
            LanguagePicker { language: pantalla.ajustes.idioma; grabando: pantalla.ajustes.grabando }
        }
        Component {
            id: apariencia
            ColumnLayout {
                spacing: 10
                Selector {
                    objectName: "apariencia"
                    nombre: Textos.loc("Apariencia")
                    opciones: pantalla.ajustes.opcionesApariencia
                    elegida: pantalla.ajustes.apariencia
                    onElegir: (indice) => pantalla.ajustes.apariencia = indice
                }
                Pie {
                    Layout.fillWidth: true
                    text: Textos.loc("Automático: claro de 9:00 a 17:00 y oscuro el resto del día.")
                }
            }
        }
        Component {
            id: dondeVive
            ColumnLayout {
                spacing: 10
                Selector {
                    objectName: "dondeVive"
                    nombre: Textos.loc("Dónde está Tertulio")
                    opciones: pantalla.ajustes.opcionesDondeVive
                    elegida: pantalla.ajustes.dondeVive
                    onElegir: (indice) => pantalla.ajustes.dondeVive = indice
                }
                Pie {
                    Layout.fillWidth: true
                    text: Textos.loc("En la bandeja del sistema siempre está: un clic y se despliega junto a ella. El bicho flotante enseña de un vistazo que estás grabando.")
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.paleta.hairline }
                AbrirAlIniciarToggle { Layout.fillWidth: true }
            }
        }
        Component {
            id: privacidad
            PrivacidadCard { form: pantalla.ajustes.privacidad }
        }
        Component {
            id: cerebro
            ColumnLayout {
                spacing: 4
                Interruptor {
                    objectName: "archivar"
                    Layout.fillWidth: true
                    text: Textos.loc("Archivar en mi cerebro de Brumaria")
                    checked: pantalla.ajustes.archivar
                    onToggled: pantalla.ajustes.archivar = checked
                }
                Pie {
                    Layout.fillWidth: true
                    text: Textos.loc("Al terminar, cada acta se prepara y te enseña a qué entidad va. Se guarda cuando pulsas «Guardar en mi cerebro».")
                }
                Pie {
                    objectName: "faltaCerebro"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: pantalla.ajustes.faltaCerebro
                    color: Theme.paleta.caution
                }
                Pie {
                    objectName: "falloCerebro"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: pantalla.ajustes.falloCerebro
                    color: Theme.paleta.caution
                }
            }
        }
        Component {
            id: actualizaciones
            ColumnLayout {
                spacing: 10
                // The interface's own letter: the desktop's sans fonts draw their digits at equal
                // width already, and a fixed-width font made the words look like a terminal's.
                Text {
                    objectName: "version"
                    text: pantalla.ajustes.version
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.letraBody
                    font.weight: Font.Medium
                    color: Theme.paleta.text
                }
                Pie {
                    objectName: "textoActualizaciones"
                    Layout.fillWidth: true
                    text: pantalla.ajustes.textoActualizaciones
                }
            }
        }
    }
}
