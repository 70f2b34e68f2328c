// The version gate as the launch builds it: a blocking policy with no self-updater brings up its
// window over the application's others; its "Salir" goes through the model's quit path; a later
// policy that no longer blocks takes it down and lets the self-updater go.
#include "CorroUI/modelo/ConfirmacionSalida.h"
#include "CorroUI/puerta/MontajePuerta.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

using namespace corro;

namespace {

class ConfirmacionAnotada final : public ConfirmacionSalida {
public:
    QCoro::Task<bool> confirmar(TextoSalida texto) override {
        preguntas << texto;
        co_return false;  // "Seguir aquí"
    }
    QList<TextoSalida> preguntas;
};

PoliticaVersion bloqueo() {
    PoliticaVersion p;
    p.minima = QStringLiteral("999");
    return p;
}

class MontajePuertaTest : public pruebas::ConModelo {};

TEST_F(MontajePuertaTest, SinPoliticaNoHayPuerta) {
    QQmlEngine motor;
    const auto modelo = crear(dependencias());
    EXPECT_FALSE(montarPuerta(*modelo, preferencias, motor, nullptr).has_value());
}

TEST_F(MontajePuertaTest, SuSalirPasaPorElModeloYSeVaCuandoYaNoBloquea) {
    QQmlEngine motor;
    prueba::prepararMotor(motor);
    std::optional<PoliticaVersion> respuesta = bloqueo();
    int forzadas = 0;
    int soltadas = 0;
    Dependencias d = dependencias();
    d.politicaVersion = [&]() -> QCoro::Task<PoliticaVersion> { co_return respuesta.value_or(PoliticaVersion{}); };
    d.forzarActualizacion = [&](const PoliticaVersion&) {
        ++forzadas;
        return false;  // no self-updater in this copy
    };
    d.soltarActualizacion = [&] { ++soltadas; };
    const auto modelo = crear(d);
    auto confirmacion = std::make_shared<ConfirmacionAnotada>();
    modelo->confirmacionSalida = confirmacion;
    int terminadas = 0;
    modelo->terminarPrograma = [&] { ++terminadas; };

    QQuickWindow panel;
    panel.resize(200, 200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    std::optional<PuertaMontada> montada = montarPuerta(*modelo, preferencias, motor, nullptr);
    ASSERT_TRUE(montada.has_value());
    ASSERT_TRUE(pruebas::esperarQue([&] { return montada->ventana->mostrada(); }));
    QQuickWindow& tapa = *montada->ventana->tapa().ventana();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tapa));
    EXPECT_EQ(forzadas, 1);
    EXPECT_FALSE(panel.isVisible());

    // On every workspace, above the others.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(tapa.winId()), QStringLiteral("_NET_WM_DESKTOP")});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    EXPECT_TRUE(xprop.readAllStandardOutput().contains("4294967295"));

    // A meeting being recorded is asked about before the program ends.
    modelo->setEnCurso(pruebas::reunionEn(FaseReunion::Grabando{}));
    prueba::VentanaDePrueba(tapa).pulsar("salir");
    ASSERT_TRUE(pruebas::esperarQue([&] { return confirmacion->preguntas.size() == 1; }));
    EXPECT_EQ(terminadas, 0);
    EXPECT_TRUE(montada->ventana->mostrada());

    // The server lowers its minimum: the gate opens, the panel comes back.
    respuesta = PoliticaVersion{};
    pruebas::esperar(montada->puerta->comprobar());
    EXPECT_FALSE(montada->ventana->mostrada());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(soltadas, 1);

    // Blocked again with nothing under way: "Salir" ends the program at once.
    modelo->setEnCurso(std::nullopt);
    respuesta = bloqueo();
    pruebas::esperar(montada->puerta->comprobar());
    ASSERT_TRUE(montada->ventana->mostrada());
    QQuickWindow& otraTapa = *montada->ventana->tapa().ventana();
    prueba::VentanaDePrueba(otraTapa).pulsar("salir");
    EXPECT_TRUE(pruebas::esperarQue([&] { return terminadas == 1; }));
    EXPECT_EQ(confirmacion->preguntas.size(), 1);
}

}  // namespace
