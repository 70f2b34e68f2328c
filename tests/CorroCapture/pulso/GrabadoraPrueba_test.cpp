#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"

#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>

using corro::EstadoGrabadora;
using corro::FalloCaptura;
using corro::Permiso;
using corro::Pista;
using corro::ResultadoPrueba;

namespace {

QCoro::Task<void> probarYAnotar(corro::GrabadoraNativa& grabadora, std::optional<ResultadoPrueba>& resultado) {
    QCoro::Task<ResultadoPrueba> prueba = grabadora.probar(1);
    resultado = co_await std::move(prueba);
}

}  // namespace

// The test plays its chime into the speakers, so the system track hears it; the microphone
// track carries whatever the microphone hears. Nothing is written and the state is untouched.
TEST(GrabadoraPrueba, VeredictoConYSinVoz) {
    pruebas::SinSonidoAlTerminar sinSonido;
    // Devices that deliver all the time, as real ones do: an idle null sink's monitor only
    // delivers in bursts seconds apart. Both murmurs stay below the threshold of sound.
    pruebas::Tono murmulloAltavoz(QStringLiteral("altavoz"), 300, 0.001);
    pruebas::Tono murmulloMicro(QStringLiteral("microfuente"), 300, 0.001);
    pruebas::Banco banco;
    const QStringList antes = QDir(banco.hogar.ruta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    {
        SCOPED_TRACE("con voz");
        pruebas::Tono micro(QStringLiteral("microfuente"), 1000, 0.3);
        const ResultadoPrueba r = pruebas::esperar(banco.grabadora.probar(1));
        EXPECT_FALSE(r.fallo) << (r.fallo ? r.fallo->what() : "");
        EXPECT_TRUE(r.pasa());
        EXPECT_GT(r.picoMic, 0.2);
        EXPECT_GT(r.picoSistema, 0.1);  // the chime
    }
    {
        SCOPED_TRACE("micrófono callado");
        const ResultadoPrueba r = pruebas::esperar(banco.grabadora.probar(1));
        // A silent but granted microphone is no failure: the peaks tell the caller.
        EXPECT_FALSE(r.fallo) << (r.fallo ? r.fallo->what() : "");
        EXPECT_LE(r.picoMic, ResultadoPrueba::umbral);
        EXPECT_EQ(r.pistasMudas(), QList<Pista>{Pista::mic});
    }
    EXPECT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Parada>());
    EXPECT_EQ(banco.grabadora.niveles(), corro::NivelesPistas::silencio());
    EXPECT_FALSE(QDir(banco.grabadora.carpeta()).exists());
    EXPECT_EQ(pruebas::grabacionesAbiertas(), 0);
}

// A recording and the test never run at once: whichever comes second is refused.
TEST(GrabadoraPrueba, NuncaALaVezQueUnaGrabacion) {
    pruebas::Banco banco;
    pruebas::esperar(banco.grabadora.empezar(QUuid::createUuid()));
    const ResultadoPrueba durante = pruebas::esperar(banco.grabadora.probar(5));
    EXPECT_EQ(durante, (ResultadoPrueba{0, 0, FalloCaptura(FalloCaptura::Interno{QStringLiteral("ya está grabando")})}));
    pruebas::esperar(banco.grabadora.parar());

    std::optional<ResultadoPrueba> resultado;
    QCoro::Task<void> prueba = probarYAnotar(banco.grabadora, resultado);
    try {
        pruebas::esperar(banco.grabadora.empezar(QUuid::createUuid()));
        ADD_FAILURE() << "empezó durante la prueba";
    } catch (const FalloCaptura& fallo) {
        EXPECT_TRUE(fallo == FalloCaptura(FalloCaptura::Interno{QStringLiteral("ya está probando")})) << fallo.what();
    }
    EXPECT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Parada>());
    ASSERT_TRUE(pruebas::esperarQue([&] { return resultado.has_value(); }, std::chrono::seconds(15)));
    // Once the test is over, recording works again.
    pruebas::esperar(banco.grabadora.empezar(QUuid::createUuid()));
    pruebas::esperar(banco.grabadora.parar());
}

// A refused microphone ends the test at once; a server that turns us away leaves the system
// track without its capture.
TEST(GrabadoraPrueba, SinPermisos) {
    {
        corro::OpcionesGrabadora opciones;
        opciones.permisoMicro = [] { return corro::PermissionStatus::denied; };
        pruebas::Banco banco(1.0, opciones);
        EXPECT_EQ(pruebas::esperar(banco.grabadora.probar(5)),
                  (ResultadoPrueba{0, 0, FalloCaptura(FalloCaptura::SinPermiso{Permiso::microfono})}));
    }
    {
        pruebas::ServidorPulsoPropio servidor(true);
        servidor.arrancar();
        corro::OpcionesGrabadora opciones;
        opciones.permisoMicro = [] { return corro::PermissionStatus::unknown; };
        pruebas::Banco banco(1.0, opciones);
        EXPECT_EQ(pruebas::esperar(banco.grabadora.probar(5)),
                  (ResultadoPrueba{0, 0, FalloCaptura(FalloCaptura::SinPermiso{Permiso::audioSistema})}));
    }
}

// A system-audio start that does not answer within the start limit (a server that hangs):
// the test answers at once with the system audio's permission and silent peaks.
TEST(GrabadoraPrueba, ArranqueSinRespuesta) {
    pruebas::ServidorPulsoPropio servidor;
    servidor.arrancar();
    const pid_t pid = pruebas::pidDe(servidor);
    ASSERT_GT(pid, 0);
    corro::OpcionesGrabadora opciones;
    opciones.permisoMicro = [] { return corro::PermissionStatus::granted; };
    pruebas::Banco banco(1.0, opciones);
    banco.grabadora.setEsperaArranque(0.5);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const ResultadoPrueba r = pruebas::esperar(banco.grabadora.probar(5));
    ::kill(pid, SIGCONT);
    EXPECT_EQ(r, (ResultadoPrueba{0, 0, FalloCaptura(FalloCaptura::SinPermiso{Permiso::audioSistema})}));
    EXPECT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Parada>());
}
