#include "CorroCapture/audio/Entrada.h"

#include <algorithm>
#include <cmath>

namespace corro {

namespace {

double segundosDe(std::int64_t ns) { return static_cast<double>(ns) / 1e9; }

}  // namespace

Entrada::Entrada(std::int64_t origenNs, double frecuencia, Mezcla mezcla)
    : Entrada(Alineador(segundosDe(origenNs), frecuencia, tolerancia), mezcla) {}

Entrada::Entrada(const Alineador& alineador, Mezcla mezcla)
    : anillo_(1, alineador.frecuencia(), segundosAnillo, tamanoTrabajo),
      mezcla_(mezcla),
      alineador_(alineador),
      trabajo_(std::make_unique<float[]>(tamanoTrabajo)),
      ceros_(std::make_unique<float[]>(tamanoTrabajo)) {}

std::shared_ptr<Entrada> Entrada::continuando(const Entrada& previa, double frecuencia) {
    Alineador alineador = previa.alineador_;
    alineador.cambiar(frecuencia);
    std::shared_ptr<Entrada> nueva(new Entrada(alineador, previa.mezcla_));
    if (previa.oirAparte_.load(std::memory_order_relaxed)) nueva->oirAparte();
    return nueva;
}

bool Entrada::cabe(std::int64_t frames, std::int64_t horaNs) const {
    // The silence the aligner may put before the buffer counts too: it goes into the ring first.
    const std::int64_t tope = static_cast<std::int64_t>(anillo_.sampleRate() * segundosRellenoMaximo);
    const std::int64_t silencio = std::clamp<std::int64_t>(alineador_.esperado(segundosDe(horaNs)) - alineador_.colocados(), 0, tope);
    const std::int64_t pendientes = anillo_.framesWritten() - leido_.load(std::memory_order_acquire);
    return pendientes + silencio + frames <= anillo_.readableCapacity();
}

template <typename Muestra>
void Entrada::oirBloque(int numeroCanales, std::int64_t frames, Muestra muestra) {
    if (frames < 1 || numeroCanales < 1) return;
    const int usados = mezcla_ == Mezcla::primero ? 1 : numeroCanales;
    double suma = 0;
    double maximo = 0;
    for (std::int64_t i = 0; i < frames; ++i) {
        float mono = 0;
        for (int c = 0; c < usados; ++c) mono += muestra(i, c);
        mono /= static_cast<float>(usados);
        suma += static_cast<double>(mono) * mono;
        maximo = std::max(maximo, std::abs(static_cast<double>(mono)));
    }
    // Only this thread writes them: plain read-modify-write under the odd sequence number.
    const std::uint64_t pedido = pedido_.load(std::memory_order_acquire);
    const std::uint64_t s = secuencia_.load(std::memory_order_relaxed);
    secuencia_.store(s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    if (ventana_ != pedido) {
        maximoAnterior_.store(maximoActual_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        maximoActual_.store(0, std::memory_order_relaxed);
        ventana_ = pedido;
    }
    maximoActual_.store(std::max(maximoActual_.load(std::memory_order_relaxed), maximo), std::memory_order_relaxed);
    sumaOida_.store(sumaOida_.load(std::memory_order_relaxed) + suma, std::memory_order_relaxed);
    oidas_.store(oidas_.load(std::memory_order_relaxed) + frames, std::memory_order_relaxed);
    secuencia_.store(s + 2, std::memory_order_release);
}

void Entrada::oir(const float* entrelazado, int numeroCanales, std::int64_t frames) {
    oirBloque(numeroCanales, frames, [&](std::int64_t i, int c) { return entrelazado[i * numeroCanales + c]; });
}

Entrada::Escucha Entrada::escuchado() {
    // A new ask first: what the producer hears from now on goes into a maximum of its own.
    pedido_.store(pedido_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    std::int64_t oidas = 0;
    double suma = 0;
    double maximo = 0;
    for (;;) {
        const std::uint64_t antes = secuencia_.load(std::memory_order_acquire);
        oidas = oidas_.load(std::memory_order_relaxed);
        suma = sumaOida_.load(std::memory_order_relaxed);
        maximo = std::max(maximoActual_.load(std::memory_order_relaxed), maximoAnterior_.load(std::memory_order_relaxed));
        std::atomic_thread_fence(std::memory_order_acquire);
        if (antes % 2 == 0 && secuencia_.load(std::memory_order_relaxed) == antes) break;
    }
    const std::int64_t nuevas = oidas - oidasTomadas_;
    const Escucha escucha{nuevas, suma - sumaTomada_, nuevas > 0 ? maximo : 0};
    oidasTomadas_ = oidas;
    sumaTomada_ = suma;
    return escucha;
}

std::int64_t Entrada::ajustar(std::int64_t horaNs, std::int64_t frames) {
    const auto ajuste = alineador_.colocar(segundosDe(horaNs), frames);
    if (const auto* relleno = std::get_if<Alineador::Relleno>(&ajuste)) {
        std::int64_t n = relleno->frames;
        const auto tope = static_cast<std::int64_t>(anillo_.sampleRate() * segundosRellenoMaximo);
        rellenados_.fetch_add(std::min(n, tope), std::memory_order_relaxed);
        if (n > tope) {
            sinColocar_.fetch_add(n - tope, std::memory_order_relaxed);
            n = tope;
        }
        for (std::int64_t hecho = 0; hecho < n;) {
            const std::int64_t pieza = std::min(n - hecho, tamanoTrabajo);
            anillo_.writeInterleaved(ceros_.get(), pieza, 1);
            hecho += pieza;
        }
        return 0;
    }
    if (const auto* recorte = std::get_if<Alineador::Recorte>(&ajuste)) {
        recortados_.fetch_add(recorte->frames, std::memory_order_relaxed);
        return recorte->frames;
    }
    return 0;
}

template <typename Muestra>
void Entrada::recibir(int numeroCanales, std::int64_t frames, std::int64_t horaNs, Muestra muestra) {
    if (frames < 1 || numeroCanales < 1) return;
    if (!oirAparte_.load(std::memory_order_relaxed)) oirBloque(numeroCanales, frames, muestra);
    bloques_.fetch_add(1, std::memory_order_relaxed);
    std::int64_t saltar = ajustar(horaNs, frames);
    const int usados = mezcla_ == Mezcla::primero ? 1 : numeroCanales;
    for (std::int64_t inicio = 0; inicio < frames; inicio += tamanoTrabajo) {
        const std::int64_t largo = std::min(frames - inicio, tamanoTrabajo);
        bool noCero = false;
        for (std::int64_t i = 0; i < largo; ++i) {
            float suma = 0;
            for (int c = 0; c < usados; ++c) suma += muestra(inicio + i, c);
            const float mono = suma / static_cast<float>(usados);
            trabajo_[static_cast<std::size_t>(i)] = mono;
            noCero = noCero || mono != 0.0F;
        }
        // Seen over the whole piece, trimmed samples included.
        if (noCero && !algoNoCero_.load(std::memory_order_relaxed)) algoNoCero_.store(true, std::memory_order_relaxed);
        const std::int64_t soltar = std::min(largo, saltar);
        saltar -= soltar;
        anillo_.writeInterleaved(trabajo_.get() + soltar, largo - soltar, 1);
    }
}

void Entrada::recibirEntrelazado(const float* entrelazado, int numeroCanales, std::int64_t frames,
                                 std::int64_t horaNs) {
    recibir(numeroCanales, frames, horaNs,
            [&](std::int64_t i, int c) { return entrelazado[i * numeroCanales + c]; });
}

void Entrada::recibirCanales(const float* const* canales, int numeroCanales, std::int64_t frames,
                             std::int64_t horaNs) {
    recibir(numeroCanales, frames, horaNs, [&](std::int64_t i, int c) { return canales[c][i]; });
}

}  // namespace corro
