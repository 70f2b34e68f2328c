#include "AudioDePrueba.h"

#include "CorroCapture/almacen/Carpetas.h"
#include "CorroCapture/almacen/LectorAdts.h"
#include "CorroCapture/almacen/NombreTrozo.h"
#include "CorroCapture/almacen/Rescate.h"
#include "CorroCapture/audio/DosPistas.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QDir>
#include <QDirIterator>

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace corro;
using ::testing::SizeIs;

namespace {

constexpr std::int64_t origenNs = 7'000'000'000'000;
constexpr int salida = 16000;
constexpr std::size_t cebado = 1024;  // the encoder's priming at the start of every file

std::int64_t enNs(double segundos) { return origenNs + static_cast<std::int64_t>(std::llround(segundos * 1e9)); }

double rms(std::span<const float> bloque) {
    double suma = 0;
    for (const float s : bloque) suma += static_cast<double>(s) * s;
    return bloque.empty() ? 0 : std::sqrt(suma / static_cast<double>(bloque.size()));
}

// The decoded audio of a chunk from second `desde` to `hasta` of the chunk.
std::span<const float> tramo(const pruebas::AudioDecodificado& audio, double desde, double hasta) {
    const auto a = cebado + static_cast<std::size_t>(desde * salida);
    const auto b = cebado + static_cast<std::size_t>(hasta * salida);
    return std::span<const float>(audio.muestras).subspan(a, b - a);
}

// What the writer's callbacks saw, from its thread.
struct Testigo {
    std::mutex mutex;
    std::condition_variable cambio;
    std::vector<Trozo> trozos;
    std::vector<NivelesPistas> niveles;
    std::vector<FalloCaptura> fallos;

    void conectar(DosPistas& escritor) {
        escritor.fijarAlNivel([this](const NivelesPistas& n) {
            std::lock_guard lock(mutex);
            niveles.push_back(n);
            cambio.notify_all();
        });
        escritor.fijarAlFallo([this](const FalloCaptura& f) {
            std::lock_guard lock(mutex);
            fallos.push_back(f);
        });
    }
    Troceador::AlTrozo alTrozo() {
        return [this](const Trozo& t) {
            std::lock_guard lock(mutex);
            trozos.push_back(t);
        };
    }
    template <typename Cond>
    bool esperar(Cond cond) {
        std::unique_lock lock(mutex);
        return cambio.wait_for(lock, std::chrono::seconds(10), [&] { return cond(); });
    }
};

// Feeds a source from `desde` to `hasta` seconds in buffers stamped on the shared timeline.
struct Fuente {
    Entrada& entrada;
    int canales;
    double hz;
    double desde = 0;
    double hasta = 0;
    double click = -1;                                  // a 1 ms full-scale burst at this second
    std::vector<std::pair<double, double>> huecos = {};  // buffers never delivered
    double repetido = -1;                               // this buffer is delivered twice
    double segundosBloque = 0.01;

    void alimentar() const {
        const double f = entrada.anillo().sampleRate();
        const auto porBloque = static_cast<std::int64_t>(std::llround(f * segundosBloque));
        for (auto inicio = static_cast<std::int64_t>(std::llround(desde * f)); inicio < std::llround(hasta * f);
             inicio += porBloque) {
            const double t = static_cast<double>(inicio) / f;
            bool enHueco = false;
            for (const auto& [a, b] : huecos) enHueco = enHueco || (t >= a - 1e-9 && t < b - 1e-9);
            if (enHueco) continue;
            auto mono = pruebas::tono(hz, 0.1F, f, porBloque, inicio);
            for (std::int64_t i = 0; i < porBloque; ++i) {
                const double ti = static_cast<double>(inicio + i) / f;
                if (click >= 0 && ti >= click && ti < click + 0.001) mono[static_cast<std::size_t>(i)] = 1.0F;
            }
            std::vector<float> entrelazado;
            for (const float m : mono) entrelazado.insert(entrelazado.end(), static_cast<std::size_t>(canales), m);
            const int veces = std::abs(t - repetido) < 1e-9 ? 2 : 1;
            for (int v = 0; v < veces; ++v) entrada.recibirEntrelazado(entrelazado.data(), canales, porBloque, enNs(t));
        }
    }
};

class DosPistasTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(carpeta)); }

    DosPistas::Grabar grabar(double duracion) {
        return DosPistas::Grabar{reunion, carpeta, duracion, 0, testigo.alTrozo()};
    }

    pruebas::HogarTemporal hogar;
    QUuid reunion = QUuid::createUuid();
    QString carpeta = NombreTrozo::carpeta(reunion, Carpetas::trozos());
    Testigo testigo;
};

