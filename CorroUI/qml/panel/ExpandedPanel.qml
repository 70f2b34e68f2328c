pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Tertulio.Interfaz

// The expanded panel: the header above the screen that fits the moment, on the panel surface
// with its rounded border and shadow inside the window's 32-point margin; it grows out of its
// anchor when it opens and shrinks back into it when it closes. Open from the program's start, it
// is simply there: its content shows with the first frames and its shadow and surface follow.
Item {
    id: expandido
    required property VistaPanel panel

    // Escape, Ctrl+W, Ctrl+Q and Ctrl+, reach the panel's view model from its window.
    Accessible.role: Accessible.Pane
    Accessible.name: "Tertulio"

    transform: Scale {
        origin.x: (expandido.panel?.ancla.x ?? 0.5) * expandido.width
        origin.y: (expandido.panel?.ancla.y ?? 0.5) * expandido.height
        xScale: expandido.panel?.abierto || Theme.reducirMovimiento ? 1 : 0.08
        yScale: xScale
        Behavior on xScale {
            enabled: Theme.efectosPanel
            NumberAnimation {
                duration: Theme.animacion.duracion
                easing: Theme.animacion.easing
            }
        }
    }
    opacity: panel?.abierto ? 1 : 0
    Behavior on opacity {
        enabled: Theme.efectosPanel
        NumberAnimation {
            duration: Theme.animacion.duracion
            easing: Theme.animacion.easing
        }
    }

    // The panel inside the window's margin, its shadow drawn around it.
    Item {
        anchors.fill: parent
        anchors.margins: Theme.shadowInset

        // The shadow follows the panel's shape, not what it shows: blurred once and kept, so the
        // orb and the level rows moving do not blur the whole panel again with every frame.
        Rectangle {
            anchors.fill: parent
            radius: Theme.panelCorner
            color: Theme.paleta.canvas
            visible: Theme.efectosPanel
            layer.enabled: true
            layer.effect: DropShadow {
                color: Qt.rgba(0, 0, 0, 0.35)
                radius: Theme.panelShadowRadius
                samples: 2 * Theme.panelShadowRadius + 1
                verticalOffset: Theme.panelShadowY
                transparentBorder: true
                cached: true
            }
        }

        Rectangle {
            id: marco
            objectName: "marcoPanel"
            anchors.fill: parent
            radius: Theme.panelCorner
            color: Theme.paleta.canvas

            // Only the still background is cut to the rounded corners: a mask over the whole panel
            // would be drawn again with every frame of the orb, and each time it asks for one more
            // frame of its own, so the idle panel would draw well over the orb's rate.
            Item {
                anchors.fill: parent
                visible: Theme.efectosPanel
                layer.enabled: true
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: marco.width
                        height: marco.height
                        radius: marco.radius
                    }
                }

                PanelSurface {
                    anchors.fill: parent
                    juntas: true
                }
            }

            Column {
                anchors.fill: parent
                PanelHeader {
                    id: cabecera
                    width: parent.width
                    panel: expandido.panel
                }
                Item {
                    id: contenido
                    width: parent.width
                    height: parent.height - cabecera.height
                    readonly property string muestra: expandido.panel?.muestra ?? "pantalla"

                    // Each screen comes with the model it draws; made when it is due, and made
                    // again only for another model, so that what the model says next does not
                    // throw away the step or the settings on the screen.
                    function cargar() {
                        if (muestra !== "arranque")
                            arranque.source = "";
                        else if (arranque.item?.modelo !== expandido.panel.arranque)
                            arranque.setSource("../arranque/ArranqueView.qml", {
                                "modelo": expandido.panel.arranque
                            });
                        if (muestra !== "ajustes")
                            ajustes.source = "";
                        else if (ajustes.item?.ajustes !== expandido.panel.ajustes)
                            ajustes.setSource("../ajustes/AjustesScreen.qml", {
                                "ajustes": expandido.panel.ajustes
                            });
                        // A screen is made again only when another one is due, so it keeps its state.
                        if (muestra !== "pantalla" || !expandido.panel)
                            pantalla.source = "";
                        else if (pantalla.source !== expandido.panel.pantalla)
                            pantalla.setSource(expandido.panel.pantalla, {
                                "app": expandido.panel.app
                            });
                    }
                    onMuestraChanged: cargar()
                    Connections {
                        target: expandido.panel
                        function onModeloChanged() { contenido.cargar() }
                    }
                    Component.onCompleted: cargar()

                    Loader {
                        id: arranque
                        objectName: "arranquePanel"
                        anchors.fill: parent
                    }
                    Loader {
                        id: ajustes
                        objectName: "ajustesPanel"
                        anchors.fill: parent
                    }
                    Loader {
                        id: pantalla
                        objectName: "pantallaPanel"
                        anchors.fill: parent
                    }
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: Theme.panelCorner
            color: "transparent"
            border.color: Theme.paleta.hairline
            border.width: 0.5
        }
    }
}
