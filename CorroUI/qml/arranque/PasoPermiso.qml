pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tertulio.Interfaz

// One permission: what it is for, its state, and the way to change it where there is one.
Column {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    readonly property pasoPermiso permiso: vista.permiso
    width: parent ? parent.width : 380

    SimboloDelPaso { simbolo: raiz.permiso.simbolo }
    StepHeader {
        titulo: raiz.permiso.titulo
        subtitulo: raiz.permiso.explicacion
    }
    HardwareModule {
        objectName: "tarjetaPermiso"
        width: raiz.width
        height: contenido.implicitHeight + 28
        Accessible.role: Accessible.Grouping
        Accessible.name: raiz.permiso.titulo
        Column {
            id: contenido
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 12
            RowLayout {
                width: parent.width
                spacing: 10
                RotuloVista {
                    objectName: "estadoPermiso"
                    rotulo: raiz.permiso.estado
                    letra: Theme.letraHeadline
                    peso: Font.DemiBold
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                BotonProminente {
                    objectName: "botonPermiso"
                    visible: raiz.permiso.boton !== ""
                    text: raiz.permiso.boton
                    grande: true
                    onClicked: raiz.vista.pedirPermiso()
                    ToolTip.visible: hovered && raiz.permiso.ayudaBoton !== ""
                    ToolTip.text: raiz.permiso.ayudaBoton
                }
            }
            Text {
                objectName: "notaPermiso"
                visible: raiz.permiso.nota !== ""
                width: parent.width
                text: raiz.permiso.nota
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.letraCaption
                color: Theme.paleta.secondaryText
            }
        }
    }
}