TEST_F(DosPistasTest, KnownSignalsComeOutOnTheRightTracksAlignedAndExactlyCut) {
    DosPistas escritor(grabar(1.0));
    testigo.conectar(escritor);
    const auto comun = std::make_shared<AdelantoComun>(0);
    Entrada mic(origenNs, 44100, Entrada::Mezcla::primero, comun);
    Entrada sistema(origenNs, 48000, Entrada::Mezcla::media, comun);
    escritor.entregar(Pista::mic, std::shared_ptr<Entrada>(&mic, [](Entrada*) {}));
    escritor.entregar(Pista::sistema, std::shared_ptr<Entrada>(&sistema, [](Entrada*) {}));
    escritor.arrancar();

    // System audio comes in 0.1 s buffers, starts 0.3 s late, drops 2.0–2.4 s and delivers the
    // buffer at 1.0 s twice: a repeat beyond the 0.05 s tolerance, kept whole, so the timeline
    // moves on by 0.1 s there and the microphone's track gets 0.1 s of silence after 1.1 s.
    // The repeat comes once the microphone is at 1.1 s and before its next buffer.
    const auto alimentar = [](const Fuente& a, const Fuente& b) {
        std::thread hilo([&] { a.alimentar(); });
        b.alimentar();
        hilo.join();
    };
    alimentar(Fuente{mic, 1, 440, 0, 1.1, 1.5}, Fuente{sistema, 2, 1000, 0.3, 1.0, 1.5, {}, -1, 0.1});
    Fuente{sistema, 2, 1000, 1.0, 1.1, 1.5, {}, 1.0, 0.1}.alimentar();
    alimentar(Fuente{mic, 1, 440, 1.1, 2.9, 1.5}, Fuente{sistema, 2, 1000, 1.1, 2.9, 1.5, {{2.0, 2.4}}, -1, 0.1});
    ASSERT_TRUE(testigo.esperar([&] { return testigo.niveles.size() >= 3; }));
    const auto trozos = escritor.terminar();

    ASSERT_THAT(trozos, SizeIs(6));
    for (std::size_t i = 0; i < trozos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trozos[i].pista, i < 3 ? Pista::mic : Pista::sistema);
        EXPECT_EQ(trozos[i].indice, static_cast<qint64>(i % 3));
        EXPECT_DOUBLE_EQ(trozos[i].segundos, 1.0);
        EXPECT_EQ(trozos[i].archivo.toLocalFile(),
                  carpeta + QLatin1Char('/') + NombreTrozo::archivo(trozos[i].pista, trozos[i].indice));
    }
    EXPECT_EQ(sistema.adelantados(), 4800);
    EXPECT_EQ(mic.rellenados(), 4410);
    EXPECT_EQ(escritor.framesPerdidos(), 0);
    EXPECT_EQ(sistema.sinColocar(), 0);
    {
        std::lock_guard lock(testigo.mutex);
        EXPECT_THAT(testigo.trozos, ::testing::UnorderedElementsAreArray(trozos));
        EXPECT_TRUE(testigo.fallos.empty());
        // A 0.1 sine (RMS 0.0707, about −23 dBFS) shows as level 0.62 on both tracks.
        double mayorMic = 0;
        double mayorSistema = 0;
        for (const auto& n : testigo.niveles) {
            mayorMic = std::max(mayorMic, n.mic);
            mayorSistema = std::max(mayorSistema, n.sistema);
        }
        EXPECT_NEAR(mayorMic, Medidor::nivelDe(0.1 / std::sqrt(2.0)), 0.05);
        EXPECT_GT(mayorSistema, 0.55);
    }

    std::vector<pruebas::AudioDecodificado> audios;
    for (const Trozo& t : trozos) {
        audios.push_back(pruebas::decodificar(t.archivo.toLocalFile()));
        const auto& audio = audios.back();
        SCOPED_TRACE(t.id().toStdString());
        EXPECT_EQ(audio.codec, QStringLiteral("aac"));
        EXPECT_EQ(audio.perfil, FF_PROFILE_AAC_LOW);
        EXPECT_EQ(audio.frecuencia, salida);
        EXPECT_EQ(audio.canales, 1);
        ASSERT_GE(audio.muestras.size(), cebado + salida);
        EXPECT_LT(audio.muestras.size(), 2 * cebado + salida);  // within one AAC frame of what was fed
        EXPECT_NEAR(*Rescate::duracion(t.archivo.toLocalFile()), 1.0, 1024.0 / salida);
    }
    const auto& mic0 = audios[0];
    const auto& sistema1 = audios[4];
    EXPECT_GT(pruebas::potencia(tramo(mic0, 0.1, 0.9), 440, salida), 100 * pruebas::potencia(tramo(mic0, 0.1, 0.9), 1000, salida));
    EXPECT_GT(pruebas::potencia(tramo(sistema1, 0.1, 0.4), 1000, salida),
              100 * pruebas::potencia(tramo(sistema1, 0.1, 0.4), 440, salida));
    // The late start, the microphone's share of the repeat and the gap (0.1 s on, after the
    // repeat) became silence in place.
    EXPECT_LT(rms(tramo(audios[3], 0.02, 0.27)), 0.001);
    EXPECT_LT(rms(tramo(audios[1], 0.12, 0.18)), 0.001);
    EXPECT_GT(rms(tramo(audios[1], 0.22, 0.9)), 0.05);
    EXPECT_GT(rms(tramo(audios[5], 0.02, 0.08)), 0.05);
    EXPECT_LT(rms(tramo(audios[5], 0.13, 0.47)), 0.001);
    EXPECT_GT(rms(tramo(audios[5], 0.55, 0.9)), 0.05);
    // The click at 1.5 s lies 0.1 s past half-way into the second chunk of both tracks.
    const auto clickMic = static_cast<double>(pruebas::posicionDelPico(tramo(audios[1], 0, 1))) / salida;
    const auto clickSistema = static_cast<double>(pruebas::posicionDelPico(tramo(audios[4], 0, 1))) / salida;
    EXPECT_NEAR(clickMic, 0.6, 0.01);
    EXPECT_NEAR(clickSistema, 0.6, 0.01);
    EXPECT_NEAR(clickMic, clickSistema, 0.01);
}

