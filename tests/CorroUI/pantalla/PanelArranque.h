#pragma once

#include "tests/fixtures/Esperar.h"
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

// A picture of an onboarding step once its entry has settled: the step's own entrance is over
// (its length follows the frames drawn, not the clock), and what it set off has had a moment.
inline void fotoArranque(prueba::VentanaDePrueba& v, const QString& estado) {
    if (qEnvironmentVariableIsEmpty("TERTULIO_CAPTURAS")) return;
    const QObject* entrada = v.raiz()->findChild<QObject*>(QStringLiteral("entradaPaso"));
    EXPECT_TRUE(entrada && esperarQue([&] { return !entrada->property("running").toBool(); }, std::chrono::seconds(10)))
        << qPrintable(estado);
    QTest::qWait(400);
    v.capturar(QStringLiteral("arranque"), estado);
}

}  // namespace pruebas
