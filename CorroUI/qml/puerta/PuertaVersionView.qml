import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The version gate: this version can no longer be used; quit, or download the new one from the
// service's site (Return).
TarjetaPuerta {
    id: vista
    required property ModeloPuertaVersion modelo

    titulo: modelo.titulo
    focus: true
    Keys.onReturnPressed: vista.modelo.actualizar()
    Keys.onEnterPressed: vista.modelo.actualizar()

    Text {
        objectName: "mensaje"
        Layout.fillWidth: true
        text: vista.modelo.mensaje
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.paleta.text
        font.pixelSize: 14
        Accessible.name: text
    }
    Text {
        objectName: "detalle"
        Layout.fillWidth: true
        text: vista.modelo.detalle
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        color: Theme.paleta.secondaryText
        font.pixelSize: 12
        Accessible.name: text
    }

    botones: [
        BotonSecundario {
            objectName: "salir"
            text: vista.modelo.textoSalir
            Accessible.name: text
            onClicked: vista.modelo.salir()
        },
        BotonProminente {
            objectName: "descargar"
            text: vista.modelo.textoDescargar
            Accessible.name: text
            onClicked: vista.modelo.actualizar()
        }
    ]
}
