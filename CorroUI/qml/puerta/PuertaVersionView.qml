import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The version gate: this version can no longer be used; quit, or download the new one from the
// service's site (Return).
TarjetaPuerta {
    id: vista
    required property ModeloPuertaVersion modelo

    titulo: modelo ? modelo.titulo : ""
    focus: true
    Keys.onReturnPressed: vista.modelo.actualizar()
    Keys.onEnterPressed: vista.modelo.actualizar()

    Text {
        objectName: "mensaje"
        Layout.fillWidth: true
        text: vista.modelo ? vista.modelo.mensaje : ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.paleta.text
        font.pixelSize: Theme.letraBody
        Accessible.name: text
    }
    Text {
        objectName: "detalle"
        Layout.fillWidth: true
        text: vista.modelo ? vista.modelo.detalle : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.paleta.secondaryText
        font.pixelSize: Theme.letraCallout
        Accessible.name: text
    }

    botones: [
        BotonSecundario {
            objectName: "salir"
            text: vista.modelo ? vista.modelo.textoSalir : ""
            Accessible.name: text
            onClicked: vista.modelo.salir()
        },
        BotonProminente {
            objectName: "descargar"
            text: vista.modelo ? vista.modelo.textoDescargar : ""
            Accessible.name: text
            onClicked: vista.modelo.actualizar()
        }
    ]
}
