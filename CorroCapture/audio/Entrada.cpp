#include "CorroCapture/audio/Entrada.h"

#include <algorithm>

namespace corro {

namespace {

double segundosDe(std::int64_t ns) { return static_cast<double>(ns) / 1e9; }

}  // namespace

Entrada::Entrada(std::int64_t origenNs, double frecuencia, Mezcla mezcla, std::shared_ptr<AdelantoComun> comun)
    : Entrada(Alineador(segundosDe(origenNs), frecuencia, tolerancia, std::move(comun)), mezcla) {}

Entrada::Entrada(const Alineador& alineador, Mezcla mezcla)
    : anillo_(1, alineador.frecuencia(), segundosAnillo, tamanoTrabajo),
      mezcla_(mezcla),
      alineador_(alineador),
      trabajo_(std::make_unique<float[]>(tamanoTrabajo)),
      ceros_(std::make_unique<float[]>(tamanoTrabajo)) {}

std::shared_ptr<Entrada> Entrada::continuando(const Entrada& previa, double frecuencia) {
    Alineador alineador = previa.alineador_;
    alineador.cambiar(frecuencia);
    return std::shared_ptr<Entrada>(new Entrada(alineador, previa.mezcla_));
}

void Entrada::ajustar(std::int64_t horaNs, std::int64_t frames) {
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
    } else if (const auto* adelanto = std::get_if<Alineador::Adelanto>(&ajuste)) {
        adelantados_.fetch_add(adelanto->frames, std::memory_order_relaxed);
    }
}

template <typename Muestra>
void Entrada::recibir(int numeroCanales, std::int64_t frames, std::int64_t horaNs, Muestra muestra) {
    if (frames < 1 || numeroCanales < 1) return;
    bloques_.fetch_add(1, std::memory_order_relaxed);
    ajustar(horaNs, frames);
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
        if (noCero && !algoNoCero_.load(std::memory_order_relaxed)) algoNoCero_.store(true, std::memory_order_relaxed);
        anillo_.writeInterleaved(trabajo_.get(), largo, 1);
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
