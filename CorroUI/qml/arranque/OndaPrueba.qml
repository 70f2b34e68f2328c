pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// The level meter of one track in the recording test: 100 bars on the always-dark display,
// lit from the left as the samples come in.
Column {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    property string titulo
    // 0 the microphone, 1 the system audio.
    property int pista: 0
    readonly property int muestras: pista === 0 ? vista.muestrasMic : vista.muestrasSistema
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
            // Read again with every new sample (the counts signal each one, even at 100).
            readonly property var geometria: raiz.vista.muestrasMic + raiz.vista.muestrasSistema >= 0
                                            ? raiz.vista.barras(raiz.pista, width, height) : []
            readonly property int encendidas: raiz.muestras
            Repeater {
                model: 100
                delegate: Rectangle {
                    required property int index
                    readonly property bool encendida: index < tira.encendidas
                    readonly property rect r: tira.geometria[index] ?? Qt.rect(0, 0, 0, 0)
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
