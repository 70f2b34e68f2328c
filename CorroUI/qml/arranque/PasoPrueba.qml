pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// The five-second recording test: both meters, the countdown while it records, the verdict after.
Column {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    width: parent ? parent.width : 380

    SimboloDelPaso { simbolo: "microfono" }
    StepHeader {
        titulo: Textos.loc("Prueba de 5 segundos")
        subtitulo: Textos.loc("Di algo en voz alta. Sonará un aviso corto para probar también el audio del ordenador. No se sube nada.")
    }
    HardwareModule {
        objectName: "tarjetaMedidores"
        width: raiz.width
        height: medidores.implicitHeight + 24
        lit: raiz.vista.estadoPrueba === 1 ? Theme.paleta.neonVerde : "transparent"
        Column {
            id: medidores
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 10
            OndaPrueba {
                objectName: "medidorMic"
                vista: raiz.vista
                titulo: Textos.loc("Tu micro")
                pista: 0
                tinte: 0
                etiqueta: raiz.vista.etiquetaMic
                valor: raiz.vista.valorMic
            }
            OndaPrueba {
                objectName: "medidorSistema"
                vista: raiz.vista
                titulo: Textos.loc("El audio del ordenador")
                pista: 1
                tinte: 2
                etiqueta: raiz.vista.etiquetaSistema
                valor: raiz.vista.valorSistema
            }
        }
    }
    Item { width: 1; height: 14 }
    BotonProminente {
        objectName: "empezarPrueba"
        visible: raiz.vista.estadoPrueba === 0
        width: raiz.width
        grande: true
        text: Textos.loc("Empezar la prueba")
        onClicked: raiz.vista.empezarPrueba()
    }
    Row {
        objectName: "cuentaAtras"
        visible: raiz.vista.estadoPrueba === 1
        width: raiz.width
        height: Math.max(Theme.minimumTarget, 56)
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: raiz.vista.textoCuentaAtras
        Item {
            width: 56
            height: 56
            CorroAuraOrb {
                objectName: "orbePrueba"
                anchors.centerIn: parent
                diameter: 36
                phase: FasesOrbe.Recording
                level: raiz.vista.nivelOrbe
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: raiz.vista.textoCuentaAtras
            textFormat: Text.PlainText
            font.pixelSize: Theme.letraCallout
            font.weight: Font.Medium
            color: Theme.paleta.text
        }
    }
    DiagnosticoVista {
        objectName: "diagnostico"
        visible: raiz.vista.estadoPrueba === 2
        vista: raiz.vista
    }
}
