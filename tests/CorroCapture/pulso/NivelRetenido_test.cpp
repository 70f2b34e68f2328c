#include "CorroCapture/audio/DosPistas.h"
#include "CorroCapture/audio/RelojAnfitrion.h"
#include "CorroCapture/fuentes/FuentePulso.h"

#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using corro::DosPistas;
using corro::Entrada;
using corro::FuentePulso;
using plataforma::OrigenCaptura;

// A starting stream keeps its buffers back until its deliveries have run calmly for a while,
// however they came: the system-audio track's meter shows the tone on the speakers before any
// of its audio has a place on the timeline, and that audio reaches the track afterwards.
TEST(NivelRetenido, ElMedidorSeMueveMientrasElArranqueEsperaSuSitio) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
    DosPistas escritor(DosPistas::Probar{});
    std::atomic<Entrada*> entrada{nullptr};
    std::atomic<bool> oidoSinColocar{false};
    std::atomic<bool> oido{false};
    // A 0.5 sine shows as 0.85; anything above 0.5 is the tone.
    escritor.fijarAlNivel([&](const corro::NivelesPistas& n) {
        if (n.sistema <= 0.5) return;
        oido = true;
        // Read after the level: nothing was placed when the level was measured either.
        if (const Entrada* e = entrada.load(); e != nullptr && e->bloques() == 0) oidoSinColocar = true;
    });
    std::shared_ptr<Entrada> guardada;
    const auto fuente = FuentePulso::crear(OrigenCaptura::sistema, corro::relojAnfitrionNs(),
                                           [&](std::shared_ptr<Entrada> e) {
                                               entrada = e.get();
                                               guardada = e;
                                               escritor.entregar(corro::Pista::sistema, e);
                                           },
                                           {});
    escritor.arrancar();
    fuente->arrancar();
    ASSERT_TRUE(pruebas::esperarQue([&] { return oido.load(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(pruebas::esperarQue([&] { return entrada.load()->bloques() > 0; }, std::chrono::seconds(10)));
    EXPECT_TRUE(oidoSinColocar) << "the meter waited for the audio's place on the timeline";
    fuente->parar();
    EXPECT_TRUE(escritor.terminar().empty());
    EXPECT_GT(guardada->anillo().framesWritten(), 0);
    EXPECT_GT(escritor.picos().sistema, 0.4);
}
