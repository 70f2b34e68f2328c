import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The screenshot row of the recording screen: the count, the manual button, pause or resume,
// and the missing-permission line.
ColumnLayout {
    id: fila
    property GrabandoModelo modelo: null
    objectName: "filaCapturas"
    spacing: 6

    Row {
        objectName: "contadorCapturas"
        Layout.alignment: Qt.AlignHCenter
        visible: (fila.modelo?.conContador ?? false)
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: (fila.modelo?.capturasPausadas ?? false) ? Textos.loc("Capturas en pausa") : Textos.loc("Capturas de la reunión")
        Accessible.description: (fila.modelo?.valorContador ?? "")
        readonly property color tono: (fila.modelo?.capturasPausadas ?? false) ? Theme.paleta.secondaryText : Theme.paleta.accent
        Simbolo {
            anchors.verticalCenter: parent.verticalCenter
            nombre: "camara"
            tamano: 14
            color: parent.tono
            opacity: (fila.modelo?.capturasPausadas ?? false) ? 0.6 : 1
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: (fila.modelo?.textoContador ?? "")
            color: parent.tono
            font.pixelSize: Theme.letraCallout
            font.weight: Font.Medium
            textFormat: Text.PlainText
        }
    }

    Row {
        Layout.alignment: Qt.AlignHCenter
        spacing: 8
        BotonCapsula {
            objectName: "botonCapturar"
            visible: (fila.modelo?.conCapturaManual ?? false)
            titulo: Textos.loc("Capturar pantalla")
            simbolo: "pantalla"
            Accessible.description: Textos.loc("También con Ctrl, Alt, Super y C desde cualquier aplicación.")
            onClicked: fila.modelo?.capturar()
        }
        BotonCapsula {
            objectName: "botonPausa"
            visible: (fila.modelo?.conPausa ?? false)
            titulo: (fila.modelo?.capturasPausadas ?? false) ? Textos.loc("Seguir") : Textos.loc("Pausar")
            Accessible.name: (fila.modelo?.capturasPausadas ?? false) ? Textos.loc("Seguir con capturas") : Textos.loc("Pausar capturas")
            onClicked: fila.modelo?.pausarCapturas()
        }
    }

    Text {
        objectName: "sinPermisoPantalla"
        Layout.alignment: Qt.AlignHCenter
        visible: (fila.modelo?.sinPermisoPantalla ?? false)
        text: Textos.loc("Sin permiso de pantalla: se graba solo el audio.")
        color: Theme.paleta.caution
        font.pixelSize: Theme.letraCallout
        textFormat: Text.PlainText
    }
}
