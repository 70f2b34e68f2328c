import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tertulio.Interfaz

// A segmented choice among a few titled options.
Row {
    id: selector
    property var opciones: []
    property int elegida: 0
    property string nombre
    signal elegir(int indice)

    spacing: 4
    Accessible.role: Accessible.List
    Accessible.name: nombre

    Repeater {
        model: selector.opciones
        T.Button {
            id: opcion
            required property int index
            required property string modelData
            objectName: selector.objectName + "-" + index
            text: modelData
            checked: selector.elegida === index
            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData
            implicitHeight: 30
            implicitWidth: etiqueta.implicitWidth + 24
            onClicked: selector.elegir(index)
            contentItem: Text {
                id: etiqueta
                text: opcion.text
                textFormat: Text.PlainText
                font.pixelSize: Theme.letraCallout
                color: opcion.checked ? Theme.onAccent : Theme.paleta.text
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: height / 2
                color: opcion.checked ? Theme.verde : Qt.alpha(Theme.paleta.text, opcion.hovered ? 0.1 : 0.06)
            }
        }
    }
}
