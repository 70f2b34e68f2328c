import QtQuick
import QtQuick.Window
import Tertulio.Interfaz

// The notes window: one ordinary window, reused for every meeting's notes.
Window {
    id: ventana
    // The application model and the meeting whose notes are shown.
    property QtObject app
    property string idActa

    objectName: "ventanaActa"
    width: 620
    height: 760
    minimumWidth: 480
    minimumHeight: 520
    color: Theme.paleta.canvas

    PanelSurface {
        anchors.fill: parent
        juntas: false
    }
    // Every opening, also of the meeting already shown, starts the notes view afresh.
    function empezar() {
        vista.modelo.empezar()
    }

    ActaView {
        id: vista
        anchors.fill: parent
        app: ventana.app
        idActa: ventana.idActa
    }
}