// A source away for longer than one tick may fill: the silence it owes is written over several
// passes, so its track keeps its full length.
TEST_F(DosPistasTest, SilenceOwedBeyondOneTickIsCarriedNotDropped) {
    DosPistas escritor(grabar(600.0));
    testigo.conectar(escritor);
    auto mic = std::make_shared<Entrada>(origenNs, 16000, Entrada::Mezcla::primero);
    escritor.entregar(Pista::mic, mic);
    const auto bloque = pruebas::tono(440, 0.1F, 16000, 160);
    mic->recibirEntrelazado(bloque.data(), 1, 160, enNs(0));
    mic->recibirEntrelazado(bloque.data(), 1, 160, enNs(700.0));
    EXPECT_EQ(mic->sinColocar(), 700 * 16000 - 160 - 5 * 16000);

    const auto trozos = escritor.terminar();
    ASSERT_THAT(trozos, SizeIs(2));
    EXPECT_DOUBLE_EQ(trozos[0].segundos, 600.0);
    EXPECT_DOUBLE_EQ(trozos[1].segundos, 100.0 + 160.0 / 16000);
    EXPECT_NEAR(*Rescate::duracion(trozos[1].archivo.toLocalFile()), trozos[1].segundos, 1024.0 / salida);
}

// A stop at 2.5 s: the track whose source already delivered past it ends there, the one whose
// server still held its last 0.6 s (and never handed them on within the wait) is filled with
// silence up to it. Both end at the stop, to the frame.
TEST_F(DosPistasTest, AtAStopBothTracksEndAtItsMoment) {
    DosPistas escritor(grabar(60.0));
    Entrada mic(origenNs, 16000, Entrada::Mezcla::primero);
    Entrada sistema(origenNs, 16000, Entrada::Mezcla::media);
    escritor.entregar(Pista::mic, std::shared_ptr<Entrada>(&mic, [](Entrada*) {}));
    escritor.entregar(Pista::sistema, std::shared_ptr<Entrada>(&sistema, [](Entrada*) {}));
    Fuente{mic, 1, 440, 0, 1.9}.alimentar();
    Fuente{sistema, 2, 1000, 0, 3.0}.alimentar();
    const auto trozos = escritor.terminar(enNs(2.5));
    ASSERT_THAT(trozos, SizeIs(2));
    for (const Trozo& t : trozos) {
        SCOPED_TRACE(t.id().toStdString());
        EXPECT_DOUBLE_EQ(t.segundos, 2.5);
        const auto audio = pruebas::decodificar(t.archivo.toLocalFile());
        EXPECT_GE(audio.muestras.size(), cebado + 40000);
        EXPECT_LT(audio.muestras.size(), 2 * cebado + 40000);
        EXPECT_GT(rms(tramo(audio, 1.0, 1.8)), 0.05);
        if (t.pista == Pista::mic) {
            EXPECT_LT(rms(tramo(audio, 1.95, 2.45)), 0.001);
        }
    }
}

