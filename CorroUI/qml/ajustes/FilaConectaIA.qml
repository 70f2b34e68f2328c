import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// Its parts are components made by loaders elsewhere in the file, which reach the view's
// model through its id; the linter cannot follow an id across components.
// qmllint disable unqualified
// One assistant: the header that opens and closes its steps, and the steps with their buttons.
Loader {
    id: fila
    required property ConectaIAModelo modelo
    required property int index
    required property string nombre
    required property string simbolo
    required property bool abierta
    required property string textoEstado
    required property string simboloEstado
    required property string colorEstado
    required property bool conectada
    required property var pasos
    required property bool conCampo
    required property string textoACopiar
    required property string etiquetaCampo
    required property string textoBoton
    required property bool conCopiar
    required property bool compartida
    required property string textoAviso
    required property string simboloAviso
    required property bool avisoFallo
    required property bool desconectando
    // Built once its model is given: the views read it everywhere.
    active: modelo !== null
    sourceComponent: ColumnLayout {

        spacing: 0

        BotonFila {
            objectName: "cabecera-" + fila.index
            Layout.fillWidth: true
            Accessible.name: fila.nombre
            Accessible.description: fila.abierta ? Textos.loc("Oculta los pasos") : Textos.loc("Enseña los pasos")
            Accessible.selected: fila.abierta
            onClicked: fila.modelo.alternarFila(fila.index)
            contentItem: RowLayout {
                spacing: 12
                Rectangle {
                    implicitWidth: 32
                    implicitHeight: 32
                    radius: 16
                    color: Qt.alpha(Theme.verde, 0.12)
                    Simbolo {
                        anchors.centerIn: parent
                        nombre: fila.simbolo
                        tamano: 15
                        color: Theme.paleta.accent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: fila.nombre
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.letraBody
                        font.weight: Font.DemiBold
                        color: Theme.paleta.text
                    }
                    EtiquetaConSimbolo {
                        objectName: "estado-" + fila.index
                        Layout.alignment: Qt.AlignLeft
                        texto: fila.textoEstado
                        simbolo: fila.simboloEstado
                        letra: Theme.letraCaption
                        peso: fila.conectada ? Font.Medium : Font.Normal
                        color: Theme.paleta[fila.colorEstado]
                    }
                }
                Simbolo {
                    nombre: "flecha"
                    tamano: 12
                    color: Theme.paleta.secondaryText
                    rotation: fila.abierta ? 90 : 0
                    Behavior on rotation { NumberAnimation { duration: Theme.animacion.duracion; easing: Theme.animacion.easing } }
                }
            }
        }

        ColumnLayout {
            objectName: "detalle-" + fila.index
            visible: fila.abierta
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 4
            Layout.bottomMargin: 12
            spacing: 12

            ColumnLayout {
                spacing: 6
                Repeater {
                    model: fila.pasos
                    RowLayout {
                        id: paso
                        required property int index
                        required property string modelData
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.preferredWidth: 14
                            Layout.alignment: Qt.AlignTop
                            horizontalAlignment: Text.AlignRight
                            text: paso.index + 1
                            font.pixelSize: Theme.letraCallout
                            font.weight: Font.Medium
                            font.family: Theme.familiaCifras
                            color: Theme.paleta.accent
                        }
                        Text {
                            Layout.fillWidth: true
                            text: paso.modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Theme.letraCallout
                            color: Theme.paleta.text
                        }
                    }
                }
            }
            RecessedField {
                visible: fila.conCampo
                Layout.fillWidth: true
                Layout.preferredHeight: campo.implicitHeight + 20
                radio: 10
                TextEdit {
                    id: campo
                    objectName: "campo-" + fila.index
                    x: 10
                    y: 10
                    width: parent.width - 20
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    textFormat: TextEdit.PlainText
                    text: fila.textoACopiar
                    font.family: "monospace"
                    font.pixelSize: Theme.letraCaption
                    color: Theme.paleta.text
                    Accessible.name: fila.etiquetaCampo
                }
            }
            RowLayout {
                spacing: 8
                BotonProminente {
                    objectName: "conectar-" + fila.index
                    text: fila.textoBoton
                    onClicked: fila.modelo.conectarFila(fila.index)
                }
                BotonSecundario {
                    objectName: "copiar-" + fila.index
                    visible: fila.conCopiar
                    text: Textos.loc("Copiar")
                    onClicked: fila.modelo.copiarFila(fila.index)
                }
                BotonSecundario {
                    objectName: "desconectar-" + fila.index
                    visible: fila.conectada
                    text: Textos.loc("Desconectar")
                    enabled: !fila.desconectando
                    onClicked: fila.modelo.desconectarFila(fila.index)
                }
            }
            EtiquetaConSimbolo {
                objectName: "aviso-" + fila.index
                visible: fila.textoAviso !== ""
                Layout.fillWidth: true
                texto: fila.textoAviso
                simbolo: fila.simboloAviso
                letra: Theme.letraCaption
                color: fila.avisoFallo ? Theme.paleta.caution : Theme.paleta.secondaryText
            }
            Pie {
                visible: fila.compartida
                Layout.fillWidth: true
                text: Textos.loc("La app de Claude y Claude web comparten la conexión: desconectar una desconecta las dos.")
            }
        }
    }
}
