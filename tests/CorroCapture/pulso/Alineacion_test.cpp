#include "tests/CorroCapture/pulso/ClicsEnPistas.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroCapture/pulso/Referencia.h"

#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/SenalesSincronas.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using corro::Pista;
using corro::Trozo;

namespace {

using pruebas::Desfase;
using pruebas::esperarSegundos;
using pruebas::kToleranciaMs;
using pruebas::MicrofonoQueOye;

constexpr int kHz = pruebas::kHzPistas;

// One track of a recording, its chunks decoded by ffmpeg and joined in order.
std::vector<float> pistaEntera(const QList<Trozo>& trozos, Pista pista) {
    std::vector<float> todo;
    for (const Trozo& t : trozos) {
        if (t.pista != pista) continue;
        const auto muestras = pruebas::decodificarConFfmpeg(t.archivo.toLocalFile());
        todo.insert(todo.end(), muestras.begin(), muestras.end());
    }
    return todo;
}

// The longest stretch of the track where the signal's tone is missing (the recording of a
// device that was not there yet), in seconds.
double huecoMayor(const std::vector<float>& muestras, std::int64_t desde) {
    const std::size_t ventana = kHz / 50;
    std::size_t seguidas = 0;
    std::size_t mayor = 0;
    for (auto i = static_cast<std::size_t>(desde); i + ventana <= muestras.size(); i += ventana) {
        float pico = 0;
        for (std::size_t j = i; j < i + ventana; ++j) pico = std::max(pico, std::abs(muestras[j]));
        seguidas = pico < pruebas::SenalesSincronas::amplitudTono / 3 ? seguidas + 1 : 0;
        mayor = std::max(mayor, seguidas);
    }
    return static_cast<double>(mayor * ventana) / kHz;
}

double segundosDe(const QList<Trozo>& trozos, Pista pista) {
    double s = 0;
    for (const Trozo& t : trozos) s += t.pista == pista ? t.segundos : 0;
    return s;
}

}  // namespace

// A minute of clicks that both the speakers' monitor and the microphone hear, recorded beside
// plain recordings of both sources: neither track has audio inserted or dropped that its
// source's recording lacks, both are as long as the recording took, and the clicks of one lie
// within the aligner's tolerance of the other's, less what the microphone's source moved.
TEST(Alineacion, UnMinutoSinEmpalmesYConLasPistasAlineadas) {
    pruebas::SinSonidoAlTerminar sinSonido;
    MicrofonoQueOye microfono(QStringLiteral("altavoz"));
    pruebas::Referencia deAltavoz(QStringLiteral("altavoz.monitor"));
    pruebas::Referencia delMicrofono(QLatin1String(MicrofonoQueOye::fuente));
    pruebas::Banco banco(120.0);  // one chunk per track: no joins to blur the clicks
    QElapsedTimer pared;
    pared.start();
    pruebas::esperar(banco.grabadora.empezar(QUuid::createUuid()));
    QList<Trozo> trozos;
    {
        pruebas::SenalesSincronas senales({QStringLiteral("altavoz")});
        esperarSegundos(60);
        trozos = pruebas::esperar(banco.grabadora.parar());
        // A player that ran dry shifted the clicks themselves: nothing to judge the recorder by.
        ASSERT_EQ(senales.vacios(), 0);
    }
    const double segundos = static_cast<double>(pared.elapsed()) / 1000;
    const std::vector<float> altavoz = deAltavoz.parar();
    const std::vector<float> delMic = delMicrofono.parar();
    const auto mic = pistaEntera(trozos, Pista::mic);
    const auto sistema = pistaEntera(trozos, Pista::sistema);
    // Each track as long as the wall-clock recording, up to the start and the audio in flight.
    for (const Pista pista : {Pista::mic, Pista::sistema}) {
        EXPECT_LE(segundosDe(trozos, pista), segundos) << corro::texto(pista).toStdString();
        EXPECT_GT(segundosDe(trozos, pista), segundos - 0.7) << corro::texto(pista).toStdString();
    }

    // From the first second on: a stream that starts later than the other has its first frames
    // filled with silence, so a click there may be heard by one track only.
    const auto final = static_cast<std::int64_t>(std::min(mic.size(), sistema.size())) - kHz / 2;
    const pruebas::FrenteAReferencia enMic = pruebas::juzgarPista("mic", mic, delMic, {kHz, final});
    const pruebas::FrenteAReferencia enSistema = pruebas::juzgarPista("sistema", sistema, altavoz, {kHz, final});
    const pruebas::FrenteAReferencia fuenteMic =
        pruebas::frenteAReferencia(delMic, altavoz, kHz, static_cast<std::int64_t>(delMic.size()) - kHz / 2);
    const Desfase desalineacion = pruebas::juzgarDistancia(pruebas::clics(sistema, kHz), pruebas::clics(mic, kHz),
                                                           pruebas::cortesDeLaFuente(fuenteMic, enMic), {kHz, final + kHz});
    std::printf("[ cifras   ] %.1f s (referencias de %.1f / %.1f s): empalmes mic %d sistema %d, de la fuente del micrófono %zu; "
                "desalineación máxima %.1f ms, variación %.1f ms\n",
                segundos, static_cast<double>(altavoz.size()) / kHz, static_cast<double>(delMic.size()) / kHz, enMic.empalmes,
                enSistema.empalmes, fuenteMic.movidos.size(), desalineacion.maximoMs, desalineacion.dispersionMs);
}

