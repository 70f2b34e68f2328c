import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// An inline confirmation of a destructive action: a title, a message, the action and "Cancelar".
// Escape cancels it.
ColumnLayout {
    id: confirmacion
    property string titulo
    property string mensaje
    property string accion
    signal aceptada()
    signal cancelada()

    spacing: 6
    Accessible.role: Accessible.AlertMessage
    Accessible.name: titulo
    onVisibleChanged: if (visible) cancelar.forceActiveFocus()

    Text {
        Layout.fillWidth: true
        text: confirmacion.titulo
        color: Theme.paleta.text
        font.pixelSize: Theme.letraHeadline
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    Text {
        Layout.fillWidth: true
        text: confirmacion.mensaje
        color: Theme.paleta.secondaryText
        font.pixelSize: Theme.letraCallout
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    RowLayout {
        spacing: 8
        BotonProminente {
            objectName: "confirmar"
            destructive: true
            Layout.preferredHeight: Theme.minimumTarget
            text: confirmacion.accion
            onClicked: confirmacion.aceptada()
        }
        BotonSecundario {
            id: cancelar
            objectName: "cancelar"
            text: Textos.loc("Cancelar")
            Keys.onEscapePressed: confirmacion.cancelada()
            onClicked: confirmacion.cancelada()
        }
    }
}
