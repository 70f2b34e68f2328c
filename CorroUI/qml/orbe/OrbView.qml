import QtQuick
import Tertulio.Interfaz

// The collapsed floating window: the 76-point orb that grows when hovered or dragged, opens the
// panel when tapped, moves the window when dragged more than 3 points, and offers its menu.
Item {
    id: vista
    required property VistaPanel panel
    property bool hovering: false

    width: Theme.orbWindow
    height: Theme.orbWindow

    Accessible.role: Accessible.Button
    Accessible.name: "Tertulio"
    Accessible.description: FasesOrbe.estado(panel?.orbPhase ?? 0, panel?.necesitaAlgo ?? false)
    Accessible.onPressAction: vista.panel.expand()

    OrbMark {
        objectName: "marcaOrbe"
        anchors.centerIn: parent
        diameter: Theme.orbSymbolDisc
        phase: vista.panel?.orbPhase ?? 0
        level: vista.panel?.orbLevel ?? 0
        needsAttention: vista.panel?.necesitaAlgo ?? false
        scale: vista.panel?.arrastrando ? 1.08 : vista.hovering ? 1.04 : 1.0
        Behavior on scale {
            NumberAnimation {
                duration: Theme.animacion.duracion
                easing: Theme.animacion.easing
            }
        }
    }

    MouseArea {
        id: raton
        objectName: "ratonOrbe"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        property point inicio
        property bool arrastrado: false

        // Only the inscribed circle is the orb.
        function dentro(x, y) {
            const dx = x - width / 2;
            const dy = y - height / 2;
            return dx * dx + dy * dy <= width * width / 4;
        }
        onContainsMouseChanged: vista.hovering = containsMouse
        onPressed: mouse => {
            if (!dentro(mouse.x, mouse.y)) {
                mouse.accepted = false;
                return;
            }
            inicio = Qt.point(mouse.x, mouse.y);
            arrastrado = false;
        }
        onPositionChanged: mouse => {
            if (!pressed || mouse.buttons !== Qt.LeftButton)
                return;
            if (!arrastrado && Math.hypot(mouse.x - inicio.x, mouse.y - inicio.y) < 3)
                return;
            arrastrado = true;
            vista.panel.dragChanged();
        }
        onReleased: mouse => {
            if (mouse.button === Qt.RightButton) {
                vista.panel.menuOrbe();
            } else if (arrastrado) {
                vista.panel.dragEnded();
            } else {
                vista.panel.expand();
            }
            arrastrado = false;
        }
    }
}
