#pragma once

#include <QByteArray>

namespace pruebas {

// The onboarding as the panel shows it: on the panel's surface, under its header's margin.
inline const QByteArray kPanelArranque = R"(
import QtQuick
import Tertulio.Interfaz
Item {
    id: panel
    required property ModeloArranque modelo
    PanelSurface { anchors.fill: parent; juntas: false }
    ArranqueView { anchors.fill: parent; anchors.topMargin: 16; modelo: panel.modelo }
}
)";

}  // namespace pruebas
