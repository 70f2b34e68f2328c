import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// A titled settings card: the title with its symbol, then the content on a module card. A
// positioner, not a layout: the card follows its content's height as it changes.
Column {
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
        width: seccion.width
        height: implicitHeight
        relleno: 14
        ColumnLayout {
            id: relleno
            width: parent.width
            spacing: 10
        }
    }
}
