pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tertulio.Interfaz

// A text field of the account step, sunk into the surface in a capsule.
T.TextField {
    id: campo
    implicitHeight: Math.max(Theme.minimumTarget, contentHeight + topPadding + bottomPadding)
    implicitWidth: 200
    leftPadding: 14
    rightPadding: 14
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: Theme.letraBody
    color: Theme.paleta.text
    placeholderTextColor: Theme.paleta.secondaryText
    selectionColor: Theme.paleta.accent
    selectByMouse: true
    Accessible.name: placeholderText

    background: RecessedField {
        radio: campo.height / 2
    }
}
