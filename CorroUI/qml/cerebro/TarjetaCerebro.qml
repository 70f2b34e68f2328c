import QtQuick
import Tertulio.Interfaz

// The archive card as the notes view hosts it: built with the application model and the
// meeting, it makes its own model, so each opening of the notes starts a fresh choice.
CerebroActaView {
    id: tarjeta
    property QtObject app
    property var idActa

    modelo: CerebroActaModelo {
        app: tarjeta.app
        reunion: tarjeta.idActa ? tarjeta.idActa.toString() : ""
    }
}