TEST_F(DosPistasTest, FramesLostByAStalledWriterBecomeSilenceInPlace) {
    DosPistas escritor(grabar(5.0));
    auto mic = std::make_shared<Entrada>(origenNs, 16000, Entrada::Mezcla::primero);
    escritor.entregar(Pista::mic, mic);
    Fuente{*mic, 1, 440, 0, 12.0}.alimentar();  // two seconds more than the ring holds
    const auto trozos = escritor.terminar();
    EXPECT_EQ(escritor.framesPerdidos(), 2 * 16000);
    ASSERT_THAT(trozos, SizeIs(3));
    EXPECT_DOUBLE_EQ(trozos[2].segundos, 2.0);
    const auto audio = pruebas::decodificar(trozos[0].archivo.toLocalFile());
    EXPECT_LT(rms(tramo(audio, 0.1, 1.9)), 0.001);
    EXPECT_GT(rms(tramo(audio, 2.1, 4.9)), 0.05);
}

TEST_F(DosPistasTest, AWriteFailureIsReportedOnceAndTheChunksBeforeItStay) {
    const QString aparte = carpeta + QStringLiteral(".aparte");
    int cerrados = 0;
    // The folder goes away once the second chunk is closed: the third cannot be created.
    DosPistas escritor(DosPistas::Grabar{reunion, carpeta, 1.0, 0, [&](const Trozo&) {
                                             if (++cerrados == 2) QDir().rename(carpeta, aparte);
                                         }});
    testigo.conectar(escritor);
    auto mic = std::make_shared<Entrada>(origenNs, 16000, Entrada::Mezcla::primero);
    escritor.entregar(Pista::mic, mic);
    Fuente{*mic, 1, 440, 0, 4.5}.alimentar();
    const auto trozos = escritor.terminar();

    ASSERT_THAT(trozos, SizeIs(2));
    std::lock_guard lock(testigo.mutex);
    ASSERT_THAT(testigo.fallos, SizeIs(1));
    const auto* interno = testigo.fallos[0].como<FalloCaptura::Interno>();
    ASSERT_NE(interno, nullptr);
    EXPECT_EQ(interno->texto, QStringLiteral("crear el trozo: OSStatus %1").arg(AVERROR(ENOENT)));
    // Levels go on after the failure.
    ASSERT_THAT(testigo.niveles, SizeIs(1));
    EXPECT_GT(testigo.niveles[0].mic, 0.5);
    for (const Trozo& t : trozos) {
        const auto audio = pruebas::decodificar(aparte + QLatin1Char('/') + t.archivo.fileName());
        EXPECT_EQ(audio.frecuencia, salida);
        EXPECT_GE(audio.muestras.size(), cebado + salida);
    }
}

