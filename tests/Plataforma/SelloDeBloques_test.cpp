#include "Plataforma/Audio/SelloDeBloques.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

using plataforma::ParejaDeFlujos;
using plataforma::SelloDeBloques;
using plataforma::ServidorSonido;

namespace {

constexpr int kFrecuencia = 16000;
constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kS = 1'000 * kMs;
constexpr std::int64_t kOrigen = 100 * kS;
// The writer's alignment accepts this much drift without correction: the timeline must keep
// every buffer within it of the time its first frame was really captured.
constexpr std::int64_t kTolerancia = 50 * kMs;

// A record stream as the server delivers it, on a clock the test owns. The device captures
// `frames`-frame buffers on a clock `ppm` off ours; each is ready `demora` after its last frame
// plus a scheduling jitter of up to 9 ms, and arrives once ready, in order, and not before
// `retenidoHasta` says the server lets it go. Its latency report is the true age of its first
// frame, off by up to 4 ms either way and by `errorInforme`; with `informesPlanos`, it is the
// age the buffer would have had on time, whenever it comes (pipewire-pulse holding it back in
// its main loop). Times are ns after the start.
struct Flujo {
    std::size_t frames = 640;
    double ppm = 0;  // -100: the device makes 100 ppm fewer frames per second than it says
    std::int64_t demora = 8 * kMs;
    std::function<std::int64_t(std::int64_t listo)> retenidoHasta = [](std::int64_t listo) { return listo; };
    std::function<std::int64_t(std::int64_t t)> errorInforme = [](std::int64_t) { return 0; };
    bool informesPlanos = false;
    // Frames that never come: from `en` for `frames` frames; the server says how many when
    // `informado`, and says nothing otherwise.
    struct Hueco {
        std::int64_t en;
        std::size_t frames;
        bool informado;
    };
    std::vector<Hueco> huecos;
    // From `atascoEn` nothing comes at all; the watchdog ends it with a new stream
    // `remontajeTras` later.
    std::int64_t atascoEn = -1;
    // When the server says the stream's source was moved or suspended (ns after the start).
    std::vector<std::int64_t> avisos;
    std::int64_t remontajeTras = 5'100 * kMs;
    std::int64_t duracion = 60 * kS;
};

// One buffer as the writer gets it: its stamp and the truth.
struct Bloque {
    std::int64_t sello;
    std::int64_t verdad;
    std::size_t frames;
};

// One delivery of the server, as the capture sees it, with the truth beside it.
struct Entrega {
    std::int64_t llegada;
    std::int64_t latencia;
    std::size_t frames;
    std::int64_t verdad;
    std::size_t informado = 0;  // a reported hole right before it
    bool nuevoFlujo = false;    // the first of a new stream
};

std::vector<Entrega> entregas(const Flujo& flujo, unsigned semilla) {
    std::mt19937 azar(semilla);
    std::vector<Entrega> lista;
    const double nsPorFrame = 1e9 / (kFrecuencia * (1 + flujo.ppm * 1e-6));
    std::int64_t inicio = 0;  // when the current stream's frame 0 was captured
    std::uint64_t k = 0;      // frames the device captured on the current stream
    std::int64_t anterior = 0;
    std::size_t hueco = 0;
    bool atascado = false;
    bool nuevo = false;
    for (;;) {
        const auto momento = [&](std::uint64_t frame) {
            return inicio + static_cast<std::int64_t>(static_cast<double>(frame) * nsPorFrame);
        };
        std::int64_t primera = momento(k);
        if (primera > flujo.duracion) break;
        if (flujo.atascoEn >= 0 && !atascado && primera >= flujo.atascoEn) {
            atascado = true;
            nuevo = true;
            inicio = flujo.atascoEn + flujo.remontajeTras;
            k = 0;
            continue;
        }
        std::size_t informado = 0;
        while (hueco < flujo.huecos.size() && primera >= flujo.huecos[hueco].en) {
            k += flujo.huecos[hueco].frames;
            if (flujo.huecos[hueco].informado) informado += flujo.huecos[hueco].frames;
            primera = momento(k);
            ++hueco;
        }
        const std::int64_t listo = momento(k + flujo.frames - 1) + flujo.demora + static_cast<std::int64_t>(azar() % 10) * kMs;
        const std::int64_t llegada = std::max({listo, flujo.retenidoHasta(listo), anterior});
        anterior = llegada;
        // The report is read a moment apart from the arrival, and interpolated: a few ms off.
        const std::int64_t ruido = static_cast<std::int64_t>(azar() % 9) * kMs - 4 * kMs;
        const std::int64_t edad = (flujo.informesPlanos ? listo : llegada) - primera;
        lista.push_back({kOrigen + llegada, edad + flujo.errorInforme(llegada) + ruido, flujo.frames, kOrigen + primera,
                         informado, std::exchange(nuevo, false)});
        k += flujo.frames;
    }
    return lista;
}

// Feeds a stream's deliveries to a timeline as the capture does: buffers are kept while their
// times are undecided (up to the capture's limit for the server), and stamped once they are;
// the frames already in behind a buffer (those that arrive at the same moment) are its queue.
class Captura {
public:
    Captura(std::vector<Entrega> lista, ServidorSonido servidor, std::vector<std::int64_t> avisos = {})
        : lista_(std::move(lista)), servidor_(servidor), avisos_(std::move(avisos)) {
        sello_.reiniciar(servidor_);
    }

