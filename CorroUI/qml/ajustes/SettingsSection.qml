import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// A titled settings card: the title with its symbol, then the content on a module card.
ColumnLayout {
    id: seccion
    property string titulo
    property string simbolo
    default property alias contenido: relleno.data

    spacing: 8

    EtiquetaConSimbolo {
        texto: seccion.titulo
        simbolo: seccion.simbolo
        letra: Theme.letraSubheadline
        peso: Font.DemiBold
        color: Theme.paleta.secondaryText
        Accessible.role: Accessible.Heading
    }
    HardwareModule {
        Layout.fillWidth: true
        Layout.preferredHeight: relleno.implicitHeight + 28
        ColumnLayout {
            id: relleno
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 10
        }
    }
}