TEST_F(DosPistasTest, ANewInputOfATrackContinuesItsOpenChunkAfterTheOldRingIsDrained) {
    DosPistas escritor(grabar(1.0));
    testigo.conectar(escritor);
    auto primera = std::make_shared<Entrada>(origenNs, 48000, Entrada::Mezcla::media);
    escritor.entregar(Pista::sistema, primera);
    escritor.arrancar();
    ASSERT_TRUE(testigo.esperar([&] { return !testigo.niveles.empty(); }));  // taken over
    Fuente{*primera, 2, 440, 0, 0.5}.alimentar();
    // The source remounted: its new input goes on from where the timeline stands.
    const auto segunda = Entrada::continuando(*primera, 48000);
    escritor.entregar(Pista::sistema, segunda);
    escritor.entregar(Pista::sistema, segunda);  // the same input again changes nothing
    Fuente{*segunda, 2, 1000, 0.5, 1.0}.alimentar();
    const auto trozos = escritor.terminar();

    ASSERT_THAT(trozos, SizeIs(1));
    EXPECT_DOUBLE_EQ(trozos[0].segundos, 1.0);
    const auto audio = pruebas::decodificar(trozos[0].archivo.toLocalFile());
    EXPECT_GT(pruebas::potencia(tramo(audio, 0.1, 0.4), 440, salida), 100 * pruebas::potencia(tramo(audio, 0.1, 0.4), 1000, salida));
    EXPECT_GT(pruebas::potencia(tramo(audio, 0.6, 0.9), 1000, salida), 100 * pruebas::potencia(tramo(audio, 0.6, 0.9), 440, salida));
}

TEST_F(DosPistasTest, TheRecordingTestMetersWithoutWritingFiles) {
    DosPistas escritor(DosPistas::Probar{});
    testigo.conectar(escritor);
    EXPECT_DOUBLE_EQ(escritor.picos().mic, 0);
    auto mic = std::make_shared<Entrada>(origenNs, 48000, Entrada::Mezcla::primero);
    escritor.entregar(Pista::mic, mic);
    Fuente{*mic, 1, 440, 0, 0.5}.alimentar();
    EXPECT_TRUE(escritor.terminar().empty());
    const auto picos = escritor.picos();
    EXPECT_NEAR(picos.mic, 0.1, 0.001);
    EXPECT_DOUBLE_EQ(picos.sistema, 0);
    EXPECT_TRUE(QDir(carpeta).isEmpty());
    std::lock_guard lock(testigo.mutex);
    ASSERT_THAT(testigo.niveles, SizeIs(1));
    EXPECT_DOUBLE_EQ(testigo.niveles[0].sistema, 0);  // no reader yet
}

TEST(Medidor, ShowsLouderAtOnceAndQuieterSlowly) {
    struct Caso {
        double rms;
        double nivel;
    };
    for (const Caso& caso : {Caso{1, 1}, Caso{0.5, 0.8997}, Caso{0.1, 0.6667}, Caso{0.01, 0.3333}, Caso{0.001, 0},
                             Caso{0.0001, 0}, Caso{0, 0}, Caso{2, 1}}) {
        SCOPED_TRACE(caso.rms);
        EXPECT_NEAR(Medidor::nivelDe(caso.rms), caso.nivel, 1e-4);
    }
    Medidor medidor(0.8);
    const std::vector<float> fuerte(160, 1.5F);
    medidor.medir(fuerte);
    EXPECT_DOUBLE_EQ(medidor.nivel(), 1);
    EXPECT_DOUBLE_EQ(medidor.pico(), 1);  // clamped
    medidor.medir({});
    EXPECT_DOUBLE_EQ(medidor.nivel(), 0.8);
    medidor.medir(std::vector<float>(160, 0.0F));  // silence falls no faster than the decay
    EXPECT_DOUBLE_EQ(medidor.nivel(), 0.64);
    medidor.medir(std::vector<float>(160, 0.5F));
    EXPECT_NEAR(medidor.nivel(), 0.8997, 1e-4);
    medidor.reiniciarPico();
    EXPECT_DOUBLE_EQ(medidor.pico(), 0);
}

}  // namespace