    SelloDeBloques& sello() { return sello_; }
    bool quedan() const { return siguiente_ < lista_.size(); }
    std::int64_t proximaLlegada() const { return lista_[siguiente_].llegada; }

    void recibirSiguiente() {
        const std::size_t i = siguiente_++;
        const Entrega& e = lista_[i];
        if (e.nuevoFlujo) {
            // The old stream hands on what it kept as it closes.
            soltar();
            sello_.reiniciar(servidor_);
        }
        std::size_t cola = 0;
        for (std::size_t j = i + 1; j < lista_.size() && lista_[j].llegada <= e.llegada && !lista_[j].nuevoFlujo; ++j)
            cola += lista_[j].frames;
        if (e.informado > 0) sello_.saltar(e.informado);
        while (aviso_ < avisos_.size() && kOrigen + avisos_[aviso_] <= e.llegada) {
            sello_.reanclar();
            ++aviso_;
        }
        const std::uint64_t frame = sello_.contados();
        sello_.sellar(e.llegada, e.latencia, e.frames, cola);
        const bool cabe = static_cast<std::int64_t>((retenidos_ + e.frames) * kS / kFrecuencia) <=
                          SelloDeBloques::retencionMaxima(servidor_);
        if (!sello_.asentado() && cabe) {
            pendientes_.push_back({frame, e.verdad, e.frames});
            retenidos_ += e.frames;
            return;
        }
        soltar();
        bloques_.push_back({sello_.hora(frame), e.verdad, e.frames});
    }

    std::vector<Bloque> terminar() {
        soltar();
        return std::move(bloques_);
    }

private:
    struct Pendiente {
        std::uint64_t frame;
        std::int64_t verdad;
        std::size_t frames;
    };
    void soltar() {
        for (const auto& p : pendientes_) bloques_.push_back({sello_.hora(p.frame), p.verdad, p.frames});
        pendientes_.clear();
        retenidos_ = 0;
    }

