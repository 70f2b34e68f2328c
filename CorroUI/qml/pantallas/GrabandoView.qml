import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The screen of a meeting being recorded: the clock, the orb's place, the two level rows, the
// screenshot row, the end button and the warning line. Every rule is in GrabandoModelo.
Item {
    id: vista
    // The application model.
    property QtObject app
    readonly property alias modelo: modelo
    objectName: "grabandoView"

    GrabandoModelo {
        id: modelo
        app: vista.app
        activo: vista.visible
        reducirMovimiento: Theme.reducirMovimiento
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: vista.visible && !modelo.parando
        onActivated: modelo.terminar()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillHeight: true; Layout.minimumHeight: 4 }

        Text {
            objectName: "reloj"
            Layout.alignment: Qt.AlignHCenter
            text: modelo.reloj
            color: Theme.paleta.text
            font.family: Theme.familiaCifras
            font.pixelSize: 44
            font.weight: Font.Medium
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: Textos.loc("Tiempo grabando")
            Accessible.description: modelo.reloj
        }

        Item {
            objectName: "lugarOrbe"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 140
            Layout.preferredHeight: 120
            Accessible.ignored: true
            // Always the recording orb: the screen shows while the recorder gets ready too.
            CorroAuraOrb {
                objectName: "orbeGrabando"
                anchors.centerIn: parent
                diameter: 56
                phase: FasesOrbe.Recording
                level: modelo.nivelOrbe
                auraScale: 2.2
            }
        }

        ColumnLayout {
            objectName: "filasNivel"
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            spacing: 10
            Accessible.role: Accessible.StaticText
            Accessible.name: Textos.loc("Se oye a las dos partes")
            Accessible.description: modelo.seOyeAmbas

            FilaOnda {
                objectName: "filaTu"
                titulo: Textos.loc("Tú")
                historial: modelo.historialMic
                color: Theme.paleta.neonVerde
            }
            FilaOnda {
                objectName: "filaLosDemas"
                titulo: Textos.loc("Los demás")
                historial: modelo.historialSistema
                color: Theme.paleta.neonHielo
            }
        }

        FilaCapturas {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 14
            visible: modelo.conFilaCapturas
            modelo: modelo
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 6
            BotonRedondo {
                objectName: "botonTerminar"
                Layout.alignment: Qt.AlignHCenter
                forma: "terminar"
                diametro: 76
                enabled: !modelo.parando
                text: Textos.loc("Terminar y sacar el acta")
                onClicked: modelo.terminar()
            }
            Text {
                objectName: "rotuloTerminar"
                Layout.alignment: Qt.AlignHCenter
                text: Textos.loc("Terminar")
                color: Theme.paleta.text
                font.pixelSize: Theme.letraHeadline
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
                Accessible.ignored: true
            }
        }

        RowLayout {
            objectName: "lineaAviso"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            Layout.bottomMargin: 16
            // The line fills the panel's footer, under its seam, so the end block above always
            // stays clear of the seam.
            Layout.minimumHeight: Theme.footerSeam - Layout.topMargin - Layout.bottomMargin
            spacing: 6
            Item { Layout.fillWidth: true }
            Simbolo {
                Layout.alignment: Qt.AlignTop
                visible: modelo.avisoSimbolo !== ""
                nombre: modelo.avisoSimbolo
                tamano: 13
                color: Theme.paleta.caution
            }
            Text {
                objectName: "textoAviso"
                Layout.maximumWidth: vista.width - 72
                text: modelo.aviso
                color: modelo.avisoDeCuidado ? Theme.paleta.caution : Theme.paleta.secondaryText
                font.pixelSize: Theme.letraCaption
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: modelo.aviso
            }
            Item { Layout.fillWidth: true }
        }
    }
}
