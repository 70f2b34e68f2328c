import QtQuick
import Tertulio.Interfaz

// The wordmark in the version for the current look; the name as text if the image is missing.
Item {
    id: logotipo
    property real alto: 20
    property bool oscuro: Theme.oscuro
    implicitHeight: alto
    implicitWidth: imagen.status === Image.Ready ? imagen.paintedWidth : texto.implicitWidth
    Accessible.role: Accessible.StaticText
    Accessible.name: "Tertulio"

    Image {
        id: imagen
        height: logotipo.alto
        fillMode: Image.PreserveAspectFit
        sourceSize.height: logotipo.alto * 2
        source: "qrc:/Tertulio/Interfaz/imagenes/" + (logotipo.oscuro ? "logotipo-oscuro" : "logotipo-claro") + ".svg"
    }
    Text {
        id: texto
        visible: imagen.status !== Image.Ready
        anchors.verticalCenter: parent.verticalCenter
        text: "Tertulio"
        font.pixelSize: Theme.letraHeadline
        font.weight: Font.DemiBold
        color: Theme.paleta.text
    }
}
