#include "Plataforma/Audio/CapturaPulso.h"
#include "Plataforma/Audio/ErrorPulso.h"
#include "Plataforma/Audio/RelojAudio.h"

#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

using plataforma::CapturaPulso;
using plataforma::ErrorPulso;
using plataforma::OrigenCaptura;

namespace {

using namespace std::chrono_literals;

// The notices of one capture, as they arrive on its notice thread.
class Avisos {
public:
    CapturaPulso::AlCambio receptor() {
        return [this](CapturaPulso::Cambio cambio) {
            std::lock_guard cerrojo(mutex_);
            recibidos_.push_back(cambio);
        };
    }
    bool hubo(CapturaPulso::Cambio cambio) {
        std::lock_guard cerrojo(mutex_);
        return std::find(recibidos_.begin(), recibidos_.end(), cambio) != recibidos_.end();
    }
    void olvidar() {
        std::lock_guard cerrojo(mutex_);
        recibidos_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<CapturaPulso::Cambio> recibidos_;
};

CapturaPulso::AlBloque hacia(pruebas::Grabado& grabado) {
    return [&grabado](const float* muestras, std::size_t frames, std::int64_t horaNs) {
        grabado.anotar(muestras, frames, CapturaPulso::canales, horaNs);
    };
}

// Waits for `segundos` of sound after frame `desde` and analyses them, skipping the first 0.2 s
// (the resampler's onset).
pruebas::Analisis escuchar(const pruebas::Grabado& grabado, double segundos, std::size_t desde = 0) {
    const auto frames = static_cast<std::size_t>(segundos * CapturaPulso::frecuencia);
    EXPECT_TRUE(pruebas::esperarQue([&] { return grabado.frames() >= desde + frames; }, 10s));
    auto muestras = grabado.muestras(desde + CapturaPulso::frecuencia / 5);
    return pruebas::analizar(muestras, CapturaPulso::frecuencia);
}

// Restores the shared server's defaults and unloads the modules a test loaded.
class Restaurar {
public:
    ~Restaurar() {
        pruebas::pactl({QStringLiteral("set-default-sink"), QStringLiteral("altavoz")});
        pruebas::pactl({QStringLiteral("set-default-source"), QStringLiteral("microvirtual")});
        for (const auto& modulo : modulos_) {
            // Quietly: a test may have unloaded it already.
            QProcess pactl;
            pactl.setStandardErrorFile(QProcess::nullDevice());
            pactl.start(QStringLiteral("pactl"), {QStringLiteral("unload-module"), modulo});
            pactl.waitForFinished(10000);
        }
    }
    // Answers the module's index.
    QString sumideroNulo(const QString& nombre) {
        modulos_.push_back(
            pruebas::pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=") + nombre}));
        return modulos_.back();
    }

private:
    std::vector<QString> modulos_;
};

struct Caso {
    OrigenCaptura origen;
    const char* dispositivo;
    double frecuencia;
    double amplitud;
};

}  // namespace

// Each capture hears its own device's tone, and not the other's, at the level it was played,
// with first-frame times on the monotonic clock that follow each other as the frames do.
TEST(CapturaPulso, CadaOrigenOyeSuDispositivoConHorasMonotonas) {
    pruebas::Tono sistema(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Tono micro(QStringLiteral("microfuente"), 1000, 0.3);
    const Caso casos[] = {
        {OrigenCaptura::sistema, "altavoz.monitor", 440, 0.5},
        {OrigenCaptura::microfono, "microvirtual", 1000, 0.3},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.dispositivo);
        pruebas::Grabado grabado;
        CapturaPulso captura(caso.origen, {});
        const std::int64_t antes = plataforma::relojAudioNs();
        captura.montar(hacia(grabado));
        EXPECT_TRUE(captura.montada());
        EXPECT_EQ(captura.dispositivo(), QString::fromUtf8(caso.dispositivo));
        EXPECT_EQ(captura.dispositivoPorDefecto(), QString::fromUtf8(caso.dispositivo));

        const auto analisis = escuchar(grabado, 3.0);
        EXPECT_NEAR(analisis.pico, caso.amplitud, 0.05);
        EXPECT_NEAR(analisis.frecuencia, caso.frecuencia, caso.frecuencia * 0.02);
        captura.desmontar();
        EXPECT_FALSE(captura.montada());
        EXPECT_FALSE(captura.dispositivo());

        const auto bloques = grabado.bloques();
        ASSERT_GE(bloques.size(), 10u);
        EXPECT_EQ(captura.bloques(), bloques.size());
        EXPECT_EQ(captura.perdidos(), 0u);
        // A new stream on a monitor starts with what the sink rendered shortly before: up to its
        // latency earlier than the mount.
        EXPECT_GT(bloques.front().horaNs, antes - 1'000'000'000);
        for (std::size_t i = 0; i < bloques.size(); ++i) {
            SCOPED_TRACE(i);
            // Never later than its arrival by more than the writer's tolerance of 50 ms, nor
            // earlier than the mount allows. (A busy server may hold a starting stream back for
            // more than a second: its buffers then lie that long before their arrival.)
            EXPECT_LE(bloques[i].horaNs, bloques[i].recibidoNs + 50'000'000);
            EXPECT_GT(bloques[i].horaNs, antes - 1'000'000'000);
            // The server's latency reading settles during the first second of a stream; until
            // then the stamps may jump to follow it.
            if (i == 0 || bloques[i].recibidoNs < bloques.front().recibidoNs + 1'500'000'000) continue;
            const std::int64_t esperada =
                bloques[i - 1].horaNs + static_cast<std::int64_t>(bloques[i - 1].frames) * 1'000'000'000 / CapturaPulso::frecuencia;
            // Buffers follow each other as their frames do, far within the writer's tolerance of
            // 50 ms, so that no silence is inserted and nothing trimmed.
            EXPECT_NEAR(static_cast<double>(bloques[i].horaNs), static_cast<double>(esperada), 10e6);
        }
    }
}

// With nothing playing, both captures keep delivering silence (an idle null sink renders two-second
// blocks until a stream asks for less, so the first buffer may take that long): no pause comes near
// the four seconds without a buffer after which the stall watchdog remounts, so a quiet meeting is
// never taken for a dead stream, and, once settled, nothing delivered would be trimmed.
TEST(CapturaPulso, SinNadaQueSuenaLlegaSilencioSinPausas) {
    for (const auto origen : {OrigenCaptura::sistema, OrigenCaptura::microfono}) {
        SCOPED_TRACE(origen == OrigenCaptura::sistema ? "sistema" : "microfono");
        pruebas::Grabado grabado;
        CapturaPulso captura(origen, {});
        const std::int64_t montada = plataforma::relojAudioNs();
        captura.montar(hacia(grabado));
        QThread::sleep(6);
        captura.desmontar();
        const std::int64_t fin = plataforma::relojAudioNs();

        const auto bloques = grabado.bloques();
        ASSERT_GE(bloques.size(), 2u);
        std::int64_t pausaMayor = std::max(bloques.front().recibidoNs - montada, fin - bloques.back().recibidoNs);
        for (std::size_t i = 1; i < bloques.size(); ++i)
            pausaMayor = std::max(pausaMayor, bloques[i].recibidoNs - bloques[i - 1].recibidoNs);
        EXPECT_LT(pausaMayor, 3'000'000'000);
        const auto muestras = grabado.muestras();
        EXPECT_TRUE(std::all_of(muestras.begin(), muestras.end(), [](float m) { return m == 0.0F; }));
        // Once the latency reading has settled (an idle sink's first readings count its long
        // block), no stamp falls behind the frames before it by the writer's tolerance: nothing
        // delivered would be trimmed away. (Stamps running ahead only add silence to silence.)
        const auto asentado = std::find_if(bloques.begin(), bloques.end(), [&](const auto& b) {
            return b.recibidoNs >= bloques.front().recibidoNs + 1'500'000'000;
        });
        ASSERT_NE(asentado, bloques.end());
        for (auto b = asentado; b != bloques.end(); ++b) {
            const auto frames = static_cast<std::int64_t>(b->inicio - asentado->inicio);
            EXPECT_GE(b->horaNs - asentado->horaNs, frames * 1'000'000'000 / CapturaPulso::frecuencia - 50'000'000);
        }
    }
}

// A change of the default sink is announced; the capture then knows it sits on the old monitor,
// and a remount records the new sink's monitor.
TEST(CapturaPulso, SigueAlCambioDeSalidaPredeterminada) {
    Restaurar restaurar;
    restaurar.sumideroNulo(QStringLiteral("otro"));
    Avisos avisos;
    pruebas::Grabado grabado;
    CapturaPulso captura(OrigenCaptura::sistema, avisos.receptor());
    {
        // Stopped before the switch: the server moves the streams that play on the default
        // sink along with it.
        pruebas::Tono antiguo(QStringLiteral("altavoz"), 440, 0.5);
        captura.montar(hacia(grabado));
        EXPECT_NEAR(escuchar(grabado, 1.0).frecuencia, 440, 10);
    }
    pruebas::Tono nuevo(QStringLiteral("otro"), 700, 0.4);
    avisos.olvidar();

    pruebas::pactl({QStringLiteral("set-default-sink"), QStringLiteral("otro")});
    ASSERT_TRUE(pruebas::esperarQue([&] { return avisos.hubo(CapturaPulso::Cambio::dispositivos); }));
    EXPECT_TRUE(captura.montada());
    EXPECT_EQ(captura.dispositivo(), QStringLiteral("altavoz.monitor"));
    EXPECT_EQ(captura.dispositivoPorDefecto(), QStringLiteral("otro.monitor"));

    captura.montar(hacia(grabado));
    EXPECT_EQ(captura.dispositivo(), QStringLiteral("otro.monitor"));
    const auto analisis = escuchar(grabado, 1.0, grabado.frames());
    EXPECT_NEAR(analisis.frecuencia, 700, 14);
    EXPECT_NEAR(analisis.pico, 0.4, 0.05);
}

// The microphone never records a monitor: with a monitor as the default source there is no
// microphone, and the server is not allowed to move a stream elsewhere when its device goes:
// the stream dies and says so.
TEST(CapturaPulso, MicrofonoSinMonitoresYSinTraslados) {
    Restaurar restaurar;
    pruebas::pactl({QStringLiteral("set-default-source"), QStringLiteral("altavoz.monitor")});
    CapturaPulso micro(OrigenCaptura::microfono, {});
    try {
        micro.montar({});
        FAIL() << "montó un monitor como micrófono";
    } catch (const ErrorPulso& error) {
        EXPECT_EQ(error.tipo(), ErrorPulso::Tipo::sinDispositivo);
    }
    EXPECT_FALSE(micro.dispositivoPorDefecto());

    const QString modulo = restaurar.sumideroNulo(QStringLiteral("efimero"));
    pruebas::pactl({QStringLiteral("set-default-sink"), QStringLiteral("efimero")});
    Avisos avisos;
    pruebas::Grabado grabado;
    CapturaPulso sistema(OrigenCaptura::sistema, avisos.receptor());
    sistema.montar(hacia(grabado));
    ASSERT_EQ(sistema.dispositivo(), QStringLiteral("efimero.monitor"));
    avisos.olvidar();
    pruebas::pactl({QStringLiteral("unload-module"), modulo});
    ASSERT_TRUE(pruebas::esperarQue([&] { return avisos.hubo(CapturaPulso::Cambio::perdida); }));
    EXPECT_FALSE(sistema.montada());
    EXPECT_TRUE(avisos.hubo(CapturaPulso::Cambio::dispositivos));
    // The server falls back to another default sink (PipeWire's session manager a moment
    // later, and to a sink of its choosing); the next mount goes there.
    EXPECT_TRUE(pruebas::esperarQue([&] {
        const auto porDefecto = sistema.dispositivoPorDefecto();
        return porDefecto && porDefecto != QStringLiteral("efimero.monitor") &&
               porDefecto == pruebas::pactl({QStringLiteral("get-default-sink")}) + QStringLiteral(".monitor");
    }));
}

// A sound server that dies is reported at once; mounting fails while it is away and works again
// once it is back, on a new connection, with the sound flowing again.
TEST(CapturaPulso, ServidorQueMuereYVuelve) {
    pruebas::ServidorPulsoPropio servidor;
    Avisos avisos;
    pruebas::Grabado grabado;
    CapturaPulso captura(OrigenCaptura::sistema, avisos.receptor(), 2s);
    {
        pruebas::Tono tono(QStringLiteral("altavoz"), 440, 0.5);
        captura.montar(hacia(grabado));
        EXPECT_NEAR(escuchar(grabado, 1.0).frecuencia, 440, 10);
        servidor.matar();
    }
    ASSERT_TRUE(pruebas::esperarQue([&] { return avisos.hubo(CapturaPulso::Cambio::perdida); }));
    EXPECT_FALSE(captura.montada());
    EXPECT_FALSE(captura.dispositivoPorDefecto());
    try {
        captura.montar(hacia(grabado));
        FAIL() << "montó sin servidor";
    } catch (const ErrorPulso& error) {
        EXPECT_EQ(error.tipo(), ErrorPulso::Tipo::fallo);
        EXPECT_TRUE(error.descripcion().startsWith(QStringLiteral("conectar con el servidor de sonido: "))) << error.what();
    }

    servidor.arrancar();
    pruebas::Tono tono(QStringLiteral("altavoz"), 880, 0.5);
    captura.montar(hacia(grabado));
    EXPECT_TRUE(captura.montada());
    EXPECT_NEAR(escuchar(grabado, 1.0, grabado.frames()).frecuencia, 880, 18);
}
