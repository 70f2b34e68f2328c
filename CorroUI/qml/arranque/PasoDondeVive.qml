pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// Where the application lives: in the tray and floating by the call, or in the tray only.
Column {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    width: parent ? parent.width : 380

    StepHeader {
        titulo: Textos.loc("Dónde lo quieres")
        subtitulo: Textos.loc("En la bandeja del sistema siempre está. Si quieres, también flotando junto a la videollamada.")
    }
    RowLayout {
        width: raiz.width
        spacing: 12
        Accessible.role: Accessible.Grouping
        Accessible.name: Textos.loc("Dónde lo quieres")
        Repeater {
            model: 2
            delegate: HardwareModule {
                id: opcion
                required property int index
                readonly property bool elegida: raiz.vista.dondeVive === index
                objectName: "opcion" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                implicitHeight: tarjeta.implicitHeight + 24
                beats: false
                tint: elegida ? Qt.alpha(Theme.verde, 0.14) : "transparent"
                lit: elegida ? Theme.verdeClaro : "transparent"
                Accessible.role: Accessible.RadioButton
                Accessible.name: raiz.vista.tituloOpcion(index)
                Accessible.description: raiz.vista.detalleOpcion(index)
                Accessible.checked: elegida
                Column {
                    id: tarjeta
                    x: 12
                    y: 12
                    width: opcion.width - 24
                    spacing: 10
                    MiniPantalla {
                        width: parent.width
                        vista: raiz.vista
                        conOrbe: opcion.index === 0
                        encendida: opcion.elegida
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        Text {
                            width: parent.width - 24
                            text: raiz.vista.tituloOpcion(opcion.index)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Theme.letraHeadline
                            font.weight: Font.DemiBold
                            color: Theme.paleta.text
                        }
                        Rectangle {
                            width: 16
                            height: 16
                            radius: 8
                            color: opcion.elegida ? Theme.verde : "transparent"
                            border.width: opcion.elegida ? 0 : 1.5
                            border.color: Theme.paleta.secondaryText
                            Simbolo { anchors.centerIn: parent; visible: opcion.elegida; nombre: "check"; tamano: 11; color: "white" }
                        }
                    }
                    Text {
                        width: parent.width
                        text: raiz.vista.detalleOpcion(opcion.index)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.letraCaption
                        color: Theme.paleta.secondaryText
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: raiz.vista.elegirDondeVive(opcion.index)
                }
            }
        }
    }
    Item { width: 1; height: 16 }
    // The settings' open-at-login switch.
    AbrirAlIniciarToggle {
        objectName: "sitioAbrirAlIniciar"
        width: raiz.width
    }
    Nota {
        simbolo: "ajustes"
        texto: Textos.loc("Lo cambias cuando quieras en Ajustes.")
    }
}
