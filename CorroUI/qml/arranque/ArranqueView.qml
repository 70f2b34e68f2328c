import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tertulio.Interfaz

// The onboarding, as the expanded panel shows it while the application holds one: the step
// marks, the current step in a scrolling area, and the buttons at the foot.
Item {
    id: raiz
    required property ModeloArranque modelo
    objectName: "arranque"

    VistaArranque {
        id: vistaArranque
        modelo: raiz.modelo
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StepIndicator {
            objectName: "indicador"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            Layout.bottomMargin: 10
            vista: vistaArranque
        }

        Flickable {
            id: desplazable
            objectName: "contenidoPaso"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Clipped only when something can lie outside: a step taller than the view, or one
            // coming in from the trailing edge, which needs the effects. Clipped drawing takes
            // pipelines of its own, which a software renderer compiles before the first frame.
            clip: Theme.efectosPanel || contentHeight > height
            contentWidth: width
            contentHeight: cargador.height + 18
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            // The recording test's verdict is the last thing its step shows: when it appears,
            // the step scrolls to its end so that the verdict's buttons sit above the foot.
            onContentHeightChanged: {
                if (vistaArranque.nombrePaso === "prueba" && vistaArranque.estadoPrueba === 2)
                    contentY = Math.max(0, contentHeight - height)
            }

            Loader {
                id: cargador
                x: 20
                y: 2
                width: desplazable.width - 40
                // The permission steps share one view.
                source: ({
                    bienvenida: "PasoBienvenida.qml", cuenta: "PasoCuenta.qml", microfono: "PasoPermiso.qml",
                    audioSistema: "PasoPermiso.qml", pantalla: "PasoPermiso.qml", notificaciones: "PasoPermiso.qml",
                    prueba: "PasoPrueba.qml", conectarIA: "PasoConectarIA.qml", dondeVive: "PasoDondeVive.qml",
                    listo: "PasoListo.qml"
                })[vistaArranque.nombrePaso] ?? ""
                Binding {
                    target: cargador.item
                    property: "vista"
                    value: vistaArranque
                    when: cargador.status === Loader.Ready
                }
                onLoaded: {
                    desplazable.contentY = 0
                    if (Theme.efectosPanel)
                        entrada.restart()
                }
                // A new step comes in from the trailing edge while it fades in; with less motion
                // it only fades. The step the program starts on is simply there.
                ParallelAnimation {
                    id: entrada
                    objectName: "entradaPaso"
                    NumberAnimation {
                        target: cargador; property: "opacity"; from: 0; to: 1
                        duration: Theme.animacion.duracion; easing: Theme.animacion.easing
                    }
                    NumberAnimation {
                        target: cargador; property: "x"; from: Theme.reducirMovimiento ? 20 : 60; to: 20
                        duration: Theme.animacion.duracion; easing: Theme.animacion.easing
                    }
                }
            }
        }

        RowLayout {
            objectName: "pie"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 8
            Layout.bottomMargin: 16
            Layout.minimumHeight: Theme.minimumTarget
            spacing: 8

            BotonSecundario {
                objectName: "cancelar"
                visible: vistaArranque.pie.cancelar
                text: Textos.loc("Cancelar")
                onClicked: vistaArranque.cancelar()
                ToolTip.visible: hovered
                ToolTip.text: Textos.loc("Vuelve sin cambiar nada")
            }
            BotonSecundario {
                objectName: "atras"
                visible: vistaArranque.pie.atras
                enabled: vistaArranque.pie.atrasActivo
                text: Textos.loc("Atrás")
                onClicked: vistaArranque.atras()
            }
            Item { Layout.fillWidth: true }
            BotonSecundario {
                objectName: "saltar"
                visible: vistaArranque.pie.saltar !== ""
                text: vistaArranque.pie.saltar
                onClicked: vistaArranque.siguiente()
            }
            BotonProminente {
                objectName: "principal"
                visible: vistaArranque.pie.saltar === ""
                enabled: vistaArranque.pie.principalActivo
                grande: true
                text: vistaArranque.pie.principal
                onClicked: vistaArranque.siguiente()
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: vistaArranque.pie.saltar === "" && vistaArranque.pie.principalActivo
        onActivated: vistaArranque.siguiente()
    }
}
