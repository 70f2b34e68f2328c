// A recording started while the sound server does not answer (stopped with SIGSTOP): a server
// that answers again within the stall watchdog's time gets its recording, one that stays stopped
// ends the start with its own failure, not with a permission that is not missing.
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"

#include "CorroCapture/almacen/NombreTrozo.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ServicioParado.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>

using corro::EstadoGrabadora;
using corro::FalloCaptura;
using corro::NombreTrozo;
using corro::Pista;
using corro::Trozo;
using namespace std::chrono_literals;

namespace {

TEST(ArranqueConSonidoParado, ServidorQueVuelveEnTresSegundosGraba) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Banco banco(1.0);
    const QUuid reunion = QUuid::createUuid();
    {
        pruebas::ServicioParado parado(pruebas::ServicioParado::servidorDeSonido());
        ASSERT_TRUE(parado.parado());
        parado.reanudarEn(3s);
        pruebas::esperar(banco.grabadora.empezar(reunion));
    }
    ASSERT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Grabando>());
    // The meeting is kept: both tracks record from here on.
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            int mic = 0;
            int sistema = 0;
            for (const Trozo& t : banco.llegados) ++(t.pista == Pista::mic ? mic : sistema);
            return mic >= 2 && sistema >= 2;
        },
        30s));
    const QList<Trozo> trozos = pruebas::esperar(banco.grabadora.parar());
    EXPECT_FALSE(trozos.isEmpty());
    EXPECT_TRUE(QDir(NombreTrozo::carpeta(reunion, banco.grabadora.carpeta())).exists());
}

TEST(ArranqueConSonidoParado, ServidorParadoQuinceSegundosFallaConSusPalabras) {
    pruebas::Banco banco(1.0);
    const QUuid reunion = QUuid::createUuid();
    std::optional<FalloCaptura> fallo;
    {
        pruebas::ServicioParado parado(pruebas::ServicioParado::servidorDeSonido());
        ASSERT_TRUE(parado.parado());
        parado.reanudarEn(15s);
        try {
            pruebas::esperar(banco.grabadora.empezar(reunion));
            ADD_FAILURE() << "empezó con el servidor de sonido parado";
        } catch (const FalloCaptura& f) {
            fallo = f;
        }
    }
    ASSERT_TRUE(fallo);
    // The server's own words for what happened: it did not answer in time.
    const auto* interno = fallo->como<FalloCaptura::Interno>();
    ASSERT_NE(interno, nullptr) << fallo->what();
    EXPECT_TRUE(interno->texto.contains(QStringLiteral("Timeout"))) << fallo->what();
    EXPECT_TRUE(banco.grabadora.estado() == EstadoGrabadora(EstadoGrabadora::Fallo{*fallo}));
    // Nothing half-made: no folder, no marker, no chunk.
    EXPECT_FALSE(QDir(NombreTrozo::carpeta(reunion, banco.grabadora.carpeta())).exists());
    EXPECT_TRUE(pruebas::esperar(banco.grabadora.parar()).isEmpty());
    EXPECT_TRUE(banco.llegados.empty());
    // And the server, back, records again.
    pruebas::esperar(banco.grabadora.empezar(QUuid::createUuid()));
    EXPECT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Grabando>());
    pruebas::esperar(banco.grabadora.parar());
}

}  // namespace
