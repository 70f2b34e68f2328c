import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The update gate: this version can no longer be used and the new one installs by itself; the
// phase under it; quit always, retry (Return) only after a failure.
TarjetaPuerta {
    id: vista
    required property ModeloPuertaActualizacion modelo

    titulo: modelo.titulo
    focus: true
    Keys.onReturnPressed: vista.modelo.reintentar()
    Keys.onEnterPressed: vista.modelo.reintentar()

    Text {
        objectName: "mensaje"
        Layout.fillWidth: true
        text: vista.modelo.mensaje
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.paleta.secondaryText
        font.pixelSize: 14
        Accessible.name: text
    }
    ColumnLayout {
        objectName: "fase"
        Layout.fillWidth: true
        visible: !vista.modelo.fallida
        spacing: 6
        Accessible.role: Accessible.ProgressBar
        Accessible.name: vista.modelo.leyenda
        BarraProgreso {
            objectName: "barra"
            Layout.fillWidth: true
            valor: vista.modelo.progreso
            activa: vista.visible && !vista.modelo.fallida
        }
        Text {
            objectName: "leyenda"
            Layout.fillWidth: true
            text: vista.modelo.leyenda
            textFormat: Text.PlainText
            color: Theme.paleta.secondaryText
            font.pixelSize: 12
        }
    }
    RowLayout {
        objectName: "fallo"
        Layout.fillWidth: true
        visible: vista.modelo.fallida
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
            text: vista.modelo.textoFallo
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.paleta.text
            font.pixelSize: 12
            Accessible.name: text
        }
    }

    botones: [
        BotonSecundario {
            objectName: "salir"
            text: vista.modelo.textoSalir
            Accessible.name: text
            onClicked: vista.modelo.salir()
        },
        BotonProminente {
            objectName: "reintentar"
            visible: vista.modelo.fallida
            text: vista.modelo.textoReintentar
            Accessible.name: text
            onClicked: vista.modelo.reintentar()
        }
    ]
}
