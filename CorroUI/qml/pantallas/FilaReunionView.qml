import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// One recent meeting: its initials, title, second line with the archive mark, and its day.
BotonFila {
    id: fila
    required property int index
    required property string idReunion
    required property string titulo
    required property string detalle
    required property var inicio
    required property int marca
    required property string textoMarca
    required property string valorAccesible
    required property string pistaAccesible
    signal abrir(string id)

    objectName: "fila" + index
    Accessible.name: titulo
    Accessible.description: valorAccesible !== "" ? valorAccesible : pistaAccesible
    onClicked: fila.abrir(fila.idReunion)

    contentItem: RowLayout {
        spacing: 12
        Iniciales {
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            titulo: fila.titulo
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: fila.titulo
                color: Theme.paleta.text
                font.pixelSize: Theme.letraBody
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Row {
                spacing: 6
                Text {
                    visible: fila.detalle !== ""
                    text: fila.detalle
                    color: Theme.paleta.secondaryText
                    font.pixelSize: Theme.letraCaption
                    textFormat: Text.PlainText
                }
                Row {
                    objectName: "marcaCerebro"
                    visible: fila.marca !== 0
                    spacing: 3
                    readonly property color tono: fila.marca === 1 ? Theme.paleta.caution : Theme.paleta.secondaryText
                    Simbolo {
                        anchors.verticalCenter: parent.verticalCenter
                        nombre: fila.marca === 1 ? "cerebro" : "check"
                        tamano: 11
                        color: parent.tono
                    }
                    Text {
                        text: fila.textoMarca
                        color: parent.tono
                        font.pixelSize: Theme.letraCaption
                        textFormat: Text.PlainText
                    }
                }
            }
        }
        Text {
            Layout.leftMargin: 8
            text: Textos.dia(fila.inicio)
            color: Theme.paleta.secondaryText
            font.pixelSize: Theme.letraCaption
            textFormat: Text.PlainText
        }
    }
}
