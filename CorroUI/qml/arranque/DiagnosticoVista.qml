pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The verdict of the recording test, with its explanation, and the buttons to repeat the test
// and to go and fix what failed.
Column {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    readonly property diagnosticoArranque diagnostico: vista.diagnostico
    width: parent ? parent.width : 380
    spacing: 12

    Row {
        objectName: "veredicto"
        width: raiz.width
        spacing: 10
        Accessible.role: Accessible.StaticText
        Accessible.name: raiz.diagnostico.titulo.texto + ". " + raiz.diagnostico.detalle
        Simbolo {
            nombre: raiz.diagnostico.titulo.simbolo
            tamano: 22
            color: [Theme.paleta.secondaryText, Theme.paleta.positive, Theme.paleta.caution,
                    Theme.paleta.danger, Theme.paleta.accent][raiz.diagnostico.titulo.tono]
        }
        Column {
            width: raiz.width - 32
            spacing: 4
            Text {
                objectName: "tituloVeredicto"
                width: parent.width
                text: raiz.diagnostico.titulo.texto
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.letraHeadline
                font.weight: Font.DemiBold
                color: Theme.paleta.text
            }
            Text {
                width: parent.width
                text: raiz.diagnostico.detalle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.letraCallout
                color: Theme.paleta.secondaryText
            }
        }
    }
    RowLayout {
        visible: raiz.diagnostico.repetir
        width: raiz.width
        spacing: 8
        BotonSecundario {
            objectName: "probarOtraVez"
            text: Textos.loc("Probar otra vez")
            onClicked: raiz.vista.empezarPrueba()
        }
        Item { Layout.fillWidth: true }
        BotonProminente {
            objectName: "arreglar"
            visible: raiz.diagnostico.textoArreglar !== ""
            text: raiz.diagnostico.textoArreglar
            grande: true
            onClicked: raiz.vista.arreglar()
        }
    }
}