// The default output moves to the headphones mid-recording: the system track hears them within
// a second, and from then on neither track has audio inserted or dropped that its source's
// plain recording lacks, and the two lie within the aligner's tolerance of each other, less
// what the microphone's source moved.
TEST(Alineacion, TrasCambiarLaSalidaSigueAlineada) {
    pruebas::SinSonidoAlTerminar sinSonido;
    const pruebas::Auriculares conAuriculares;
    MicrofonoQueOye microfono(QStringLiteral("auriculares"));
    pruebas::Referencia deAuriculares(QStringLiteral("auriculares.monitor"));
    pruebas::Referencia delMicrofono(QLatin1String(MicrofonoQueOye::fuente));
    pruebas::Banco banco(120.0);
    QElapsedTimer pared;
    pared.start();
    pruebas::esperar(banco.grabadora.empezar(QUuid::createUuid()));
    QList<Trozo> trozos;
    double segundoDelCambio = 0;
    {
        pruebas::SenalesSincronas senales({QStringLiteral("auriculares")});
        esperarSegundos(5);
        segundoDelCambio = static_cast<double>(pared.elapsed()) / 1000;
        pruebas::pactl({QStringLiteral("set-default-sink"), QStringLiteral("auriculares")});
        esperarSegundos(12);
        trozos = pruebas::esperar(banco.grabadora.parar());
    }
    const std::vector<float> auriculares = deAuriculares.parar();
    const std::vector<float> delMic = delMicrofono.parar();
    const auto mic = pistaEntera(trozos, Pista::mic);
    const auto sistema = pistaEntera(trozos, Pista::sistema);
    const auto clicsMic = pruebas::clics(mic, kHz);
    const auto clicsSistema = pruebas::clics(sistema, kHz);
    EXPECT_GE(clicsMic.size(), 15u);
    // Frame 0 of the tracks lies where the recorder began to start, just after `pared` did.
    const auto cambio = static_cast<std::int64_t>(segundoDelCambio * kHz);
    const auto primero = std::find_if(clicsSistema.begin(), clicsSistema.end(), [&](std::int64_t c) { return c > cambio; });
    ASSERT_NE(primero, clicsSistema.end());
    // Within a second of the switch the system track hears the headphones: the click of the next
    // second at the latest.
    const double tardanza = static_cast<double>(*primero - cambio) / kHz;
    EXPECT_LT(tardanza, 2.0);
    const double hueco = huecoMayor(sistema, cambio);
    EXPECT_LT(hueco, 1.0);
    // Both tracks cover the whole recording: the switch's gap is filled with silence.
    EXPECT_NEAR(segundosDe(trozos, Pista::mic), segundosDe(trozos, Pista::sistema), 2 * kToleranciaMs / 1000);
    const auto final = static_cast<std::int64_t>(std::min(mic.size(), sistema.size())) - kHz / 2;
    const pruebas::FrenteAReferencia enMic = pruebas::juzgarPista("mic", mic, delMic, {kHz, final});
    pruebas::juzgarPista("sistema tras el cambio", sistema, auriculares, {cambio + 2 * kHz, final});
    const pruebas::FrenteAReferencia fuenteMic =
        pruebas::frenteAReferencia(delMic, auriculares, kHz, static_cast<std::int64_t>(delMic.size()) - kHz / 2);
    const Desfase despues = pruebas::juzgarDistancia(clicsSistema, clicsMic, pruebas::cortesDeLaFuente(fuenteMic, enMic),
                                                     {cambio + 2 * kHz, final + kHz});
    EXPECT_GE(std::count_if(clicsSistema.begin(), clicsSistema.end(), [&](std::int64_t c) { return c > cambio + 2 * kHz; }), 8);
    std::printf("[ cifras   ] cambio de salida: hueco %.2f s; desalineación después %.1f ms (a los %.1f s), variación %.1f ms; "
                "pistas de %.2f / %.2f s\n", hueco, despues.maximoMs, despues.enSegundo, despues.dispersionMs,
                segundosDe(trozos, Pista::mic), segundosDe(trozos, Pista::sistema));
}
