pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// The first step: what Tertulio does.
Column {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    width: parent ? parent.width : 380
    spacing: 16

    OrbeDelPaso { diametro: 84 }
    Logotipo { alto: 26 }
    Column {
        width: raiz.width
        spacing: 8
        Text {
            width: parent.width
            text: Textos.loc("Graba tus reuniones y te da el acta")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.letraTitulo2
            font.weight: Font.DemiBold
            color: Theme.paleta.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: Textos.loc("Sin meter ningún bot en la llamada. Al terminar tienes lo que se decidió, quién hace qué y lo que quedó por aclarar.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.letraCallout
            color: Theme.paleta.secondaryText
        }
    }
    Column {
        width: raiz.width
        spacing: 10
        Nota { simbolo: "microfono"; texto: Textos.loc("Graba tu voz y la de los demás por separado, en este ordenador.") }
        Nota { simbolo: "chispa"; texto: Textos.loc("Tu IA lee las actas cuando se las pides.") }
    }
}
