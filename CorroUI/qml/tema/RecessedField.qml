import QtQuick
import Tertulio.Interfaz

// A text field sunk into the surface: the groove with a flat field-coloured border.
HardwareModule {
    recessed: true
    stroke: paleta.fieldStroke
}
