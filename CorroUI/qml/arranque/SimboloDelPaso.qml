pragma ComponentBehavior: Bound
import QtQuick
import Tertulio.Interfaz

// The big symbol over a step.
Item {
    id: raiz
    property string simbolo
    width: parent ? parent.width : 120
    height: 120
    Accessible.ignored: true
    Simbolo {
        anchors.centerIn: parent
        nombre: raiz.simbolo
        tamano: 44
        color: Theme.paleta.accent
    }
}
