import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The card shared by both gate windows: a 400-point panel on the canvas colour, inside a clear
// margin, holding a module card (icon, title, body) and a row of buttons at the bottom.
Item {
    id: tarjeta
    property string titulo
    default property alias cuerpo: columnaCuerpo.data
    property alias botones: filaBotones.data

    implicitWidth: 400 + 64
    implicitHeight: panel.implicitHeight + 64
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        id: panel
        x: 32
        y: 32
        width: 400
        implicitHeight: columna.implicitHeight + 32
        height: implicitHeight
        radius: 28
        color: Theme.paleta.canvas
        border.width: 0.5
        border.color: Theme.paleta.hairline
        antialiasing: true

        ColumnLayout {
            id: columna
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 16

            HardwareModule {
                Layout.fillWidth: true
                Layout.preferredHeight: interior.implicitHeight + 32
                beats: false
                ColumnLayout {
                    id: interior
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    RowLayout {
                        spacing: 12
                        Layout.fillWidth: true
                        Image {
                            Layout.preferredWidth: 44
                            Layout.preferredHeight: 44
                            source: "qrc:/Tertulio/Interfaz/imagenes/simbolo.svg"
                            sourceSize.width: 88
                            sourceSize.height: 88
                            fillMode: Image.Stretch
                            Accessible.ignored: true
                        }
                        Text {
                            objectName: "titulo"
                            Layout.fillWidth: true
                            text: tarjeta.titulo
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Theme.paleta.text
                            font.pixelSize: Theme.letraTitulo
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                    }
                    ColumnLayout {
                        id: columnaCuerpo
                        Layout.fillWidth: true
                        spacing: 12
                    }
                }
            }
            RowLayout {
                id: filaBotones
                Layout.alignment: Qt.AlignRight
                spacing: 12
            }
        }
    }
}
