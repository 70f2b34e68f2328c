import QtQuick
import Tertulio.Interfaz

// The level meter of one track in the recording test: 100 bars on the always-dark display,
// lit from the left as the samples come in.
Column {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    property string titulo
    property var muestras: []
    // Position of the bars' neon tint on the display (0 green, 2 blue).
    property int tinte: 0
    property rotulo etiqueta
    property string valor

    width: parent ? parent.width : 360
    spacing: 6
    Accessible.role: Accessible.Indicator
    Accessible.name: titulo
    Accessible.description: valor

    Row {
        width: raiz.width
        spacing: 6
        Text {
            id: nombre
            text: raiz.titulo
            textFormat: Text.PlainText
            font.pixelSize: Theme.letraCallout
            font.weight: Font.DemiBold
            color: Theme.paleta.text
        }
        Item { width: raiz.width - nombre.width - etiquetaVista.width - 12; height: 1 }
        RotuloVista {
            id: etiquetaVista
            rotulo: raiz.etiqueta
        }
    }
    HardwareScreen {
        width: raiz.width
        height: 44 + 12
        radio: 10
        Item {
            id: tira
            x: 10
            y: 6
            width: parent.width - 20
            height: 44
            Repeater {
                model: 100
                delegate: Rectangle {
                    required property int index
                    readonly property bool encendida: index < raiz.muestras.length
                    readonly property rect r: raiz.vista.barra(index, encendida ? raiz.muestras[index] : 0, tira.width, tira.height)
                    x: r.x
                    y: r.y
                    width: r.width
                    height: r.height
                    radius: width / 2
                    color: encendida ? Theme.neonPantalla(raiz.tinte) : Theme.screenLEDOff
                }
            }
        }
    }
}
