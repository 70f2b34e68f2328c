import QtQuick
import Tertulio.Interfaz

// One of the interface's symbols (imagenes/<nombre>.svg), drawn in `color`: the text's colour
// unless told otherwise.
SimboloPintado {
    color: Theme.paleta.text
    Accessible.ignored: true
}
