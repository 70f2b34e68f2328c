// A sound server that stops answering (stopped with SIGSTOP) while the program asks it things:
// during a recording (the call check every two seconds) and on the onboarding's permission step
// (the reading every second). The interface thread keeps its 20-ms beat throughout, and the
// questions end with no answer while the server stays stopped.
#include "CorroCapture/grabadora/GrabadoraNativa.h"
#include "CorroCapture/llamadas/LlamadaEnCurso.h"
#include "CorroCapture/permisos/SistemaPermisos.h"
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "CorroCloud/PiezasNube.h"
#include "CorroUI/Arranque/ModeloArranque.h"
#include "CorroUI/modelo/AppModel.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroUI/DoblesModelo.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/Latidos.h"
#include "tests/fixtures/ServicioParado.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace corro;
using namespace std::chrono_literals;

namespace {

// Long enough for several call checks and readings to run into the stopped server.
constexpr auto kParado = 7s;

TEST(SonidoParado, GrabandoLaConsultaDeLlamadaNoDetieneLaInterfaz) {
    pruebas::HogarTemporal hogar;
    pruebas::SinPantalla pantalla;
    DormidorReal dormidor;
    RelojSistema reloj;
    auto grabadora = std::make_shared<GrabadoraNativa>(plataforma::CarpetasXdg::trozos(), 60.0, pantalla, dormidor, reloj);
    auto preferencias = std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    auto llamadas = std::make_shared<LlamadaEnCurso>();
    QNetworkAccessManager red;
    const PiezasNube piezas = PiezasNube::montar({"web", "1.0", "7", "pc"}, std::nullopt, *preferencias, &red, {},
                                                 std::make_shared<pruebas::LicenciaEnMemoria>(QStringLiteral("licencia-de-prueba")));
    Dependencias d;
    d.grabadora = grabadora;
    d.nube = piezas.nube;
    d.cuenta = piezas.cuenta;
    d.conexiones = piezas.conexiones;
    d.extras = ExtrasNube::de(piezas);
    d.llamada = [llamadas] { return LlamadaEnCurso::ahoraAparte(llamadas); };
    AppModel modelo(d, preferencias);
    modelo.setNotificador(std::make_shared<pruebas::NotificadorPrueba>());
    pruebas::esperar(modelo.grabar());
    ASSERT_TRUE(modelo.grabando());

    // The beat is timed from the moment the server is stopped.
    std::optional<pruebas::Latidos> latidos;
    {
        pruebas::ServicioParado parado(pruebas::ServicioParado::servidorDeSonido());
        ASSERT_TRUE(parado.parado());
        latidos.emplace();
        // A call check of its own meanwhile: it ends, with no answer.
        const QFuture<std::optional<bool>> consulta = LlamadaEnCurso::ahoraAparte(llamadas);
        ASSERT_TRUE(pruebas::esperarQue([&] { return consulta.isFinished(); }, 60s));
        EXPECT_EQ(consulta.result(), std::nullopt);
        pruebas::esperarQue([] { return false; }, kParado);
    }
    latidos->informar("servidor de sonido parado, grabando");
    EXPECT_LE(latidos->peorRetraso(), 100ms);
    EXPECT_TRUE(modelo.grabando());
    pruebas::esperar(modelo.terminar());
}

TEST(SonidoParado, ElPasoDePermisoNoDetieneLaInterfaz) {
    pruebas::HogarTemporal hogar;
    pruebas::SinPantalla pantalla;
    auto dormidor = std::make_shared<DormidorReal>();
    auto reloj = std::make_shared<RelojSistema>();
    auto preferencias = std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    Dependencias d;
    d.permisos = std::make_shared<SistemaPermisos>(false, pantalla, *reloj, *dormidor);
    ModeloArranque arranque(d, preferencias, false, dormidor, reloj);
    arranque.ir(PasoArranque::microfono);
    arranque.mirarPermisos(true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return arranque.estado(Permiso::microfono) == EstadoPermiso::concedido; }));

    // The beat is timed from the moment the server is stopped.
    std::optional<pruebas::Latidos> latidos;
    {
        pruebas::ServicioParado parado(pruebas::ServicioParado::servidorDeSonido());
        ASSERT_TRUE(parado.parado());
        latidos.emplace();
        // The reading runs out of time: the microphone is no longer known to be there.
        EXPECT_TRUE(pruebas::esperarQue(
            [&] { return arranque.estado(Permiso::microfono) == EstadoPermiso::sePideAlUsar; }, 60s));
        pruebas::esperarQue([] { return false; }, kParado);
    }
    latidos->informar("servidor de sonido parado, paso del micrófono");
    EXPECT_LE(latidos->peorRetraso(), 100ms);
    EXPECT_TRUE(pruebas::esperarQue([&] { return arranque.estado(Permiso::microfono) == EstadoPermiso::concedido; }, 30s));
    arranque.mirarPermisos(false);
}

}  // namespace
