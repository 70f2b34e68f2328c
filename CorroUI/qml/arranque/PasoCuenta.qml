pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz

// The account step: sign in with Google or an e-mailed code; once in, who is in. A copy without
// a server has no account to make: it says so and goes on with this computer's own.
Column {
    id: raiz
    property VistaArranque vista: VistaArranque {}
    width: parent ? parent.width : 380

    SimboloDelPaso { simbolo: "persona" }
    StepHeader {
        titulo: raiz.vista.sinServidor ? Textos.loc("Sin cuenta, en este ordenador") : Textos.loc("Entra en tu cuenta")
        subtitulo: raiz.vista.sinServidor
                   ? Textos.loc("Esta copia de Tertulio funciona sin servidor: tus reuniones y actas se guardan en este ordenador.")
                   : Textos.loc("Tus actas se guardan en tu cuenta. Si no tienes, se crea ahora.")
    }

    HardwareModule {
        objectName: "tarjetaDentro"
        visible: raiz.vista.dentro
        width: raiz.width
        height: dentroColumna.implicitHeight + 28
        Accessible.role: Accessible.Grouping
        Column {
            id: dentroColumna
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 12
            Row {
                spacing: 10
                Simbolo { nombre: "check"; tamano: 22; color: Theme.paleta.positive }
                Column {
                    spacing: 2
                    Text {
                        text: Textos.loc("Ya has entrado")
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.letraHeadline
                        font.weight: Font.DemiBold
                        color: Theme.paleta.text
                    }
                    TextEdit {
                        objectName: "correoDentro"
                        text: raiz.vista.correoDentro
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        font.pixelSize: Theme.letraCallout
                        color: Theme.paleta.secondaryText
                    }
                }
            }
            // The display-name field, as in the settings, when the server can change the name.
            // A repeater of one, not a loader: this Qt's loaders refuse components bound to the
            // file they are written in.
            Column {
                objectName: "sitioCampoNombre"
                width: parent.width
                visible: raiz.vista.conCampoNombre
                Repeater {
                    model: raiz.vista.conCampoNombre ? 1 : 0
                    CampoNombreView {
                        width: dentroColumna.width
                        campo: raiz.vista.campoNombre
                    }
                }
            }
            BotonSecundario {
                objectName: "usarOtraCuenta"
                text: Textos.loc("Usar otra cuenta")
                enabled: raiz.vista.puedeUsarOtraCuenta
                onClicked: raiz.vista.usarOtraCuenta()
            }
        }
    }

    Column {
        visible: !raiz.vista.dentro
        width: raiz.width
        spacing: 12

        Column {
            objectName: "caraSinServidor"
            visible: raiz.vista.sinServidor
            width: parent.width
            spacing: 12
            Text {
                objectName: "textoSinServidor"
                width: parent.width
                text: Textos.loc("No hace falta correo ni código: no se manda nada a ningún sitio. Pulsa «Seguir en este ordenador» para continuar.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.letraCallout
                color: Theme.paleta.secondaryText
            }
            BotonProminente {
                objectName: "seguirEnEsteOrdenador"
                text: Textos.loc("Seguir en este ordenador")
                grande: true
                enabled: !raiz.vista.entrando
                onClicked: raiz.vista.seguirEnEsteOrdenador()
            }
        }

        BloqueGoogle {
            visible: raiz.vista.conGoogle && !raiz.vista.sinServidor
        }

        Column {
            objectName: "caraCorreo"
            visible: !raiz.vista.codigoEnviado && !raiz.vista.sinServidor
            width: parent.width
            spacing: 8
            CampoArranque {
                id: campoCorreo
                objectName: "campoCorreo"
                width: parent.width
                placeholderText: Textos.loc("Tu correo")
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                Accessible.name: Textos.loc("Tu correo")
                Component.onCompleted: text = raiz.vista.correo
                onTextEdited: raiz.vista.correo = text
                onAccepted: raiz.vista.mandarCodigo()
            }
            BotonSecundario {
                objectName: "mandarCodigo"
                width: parent.width
                height: Theme.minimumTarget
                text: Textos.loc("Mandarme un código")
                simbolo: raiz.vista.trabajandoCuenta ? "recargar" : ""
                enabled: raiz.vista.correoValido && !raiz.vista.trabajandoCuenta
                onClicked: raiz.vista.mandarCodigo()
            }
        }

        Column {
            objectName: "caraCodigo"
            visible: raiz.vista.codigoEnviado && !raiz.vista.sinServidor
            width: parent.width
            spacing: 8
            onVisibleChanged: if (visible) campoCodigo.forceActiveFocus()
            Text {
                width: parent.width
                text: raiz.vista.textoCodigoEnviado
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.letraCallout
                color: Theme.paleta.secondaryText
            }
            CampoArranque {
                id: campoCodigo
                objectName: "campoCodigo"
                width: parent.width
                placeholderText: "123456"
                inputMethodHints: Qt.ImhDigitsOnly
                font.pixelSize: Theme.letraTitulo2
                font.family: Theme.familiaCifras
                font.weight: Font.Medium
                Accessible.name: Textos.loc("Código de 6 cifras")
                onTextEdited: {
                    raiz.vista.codigo = text
                    if (text !== raiz.vista.codigo)
                        text = raiz.vista.codigo
                }
                onAccepted: raiz.vista.entrarConCodigo()
                Connections {
                    target: raiz.vista
                    function onCambio() {
                        if (campoCodigo.text !== raiz.vista.codigo)
                            campoCodigo.text = raiz.vista.codigo
                    }
                }
            }
            RowLayout {
                width: parent.width
                spacing: 8
                BotonSecundario {
                    objectName: "cambiarCorreo"
                    text: Textos.loc("Cambiar el correo")
                    onClicked: raiz.vista.cambiarCorreo()
                }
                Item { Layout.fillWidth: true }
                BotonProminente {
                    objectName: "entrar"
                    text: Textos.loc("Entrar")
                    grande: true
                    enabled: raiz.vista.codigoValido && !raiz.vista.trabajandoCuenta
                    onClicked: raiz.vista.entrarConCodigo()
                }
            }
        }

        Text {
            visible: raiz.vista.entrando
            text: Textos.loc("Entrando…")
            textFormat: Text.PlainText
            font.pixelSize: Theme.letraCallout
            color: Theme.paleta.secondaryText
        }
        Linea {
            objectName: "falloCuenta"
            texto: raiz.vista.falloCuenta
        }
        Linea {
            objectName: "avisoCuenta"
            texto: raiz.vista.avisoCuenta
        }
    }

    component Linea: Row {
        id: linea
        property string texto
        visible: texto !== ""
        width: raiz.width
        spacing: 6
        Simbolo { nombre: "aviso"; tamano: 14; color: Theme.paleta.danger }
        Text {
            width: linea.width - 20
            text: linea.texto
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.letraCallout
            color: Theme.paleta.danger
        }
    }

    component BloqueGoogle: Column {
        width: raiz.width
        spacing: 12
        BotonEntrar {
            objectName: "entrarConGoogle"
            width: parent.width
            enabled: !raiz.vista.entrando
            onClicked: raiz.vista.entrarConGoogle()
        }
        Row {
            width: parent.width
            spacing: 10
            Accessible.ignored: true
            Rectangle { width: (parent.width - separador.width - 20) / 2; height: 1; anchors.verticalCenter: parent.verticalCenter; color: Theme.paleta.hairline }
            Text {
                id: separador
                text: Textos.loc("o con tu correo")
                textFormat: Text.PlainText
                font.pixelSize: Theme.letraCaption
                color: Theme.paleta.secondaryText
            }
            Rectangle { width: (parent.width - separador.width - 20) / 2; height: 1; anchors.verticalCenter: parent.verticalCenter; color: Theme.paleta.hairline }
        }
    }
}
