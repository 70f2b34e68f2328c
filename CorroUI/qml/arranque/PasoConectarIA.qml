pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// Letting an AI assistant read the meetings: the settings' connection screen, shared with the
// settings; each assistant with its state where the application has no connections to offer.
Column {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    width: parent ? parent.width : 380

    OrbeDelPaso { diametro: 60; fase: raiz.vista.algunaIAVe ? FasesOrbe.Ready : FasesOrbe.Idle }
    StepHeader {
        titulo: Textos.loc("Conecta tu IA")
        subtitulo: Textos.loc("Así le puedes preguntar por tus reuniones a Claude, ChatGPT, Cursor o Claude Code. Se puede hacer luego, desde Ajustes.")
    }
    // The AI-connection screen of the settings, shared with the onboarding.
    ConectaIAView {
        objectName: "sitioConectaIA"
        width: raiz.width
        visible: raiz.vista.conectaIA !== null
        modelo: raiz.vista.conectaIA
        carpeta: raiz.vista.carpeta
    }
    HardwareModule {
        objectName: "listaIA"
        visible: raiz.vista.conectaIA === null
        width: raiz.width
        height: filas.implicitHeight
        Column {
            id: filas
            width: parent.width
            Repeater {
                model: raiz.vista.filasIA
                delegate: Column {
                    id: fila
                    required property int index
                    required property var modelData
                    width: filas.width
                    Rectangle {
                        visible: fila.index > 0
                        x: 14
                        width: parent.width - 14
                        height: 1
                        color: Theme.paleta.hairline
                    }
                    Item {
                        width: parent.width
                        height: Theme.minimumTarget
                        Accessible.role: Accessible.StaticText
                        Accessible.name: fila.modelData.nombre + ", " + fila.modelData.estado.texto
                        Text {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            text: fila.modelData.nombre
                            textFormat: Text.PlainText
                            font.pixelSize: Theme.letraBody
                            color: Theme.paleta.text
                        }
                        RotuloVista {
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            rotulo: fila.modelData.estado
                            letra: Theme.letraCallout
                            peso: Font.Normal
                        }
                    }
                }
            }
        }
    }
}
