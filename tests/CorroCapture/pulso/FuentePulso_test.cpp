#include "CorroCapture/fuentes/FuentePulso.h"

#include "CorroCapture/audio/RelojAnfitrion.h"

#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/SonidoPrueba.h"


#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using corro::FuentePulso;
using plataforma::OrigenCaptura;


// A microphone start that is still waiting for the server when the source is stopped (after
// its time limit ran out) undoes itself when it completes: nothing keeps recording.
TEST(FuentePulso, ArranqueTardioSeDeshace) {
    pruebas::ServidorPulsoPropio servidor;
    servidor.arrancar();
    const pid_t pid = pruebas::pidDe(servidor);
    ASSERT_GT(pid, 0);
    const auto micro = FuentePulso::crear(OrigenCaptura::microfono, corro::relojAnfitrionNs(), {}, {});

    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    std::atomic<bool> arrancado{false};
    std::thread arranque([&] {
        try {
            micro->arrancar();
        } catch (const corro::FalloCaptura&) {
        }
        arrancado = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::thread parada([&] { micro->parar(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(arrancado);  // still waiting for the server
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    arranque.join();
    parada.join();

    EXPECT_FALSE(micro->montada());
    EXPECT_EQ(pruebas::grabacionesAbiertas(), 0);
}

// A source follows its device: the microphone moved to another default input is remounted
// there and keeps its one input for the writer.
TEST(FuentePulso, SigueALaEntradaPorDefecto) {
    pruebas::SinSonidoAlTerminar sinSonido;
    // Another microphone: a source of its own (a monitor never counts as one).
    const QString sumidero = pruebas::pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                             QStringLiteral("sink_name=otromicro")}).trimmed();
    const QString fuente = pruebas::pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                                           QStringLiteral("master=otromicro.monitor"), QStringLiteral("source_name=otromicrofono")})
                               .trimmed();
    {
        pruebas::Tono tono(QStringLiteral("otromicro"), 500, 0.4);
        std::atomic<int> entradas{0};
        std::atomic<int> remontadas{0};
        const auto micro = FuentePulso::crear(
            OrigenCaptura::microfono, corro::relojAnfitrionNs(), [&](std::shared_ptr<corro::Entrada>) { ++entradas; },
            [&](const corro::AvisoFuente& aviso) {
                if (std::holds_alternative<corro::aviso_fuente::Remontada>(aviso)) ++remontadas;
            });
        micro->arrancar();
        EXPECT_EQ(entradas, 1);
        pruebas::pactl({QStringLiteral("set-default-source"), QStringLiteral("otromicrofono")});
        EXPECT_TRUE(pruebas::esperarQue([&] { return remontadas.load() == 1; }, std::chrono::seconds(5)));
        EXPECT_TRUE(micro->montada());
        EXPECT_EQ(entradas, 1);
        pruebas::pactl({QStringLiteral("set-default-source"), QStringLiteral("microvirtual")});
        EXPECT_TRUE(pruebas::esperarQue([&] { return remontadas.load() == 2; }, std::chrono::seconds(5)));
        micro->parar();
    }
    pruebas::pactl({QStringLiteral("unload-module"), fuente});
    pruebas::pactl({QStringLiteral("unload-module"), sumidero});
}
