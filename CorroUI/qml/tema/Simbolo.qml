import QtQuick
import Qt5Compat.GraphicalEffects
import Tertulio.Interfaz

// One of the interface's symbols (imagenes/<nombre>.svg), drawn in `color`.
Item {
    id: simbolo
    property string nombre
    property color color: Theme.paleta.text
    property real tamano: 16

    implicitWidth: tamano
    implicitHeight: tamano
    Accessible.ignored: true

    Image {
        id: imagen
        anchors.fill: parent
        source: simbolo.nombre ? "qrc:/Tertulio/Interfaz/imagenes/" + simbolo.nombre + ".svg" : ""
        sourceSize.width: simbolo.tamano * 2
        sourceSize.height: simbolo.tamano * 2
        fillMode: Image.PreserveAspectFit
        smooth: true
        visible: false
    }
    ColorOverlay {
        anchors.fill: parent
        source: imagen
        color: simbolo.color
    }
}
