import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// One action of the notes as a check box: struck through when done, its owner after it.
Item {
    id: casilla
    property string texto
    property string responsable
    property bool hecha
    property string pista
    signal cambiada(bool hecha)

    implicitHeight: Math.max(Theme.minimumTarget, fila.implicitHeight)
    Accessible.role: Accessible.CheckBox
    Accessible.name: texto
    Accessible.description: pista
    Accessible.checkable: true
    Accessible.checked: hecha
    activeFocusOnTab: true
    Keys.onSpacePressed: casilla.cambiada(!casilla.hecha)

    RowLayout {
        id: fila
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle {
            objectName: "caja"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            width: 18
            height: 18
            radius: 5
            color: casilla.hecha ? Theme.verde : "transparent"
            border.width: casilla.hecha ? 0 : 1.2
            border.color: Theme.paleta.fieldStroke
            Simbolo {
                anchors.centerIn: parent
                visible: casilla.hecha
                nombre: "check"
                tamano: 12
                color: Theme.onAccent
            }
        }
        Text {
            Layout.fillWidth: true
            text: casilla.texto
            color: casilla.hecha ? Theme.paleta.secondaryText : Theme.paleta.text
            font.pixelSize: Theme.letraBody
            font.strikeout: casilla.hecha
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            objectName: "responsable"
            Layout.alignment: Qt.AlignTop
            visible: casilla.responsable !== ""
            text: "· " + casilla.responsable
            color: Theme.paleta.accent
            font.pixelSize: Theme.letraBody
            font.weight: Font.Medium
            textFormat: Text.PlainText
        }
    }
    TapHandler {
        onTapped: casilla.cambiada(!casilla.hecha)
    }
}
