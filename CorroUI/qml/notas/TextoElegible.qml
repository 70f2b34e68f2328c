import QtQuick
import Tertulio.Interfaz

// Outside text that the user can select and copy: plain text, wrapping, never markup.
TextEdit {
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    color: Theme.paleta.text
    selectionColor: Qt.alpha(Theme.verde, 0.4)
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