    std::vector<Entrega> lista_;
    ServidorSonido servidor_;
    std::vector<std::int64_t> avisos_;
    std::size_t aviso_ = 0;
    SelloDeBloques sello_{kFrecuencia};
    std::size_t siguiente_ = 0;
    std::vector<Pendiente> pendientes_;
    std::size_t retenidos_ = 0;
    std::vector<Bloque> bloques_;
};

std::vector<Bloque> sellar(const Flujo& flujo, unsigned semilla = 7, ServidorSonido servidor = ServidorSonido::pulseaudio) {
    Captura captura(entregas(flujo, semilla), servidor, flujo.avisos);
    while (captura.quedan()) captura.recibirSiguiente();
    return captura.terminar();
}

// The two streams of a recording through pipewire-pulse, each telling the other, fed in the
// order their deliveries arrive.
std::pair<std::vector<Bloque>, std::vector<Bloque>> sellarPareja(const Flujo& a, const Flujo& b) {
    ParejaDeFlujos pareja;
    Captura primera(entregas(a, 3), ServidorSonido::pipewire, a.avisos);
    Captura segunda(entregas(b, 11), ServidorSonido::pipewire, b.avisos);
    primera.sello().emparejar(&pareja.lado(0), &pareja.lado(1));
    segunda.sello().emparejar(&pareja.lado(1), &pareja.lado(0));
    while (primera.quedan() || segunda.quedan()) {
        const bool antes = primera.quedan() && (!segunda.quedan() || primera.proximaLlegada() <= segunda.proximaLlegada());
        (antes ? primera : segunda).recibirSiguiente();
    }
    return {primera.terminar(), segunda.terminar()};
}

// What the writer's alignment does with a series of first-frame times (origin `kOrigen`):
// the silence it inserts, and the audio it finds ahead of the timeline (which it keeps, moving
// the timeline on), in ns.
struct Colocacion {
    std::int64_t relleno = 0;
    std::int64_t adelanto = 0;
};

Colocacion colocar(const std::vector<Bloque>& bloques, std::int64_t Bloque::*hora) {
    const std::int64_t tol = kTolerancia * kFrecuencia / kS;
    std::int64_t colocados = 0;
    std::int64_t movido = 0;  // frames the timeline moved on
    Colocacion c;
    for (const auto& b : bloques) {
        const auto n = static_cast<std::int64_t>(b.frames);
        const auto esperado =
            static_cast<std::int64_t>(std::llround(static_cast<double>(b.*hora - kOrigen) * kFrecuencia / 1e9)) + movido;
        const std::int64_t d = esperado - colocados;
        if (d > tol) {
            c.relleno += d;
            colocados += d + n;
        } else if (d < -tol) {
            c.adelanto += -d;
            colocados += n;
            movido += -d;
        } else {
            colocados += n;
        }
    }
    if (!bloques.empty()) {
        // What drift the tolerance left at the end counts too, as the stop settles it.
        const Bloque& ultimo = bloques.back();
        const std::int64_t fin = static_cast<std::int64_t>(std::llround(static_cast<double>(ultimo.*hora - kOrigen) * kFrecuencia / 1e9)) +
                                 movido + static_cast<std::int64_t>(ultimo.frames);
        (fin > colocados ? c.relleno : c.adelanto) += std::abs(fin - colocados);
    }
    c.relleno = c.relleno * kS / kFrecuencia;
    c.adelanto = c.adelanto * kS / kFrecuencia;
    return c;
}

// A stretch of true time, in ns after the start, left out of a judgement.
struct Tramo {
    std::int64_t desde;
    std::int64_t hasta;
    bool contiene(std::int64_t verdad) const { return verdad >= kOrigen + desde && verdad < kOrigen + hasta; }
};

std::int64_t errorMaximo(const std::vector<Bloque>& bloques, std::optional<Tramo> salvo = std::nullopt) {
    std::int64_t peor = 0;
    for (const auto& b : bloques)
        if (!salvo || !salvo->contiene(b.verdad)) peor = std::max(peor, std::abs(b.sello - b.verdad));
    return peor;
}

// The time truly missing between the frames of a stream, from the origin on (holes, a device
// clock slower than ours, a stall), and the time they truly overlap (a faster clock), in ns.
Colocacion verdad(const std::vector<Bloque>& bloques) {
    Colocacion c;
    std::int64_t fin = kOrigen;
    for (const auto& b : bloques) {
        const std::int64_t hueco = b.verdad - fin;
        (hueco > 0 ? c.relleno : c.adelanto) += std::abs(hueco);
        fin = b.verdad + static_cast<std::int64_t>(b.frames) * kS / kFrecuencia;
    }
    return c;
}

// Every stamp within the tolerance of the truth, and the writer inserting silence for what truly
// went missing and moving on for what truly overlaps, within the tolerance: silence only where
// frames never came.
void juzgar(const std::vector<Bloque>& bloques, std::optional<Tramo> salvo = std::nullopt) {
    ASSERT_FALSE(bloques.empty());
    EXPECT_LE(errorMaximo(bloques, salvo), kTolerancia) << errorMaximo(bloques, salvo) / kMs << " ms";
    const Colocacion conSellos = colocar(bloques, &Bloque::sello);
    const Colocacion real = verdad(bloques);
    EXPECT_NEAR(static_cast<double>(conSellos.relleno), static_cast<double>(real.relleno), static_cast<double>(kTolerancia))
        << "relleno " << conSellos.relleno / kMs << " ms, faltaban " << real.relleno / kMs << " ms";
    EXPECT_NEAR(static_cast<double>(conSellos.adelanto), static_cast<double>(real.adelanto), static_cast<double>(kTolerancia))
        << "adelanto " << conSellos.adelanto / kMs << " ms, sobraban " << real.adelanto / kMs << " ms";
}

// The server lets nothing go from `desde` until `hasta`, then hands the backlog over at once.
std::function<std::int64_t(std::int64_t)> retenido(std::int64_t desde, std::int64_t hasta) {
    return [=](std::int64_t listo) { return listo >= desde && listo < hasta ? hasta : listo; };
}

// Every delivery from `desde` until `hasta` comes `tarde` later than it would.
std::function<std::int64_t(std::int64_t)> atrasado(std::int64_t desde, std::int64_t hasta, std::int64_t tarde) {
    return [=](std::int64_t listo) { return listo >= desde && listo < hasta ? listo + tarde : listo; };
}

struct Caso {
    std::string nombre;
    Flujo flujo;
};

std::vector<Caso> casos() {
    std::vector<Caso> c;
    c.push_back({"estable", Flujo{}});
    for (const std::int64_t tarde : {60 * kMs, 120 * kMs, 250 * kMs}) {
        // A starting stream's first delivery held back, the buffers behind it right after.
        Flujo f;
        f.retenidoHasta = retenido(0, tarde);
        c.push_back({"primer bloque " + std::to_string(tarde / kMs) + " ms tarde", f});
    }
    for (const std::int64_t atasco : {1 * kS, 3 * kS, 10 * kS}) {
        Flujo f;
        f.retenidoHasta = retenido(20 * kS, 20 * kS + atasco);
        c.push_back({"entrega atascada " + std::to_string(atasco / kS) + " s", f});
    }
    {
        // A busy machine: pipewire-pulse holds one stream's deliveries back by 240 ms for 20 s,
        // then catches up; its reports do not say so.
        Flujo f;
        f.retenidoHasta = atrasado(20 * kS, 40 * kS, 240 * kMs);
        c.push_back({"entregas 240 ms tarde durante 20 s", f});
    }
    {
        // Under heavy load by more than a second, for half a minute: still only late.
        Flujo f;
        f.retenidoHasta = atrasado(15 * kS, 45 * kS, 1'600 * kMs);
        c.push_back({"entregas 1.6 s tarde durante 30 s", f});
    }
    {
        // The same from some moment on, for the rest of the meeting: still nothing lost.
        Flujo f;
        f.retenidoHasta = atrasado(20 * kS, 61 * kS, 540 * kMs);
        c.push_back({"entregas 540 ms tarde hasta el final", f});
    }
    {
        // pipewire-pulse's reports for a monitor: 70 ms high over the first 4 s, back over 15 s.
        Flujo f;
        f.errorInforme = [](std::int64_t t) {
            const double s = static_cast<double>(t) / kS;
            if (s < 4) return static_cast<std::int64_t>(70.0 * s / 4 * kMs);
            if (s < 19) return static_cast<std::int64_t>(70.0 * (19 - s) / 15 * kMs);
            return std::int64_t{0};
        };
        c.push_back({"informe que deriva 70 ms", f});
    }
    {
        // A PulseAudio monitor starting: reports 250 ms high for 0.3 s while the buffers come evenly.
        Flujo f;
        f.errorInforme = [](std::int64_t t) {
            return t < 300 * kMs ? 250 * kMs : std::max<std::int64_t>(0, 250 * kMs - (t - 300 * kMs));
        };
        c.push_back({"primeros informes 250 ms altos", f});
    }
    for (const bool informado : {true, false}) {
        // A microphone that drops out while its stream stays open: the frames of those two
        // seconds never come, and the stream delivers at its pace afterwards.
        Flujo f;
        f.huecos = {{20 * kS, 2 * kFrecuencia, informado}};
        c.push_back({std::string("hueco ") + (informado ? "informado" : "sin aviso") + " de 2 s", f});
    }
    for (const std::int64_t hasta : {61 * kS, 20 * kS}) {
        // Deliveries that come 240 ms later from some moment on (a sink whose latency grew as
        // another client joined), the reports saying so, and an output that drops out for half
        // a second without a word, the lateness lasting past it or ending with it: the silence
        // is the dropout's, not the lateness the stream already had.
        Flujo f;
        f.retenidoHasta = atrasado(2 * kS, hasta, 240 * kMs);
        f.huecos = {{20 * kS, kFrecuencia / 2, false}};
        c.push_back({std::string("entregas 240 ms tarde ") + (hasta > 20 * kS ? "hasta el final" : "hasta") +
                         " un hueco sin aviso de 500 ms",
                     f});
    }
    for (const std::int64_t hueco : {100 * kMs, 900 * kMs, 3'500 * kMs}) {
        Flujo f;
        f.huecos = {{20 * kS, static_cast<std::size_t>(hueco * kFrecuencia / kS), false}};
        c.push_back({"hueco sin aviso de " + std::to_string(hueco / kMs) + " ms", f});
    }
    for (const std::size_t aCuarentaYOcho : {256, 1024}) {
        // A busy PipeWire drops periods of its graph (256 or 1024 frames at 48 kHz) from one
        // stream and says nothing, every few seconds.
        Flujo f;
        for (std::int64_t t = 5 * kS; t < 55 * kS; t += 2'500 * kMs) f.huecos.push_back({t, aCuarentaYOcho / 3, false});
        c.push_back({"pérdidas sin aviso de " + std::to_string(aCuarentaYOcho) + " frames a 48 kHz, repetidas", f});
    }
    {
        Flujo f;
        f.atascoEn = 20 * kS;
        c.push_back({"atasco sin aviso que acaba en remontaje", f});
    }
    {
        Flujo f;
        f.frames = 3200;
        f.demora = 30 * kMs;
        c.push_back({"bloques de 200 ms", f});
    }
    for (const double ppm : {-100.0, 100.0}) {
        Flujo f;
        f.ppm = ppm;
        f.duracion = 3600 * kS;
        c.push_back({std::string("reloj del dispositivo 100 ppm ") + (ppm < 0 ? "lento" : "rápido") + " una hora", f});
    }
    for (const double ppm : {-5000.0, -1000.0, 1000.0, 5000.0}) {
        Flujo f;
        f.ppm = ppm;
        f.duracion = 600 * kS;
        c.push_back({"reloj del dispositivo " + std::to_string(std::abs(ppm) / 10'000).substr(0, 3) + " % " +
                         (ppm < 0 ? "lento" : "rápido") + " diez minutos",
                     f});
    }
    for (const std::int64_t salto : {300 * kMs, -300 * kMs}) {
        // The reports jump and stay there while the frames flow as before.
        Flujo f;
        f.errorInforme = [salto](std::int64_t t) { return salto > 0 ? (t > 20 * kS ? salto : 0) : (t > 20 * kS ? 0 : -salto); };
        c.push_back({"informes que saltan " + std::to_string(salto / kMs) + " ms", f});
    }
    for (const std::int64_t hasta : {1 * kS, 3 * kS}) {
        // Nothing comes until then; then the first delivery with the backlog right behind it.
        Flujo f;
        f.retenidoHasta = retenido(0, hasta);
        c.push_back({"primera entrega retenida " + std::to_string(hasta / kS) + " s", f});
    }
    {
        // The first buffer comes 250 ms late, then nothing until the backlog at 1.5 s.
        Flujo f;
        f.retenidoHasta = [](std::int64_t listo) { return listo < 48 * kMs ? 250 * kMs : listo < 1'500 * kMs ? 1'500 * kMs : listo; };
        c.push_back({"primer bloque 250 ms tarde, el resto retenido hasta 1.5 s", f});
    }
    return c;
}

// The greatest distance between two streams' errors at the same true moment.
std::int64_t distancia(const std::vector<Bloque>& a, const std::vector<Bloque>& b, std::optional<Tramo> salvo = std::nullopt) {
    std::int64_t peor = 0;
    std::size_t j = 0;
    for (const auto& x : a) {
        while (j + 1 < b.size() && b[j + 1].verdad <= x.verdad) ++j;
        if (!salvo || !salvo->contiene(x.verdad)) peor = std::max(peor, std::abs((x.sello - x.verdad) - (b[j].sello - b[j].verdad)));
    }
    return peor;
}

}  // namespace

// Arrival patterns of a busy machine and of real losses: every buffer is stamped within the
// writer's tolerance of when it was captured, first buffer included, and silence goes only
// where frames went missing.
TEST(SelloDeBloques, PatronesDeLlegada) {
    for (const auto& caso : casos()) {
        SCOPED_TRACE(caso.nombre);
        juzgar(sellar(caso.flujo));
    }
}

// Both streams of a recording held back together by a busy machine: each stays with its
// truth, so the two stay together.
TEST(SelloDeBloques, DosFlujosRetenidosALaVez) {
    Flujo sistema;
    Flujo microfono;
    microfono.frames = 800;
    microfono.demora = 15 * kMs;
    for (Flujo* f : {&sistema, &microfono}) f->retenidoHasta = atrasado(10 * kS, 45 * kS, 400 * kMs);
    const auto a = sellar(sistema, 3);
    const auto b = sellar(microfono, 11);
    juzgar(a);
    juzgar(b);
    // The distance between the tracks at each moment: the difference of their errors.
    EXPECT_LE(distancia(a, b), kTolerancia) << distancia(a, b) / kMs << " ms";
}

// Holes the server reported advance the timeline by their frames; a new stream starts anew.
TEST(SelloDeBloques, HuecosYReinicio) {
    SelloDeBloques sello(kFrecuencia);
    const std::int64_t primero = sello.sellar(kOrigen + 50 * kMs, std::nullopt, 800);
    EXPECT_EQ(primero, kOrigen);
    sello.saltar(16000);
    // Read on time after the hole: a second and 50 ms after the first buffer.
    EXPECT_EQ(sello.sellar(kOrigen + 1'100 * kMs, std::nullopt, 800), kOrigen + 1'050 * kMs);
    sello.reiniciar();
    EXPECT_EQ(sello.sellar(kOrigen + 5 * kS, std::nullopt, 800), kOrigen + 5 * kS - 50 * kMs);
}

namespace {

// How late, from `desde`, pipewire-pulse hands a stream on: `tarde` at first, then catching up
// at `ritmo` (ns per second) until on time.
std::function<std::int64_t(std::int64_t)> alcanzando(std::int64_t desde, std::int64_t tarde, std::int64_t ritmo) {
    return [=](std::int64_t listo) {
        if (listo < desde) return listo;
        return listo + std::max<std::int64_t>(0, tarde - (listo - desde) / kMs * ritmo / 1'000);
    };
}

// Patterns of pipewire-pulse on a busy machine: its main loop hands a stream's buffers on late,
// the reports flat. Lateness alone, however long, moves nothing; a hole the server reports, or
// a new stream, still places what follows.
std::vector<Caso> casosPipeWire() {
    std::vector<Caso> c;
    for (const std::int64_t durante : {1 * kS, 3 * kS, 6 * kS}) {
        // 200 ms late for that long, then caught up; later a second the server says it lost.
        Flujo f;
        f.informesPlanos = true;
        f.retenidoHasta = atrasado(20 * kS, 20 * kS + durante, 200 * kMs);
        f.huecos = {{40 * kS, kFrecuencia, true}};
        c.push_back({"entregas 200 ms tarde con informes planos durante " + std::to_string(durante / kS) +
                         " s, luego un hueco informado",
                     f});
    }
    for (const std::int64_t durante : {1 * kS, 3 * kS, 6 * kS}) {
        // Nothing for that long, then the backlog at once.
        Flujo f;
        f.informesPlanos = true;
        f.retenidoHasta = retenido(20 * kS, 20 * kS + durante);
        c.push_back({"entrega atascada con informes planos " + std::to_string(durante / kS) + " s", f});
    }
    {
        // 600 ms behind, caught up over nine seconds; then a second lost, said by the server.
        Flujo f;
        f.informesPlanos = true;
        f.retenidoHasta = alcanzando(20 * kS, 600 * kMs, 66 * kMs);
        f.huecos = {{45 * kS, kFrecuencia, true}};
        c.push_back({"atraso que se alcanza despacio, luego un hueco informado", f});
    }
    {
        // Held for five seconds, the backlog handed on, and the stream remounted right after.
        Flujo f;
        f.informesPlanos = true;
        f.retenidoHasta = retenido(20 * kS, 25 * kS);
        f.atascoEn = 25 * kS;
        f.remontajeTras = 300 * kMs;
        c.push_back({"remontaje justo tras una retención", f});
    }
    {
        Flujo f;
        f.informesPlanos = true;
        c.push_back({"estable", f});
    }
    return c;
}

// A microphone's stream as pipewire-pulse gives it: buffers of 800 frames, flat reports.
Flujo microfonoPipeWire() {
    Flujo f;
    f.frames = 800;
    f.demora = 15 * kMs;
    f.informesPlanos = true;
    return f;
}

Flujo sistemaPipeWire() {
    Flujo f;
    f.informesPlanos = true;
    return f;
}

}  // namespace

TEST(SelloDeBloques, ATravesDePipeWireLaTardanzaNoEsPerdida) {
    for (const auto& caso : casosPipeWire()) {
        SCOPED_TRACE(caso.nombre);
        const auto bloques = sellar(caso.flujo, 7, ServidorSonido::pipewire);
        juzgar(bloques);
    }
}

// Through pipewire-pulse, what one stream's source never produced is told by the other stream,
// which kept its pace while this one fell behind and never caught up. The judgement outlasts any
// lateness of the server's, and nothing waits for it: until it ends the stream's frames follow
// one another, then silence brings the tracks back together, each with its truth again.
TEST(SelloDeBloques, ElOtroFlujoDiceQueUnaFuenteNoProdujoNada) {
    for (const std::int64_t corte : {500 * kMs, 2 * kS, 3'500 * kMs}) {
        for (const bool microfono : {true, false}) {
            SCOPED_TRACE((microfono ? "micrófono " : "sistema ") + std::to_string(corte / kMs) + " ms");
            Flujo mic = microfonoPipeWire();
            Flujo sistema = sistemaPipeWire();
            (microfono ? mic : sistema).huecos = {{20 * kS, static_cast<std::size_t>(corte * kFrecuencia / kS), false}};
            const auto [a, b] = sellarPareja(mic, sistema);
            const Tramo juicio{20 * kS, 20 * kS + corte + SelloDeBloques::confirmacionParejaNs + kS};
            juzgar(a, juicio);
            juzgar(b, juicio);
            EXPECT_LE(distancia(a, b, juicio), kTolerancia) << distancia(a, b, juicio) / kMs << " ms";
        }
    }
}

// Through pipewire-pulse, a stream that comes back from a pause while the other kept its pace
// is told by how it comes back: a held backlog comes faster than real time, however slowly, and
// moves nothing; a source that stopped comes back at its pace and gets its silence in the gap,
// within a moment, with no stretch left out of the judgement.
TEST(SelloDeBloques, UnFlujoQueVuelveDiceSiSuFuenteParo) {
    struct CasoPareja {
        std::string nombre;
        Flujo mic;
        Flujo sistema;
    };
    std::vector<CasoPareja> casos;
    for (const std::int64_t corte : {500 * kMs, 2 * kS, 3'500 * kMs}) {
        for (const bool microfono : {true, false}) {
            CasoPareja c{(microfono ? "micrófono parado " : "sistema parado ") + std::to_string(corte / kMs) + " ms",
                         microfonoPipeWire(), sistemaPipeWire()};
            (microfono ? c.mic : c.sistema).huecos = {{20 * kS, static_cast<std::size_t>(corte * kFrecuencia / kS), false}};
            casos.push_back(c);
        }
    }
    for (const std::int64_t durante : {1 * kS, 3 * kS, 6 * kS}) {
        for (const std::int64_t ritmo : {250 * kMs, 66 * kMs}) {
            // Nothing for that long, then the backlog handed on faster than real time; after
            // it, a second the source never produced and nobody reports.
            CasoPareja c{"retenido " + std::to_string(durante / kS) + " s, alcanzado a " + std::to_string(ritmo / kMs) +
                             " ms por segundo, luego una fuente parada",
                         microfonoPipeWire(), sistemaPipeWire()};
            c.mic.retenidoHasta = alcanzando(20 * kS, durante, ritmo);
            c.mic.huecos = {{durante * kS / ritmo + 22 * kS, kFrecuencia, false}};
            c.mic.duracion = durante * kS / ritmo + 35 * kS;
            c.sistema.duracion = c.mic.duracion;
            casos.push_back(c);
        }
    }
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const auto [a, b] = sellarPareja(caso.mic, caso.sistema);
        juzgar(a);
        juzgar(b);
        EXPECT_LE(distancia(a, b), kTolerancia) << distancia(a, b) / kMs << " ms";
    }
}

// The server's word that a stream's source went and came back (moved, suspended) places what
// follows by its arrivals at once; said where nothing was lost, or during a hold, it moves nothing.
TEST(SelloDeBloques, LaPalabraDelServidorColocaLoQueSigue) {
    std::vector<Caso> casos;
    {
        Flujo f = sistemaPipeWire();
        f.huecos = {{20 * kS, 2 * kFrecuencia, false}};
        f.avisos = {22 * kS};
        casos.push_back({"fuente desenlazada 2 s, el servidor lo dice al volver", f});
    }
    {
        Flujo f = sistemaPipeWire();
        f.avisos = {20 * kS, 30 * kS};
        casos.push_back({"avisos sin nada perdido", f});
    }
    {
        Flujo f = sistemaPipeWire();
        f.retenidoHasta = retenido(20 * kS, 21 * kS);
        f.avisos = {20'500 * kMs};
        casos.push_back({"aviso durante una retención", f});
    }
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        juzgar(sellar(caso.flujo, 7, ServidorSonido::pipewire));
    }
}

// Lateness that is the server's or a catching-up backlog's moves nothing on either stream; two
// sources that stop together leave their tracks together.
TEST(SelloDeBloques, LoQueRetieneAAmbosOSeAlcanzaNoEsPerdida) {
    struct CasoPareja {
        std::string nombre;
        Flujo mic;
        Flujo sistema;
        bool juzgarVerdad = true;  // each track against its truth, or only the two together
        std::optional<Tramo> juicio = std::nullopt;  // while the other stream's word is awaited
    };
    std::vector<CasoPareja> casos;
    {
        CasoPareja c{"el servidor retiene ambos 300 ms durante 6 s", microfonoPipeWire(), sistemaPipeWire()};
        for (Flujo* f : {&c.mic, &c.sistema}) f->retenidoHasta = atrasado(20 * kS, 26 * kS, 300 * kMs);
        casos.push_back(c);
    }
    {
        CasoPareja c{"el servidor no entrega nada de ambos durante 3 s", microfonoPipeWire(), sistemaPipeWire()};
        for (Flujo* f : {&c.mic, &c.sistema}) f->retenidoHasta = retenido(20 * kS, 23 * kS);
        casos.push_back(c);
    }
    {
        CasoPareja c{"un flujo atascado 400 ms y luego de golpe", microfonoPipeWire(), sistemaPipeWire()};
        c.mic.retenidoHasta = retenido(20 * kS, 20'400 * kMs);
        casos.push_back(c);
    }
    {
        CasoPareja c{"un flujo 600 ms atrás que se alcanza en 3 s", microfonoPipeWire(), sistemaPipeWire()};
        c.sistema.retenidoHasta = alcanzando(20 * kS, 600 * kMs, 200 * kMs);
        casos.push_back(c);
    }
    {
        CasoPareja c{"ambas fuentes paradas 2 s a la vez", microfonoPipeWire(), sistemaPipeWire(), false};
        for (Flujo* f : {&c.mic, &c.sistema}) f->huecos = {{20 * kS, 2 * kFrecuencia, false}};
        // Later the microphone alone stops for half a second: told as before.
        c.mic.huecos.push_back({40 * kS, kFrecuencia / 2, false});
        c.juicio = Tramo{40 * kS, 40 * kS + 500 * kMs + SelloDeBloques::confirmacionParejaNs + kS};
        casos.push_back(c);
    }
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const auto [a, b] = sellarPareja(caso.mic, caso.sistema);
        if (caso.juzgarVerdad) {
            juzgar(a, caso.juicio);
            juzgar(b, caso.juicio);
        }
        EXPECT_LE(distancia(a, b, caso.juicio), kTolerancia) << distancia(a, b, caso.juicio) / kMs << " ms";
    }
}

// pipewire-pulse names itself in the server's name; PulseAudio does not.
TEST(ServidorSonido, SeReconocePorSuNombre) {
    EXPECT_EQ(plataforma::servidorSegunNombre("PulseAudio (on PipeWire 0.3.65)"), ServidorSonido::pipewire);
    EXPECT_EQ(plataforma::servidorSegunNombre("pulseaudio"), ServidorSonido::pulseaudio);
    EXPECT_EQ(plataforma::servidorSegunNombre(""), ServidorSonido::pulseaudio);
}
