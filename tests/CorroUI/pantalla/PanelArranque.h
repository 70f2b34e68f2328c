#pragma once

#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QByteArray>
#include <QTest>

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

// A picture of an onboarding step once its entry has settled.
inline void fotoArranque(prueba::VentanaDePrueba& v, const QString& estado) {
    if (qEnvironmentVariableIsEmpty("TERTULIO_CAPTURAS")) return;
    QTest::qWait(400);
    v.capturar(QStringLiteral("arranque"), estado);
}

}  // namespace pruebas
