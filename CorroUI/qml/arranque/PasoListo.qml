pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// The closing page: how to start a recording with the placement chosen, and a reminder.
Column {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    width: parent ? parent.width : 380
    spacing: 16

    OrbeDelPaso { diametro: 84; fase: FasesOrbe.Ready }
    Column {
        width: raiz.width
        spacing: 8
        Text {
            text: Textos.loc("Ya está")
            textFormat: Text.PlainText
            font.pixelSize: Theme.letraTitulo2
            font.weight: Font.DemiBold
            color: Theme.paleta.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "textoListo"
            width: parent.width
            text: raiz.vista.textoListo
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.letraCallout
            color: Theme.paleta.secondaryText
        }
    }
    HardwareModule {
        width: raiz.width
        height: aviso.implicitHeight + 28
        Nota {
            id: aviso
            x: 14
            y: 14
            width: parent.width - 28
            simbolo: "persona"
            texto: Textos.loc("Avisa siempre a los demás de que grabas la reunión.")
            tinte: Theme.paleta.caution
        }
    }
}
