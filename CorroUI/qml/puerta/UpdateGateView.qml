import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The update gate: this version can no longer be used and the new one installs by itself; the
// phase under it; quit always, retry (Return) only after a failure.
TarjetaPuerta {
    id: vista
    required property ModeloPuertaActualizacion modelo

    titulo: modelo ? modelo.titulo : ""
    focus: true
    Keys.onReturnPressed: vista.modelo.reintentar()
    Keys.onEnterPressed: vista.modelo.reintentar()

    Text {
        objectName: "mensaje"
        Layout.fillWidth: true
        text: vista.modelo ? vista.modelo.mensaje : ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.paleta.secondaryText
        font.pixelSize: Theme.letraBody
        Accessible.name: text
    }
    ColumnLayout {
        objectName: "fase"
        Layout.fillWidth: true
        visible: !(vista.modelo ? vista.modelo.fallida : false)
        spacing: 6
        Accessible.role: Accessible.ProgressBar
        Accessible.name: vista.modelo ? vista.modelo.leyenda : ""
        BarraProgreso {
            objectName: "barra"
            Layout.fillWidth: true
            valor: vista.modelo ? vista.modelo.progreso : -1
            activa: vista.visible && !(vista.modelo ? vista.modelo.fallida : false)
        }
        Text {
            objectName: "leyenda"
            Layout.fillWidth: true
            text: vista.modelo ? vista.modelo.leyenda : ""
            textFormat: Text.PlainText
            color: Theme.paleta.secondaryText
            font.pixelSize: Theme.letraCallout
        }
    }
    RowLayout {
        objectName: "fallo"
        Layout.fillWidth: true
        visible: vista.modelo ? vista.modelo.fallida : false
        spacing: 8
        Simbolo {
            Layout.alignment: Qt.AlignTop
            nombre: "aviso"
            color: Theme.paleta.caution
            tamano: 16
        }
        Text {
            objectName: "textoFallo"
            Layout.fillWidth: true
            text: vista.modelo ? vista.modelo.textoFallo : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.paleta.text
            font.pixelSize: Theme.letraCallout
            Accessible.name: text
        }
    }

    botones: [
        BotonSecundario {
            objectName: "salir"
            text: vista.modelo ? vista.modelo.textoSalir : ""
            Accessible.name: text
            onClicked: vista.modelo.salir()
        },
        BotonProminente {
            objectName: "reintentar"
            visible: vista.modelo ? vista.modelo.fallida : false
            text: vista.modelo ? vista.modelo.textoReintentar : ""
            Accessible.name: text
            onClicked: vista.modelo.reintentar()
        }
    ]
}
