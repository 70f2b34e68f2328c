import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The open-at-login switch, read from the login item each time it is built.
ColumnLayout {
    id: toggle
    property alias alIniciar: elemento
    spacing: 4

    AbrirAlIniciar { id: elemento }

    Interruptor {
        objectName: "abrirAlIniciar"
        Layout.fillWidth: true
        text: Textos.loc("Abrir al iniciar sesión")
        checked: elemento.activo
        onToggled: {
            elemento.cambiar(checked)
            checked = Qt.binding(function() { return elemento.activo })
        }
    }
    Pie {
        Layout.fillWidth: true
        text: Textos.loc("Tertulio se abre solo al encender el ordenador y queda en la bandeja del sistema, listo para grabar.")
    }
    Text {
        objectName: "errorAlIniciar"
        Layout.fillWidth: true
        visible: elemento.error !== ""
        text: elemento.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.letraCaption
        color: Theme.paleta.danger
    }
}
