pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import Tertulio.Interfaz

// The home screen: the record button, the capture options, the banner and the recent meetings.
Item {
    id: vista
    // The application model.
    property QtObject app
    readonly property alias modelo: modelo
    objectName: "inicioView"

    InicioModelo {
        id: modelo
        app: vista.app
    }

    Shortcut {
        sequence: "Ctrl+R"
        enabled: vista.visible && modelo.puedeGrabar
        onActivated: modelo.grabar()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            spacing: 10

            BotonRedondo {
                objectName: "botonGrabar"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                forma: "grabar"
                diametro: 92
                enabled: modelo.puedeGrabar
                text: Textos.loc("Grabar reunión")
                C.ToolTip.visible: hovered
                C.ToolTip.delay: 600
                C.ToolTip.text: Textos.loc("Grabar reunión (Ctrl+R)")
                onClicked: modelo.grabar()
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                spacing: 4
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: Textos.loc("Grabar reunión")
                    color: Theme.paleta.text
                    font.pixelSize: Theme.letraTitulo2
                    font.weight: Font.DemiBold
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
                Text {
                    Layout.fillWidth: true
                    text: Textos.loc("Sin bot. Tu voz y la de los demás, por separado.")
                    color: Theme.paleta.secondaryText
                    font.pixelSize: Theme.letraCallout
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
            Row {
                objectName: "opciones"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 6
                visible: modelo.conOpciones
                spacing: 8
                BotonCapsula {
                    objectName: "interruptorCapturas"
                    visible: modelo.conInterruptorCapturas
                    titulo: Textos.loc("Con capturas")
                    simbolo: "camara"
                    on: modelo.conCapturas
                    Accessible.description: modelo.conCapturas ? Textos.loc("Sí") : Textos.loc("No")
                    C.ToolTip.visible: hovered
                    C.ToolTip.delay: 600
                    C.ToolTip.text: Textos.loc("Hace una foto de la pantalla cuando cambia lo que se enseña")
                    onClicked: modelo.conCapturas = !modelo.conCapturas
                }
                BotonCapsula {
                    objectName: "botonImportar"
                    visible: modelo.conImportar
                    enabled: modelo.puedeGrabar
                    titulo: Textos.loc("Importar audio")
                    simbolo: "descargar"
                    onClicked: modelo.importar()
                }
            }
            Text {
                objectName: "banner"
                // What went wrong is read out too, not only shown.
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                visible: opacity > 0
                opacity: modelo.aviso !== "" ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.animacion.duracion; easing: Theme.animacion.easing } }
                text: modelo.aviso
                color: Theme.paleta.caution
                font.pixelSize: Theme.letraCallout
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 0.5
            color: Theme.paleta.hairline
        }

        ColumnLayout {
            objectName: "sinReuniones"
            visible: !modelo.hayReuniones
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            spacing: 6
            Item { Layout.fillHeight: true }
            Text {
                Layout.fillWidth: true
                text: Textos.loc("Todavía no hay reuniones")
                color: Theme.paleta.text
                font.pixelSize: Theme.letraHeadline
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
            }
            Text {
                Layout.fillWidth: true
                text: Textos.loc("Cuando grabes una, aquí tendrás el acta: lo que se decidió, quién hace qué y lo que quedó por aclarar.")
                color: Theme.paleta.secondaryText
                font.pixelSize: Theme.letraCallout
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Item { Layout.fillHeight: true }
        }

        ColumnLayout {
            objectName: "recientes"
            visible: modelo.hayReuniones
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            spacing: 2
            // The archive states are read again each time the list comes on screen.
            onVisibleChanged: if (visible) modelo.listaEnPantalla()
            Component.onCompleted: if (visible) modelo.listaEnPantalla()

            Text {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 14
                Layout.bottomMargin: 4
                text: Textos.loc("Últimas reuniones")
                color: Theme.paleta.secondaryText
                font.pixelSize: Theme.letraSubheadline
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: modelo.recientes
                delegate: FilaReunionView {
                    Layout.fillWidth: true
                    onAbrir: (id) => modelo.abrir(id)
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
