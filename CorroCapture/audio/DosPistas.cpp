#include "CorroCapture/audio/DosPistas.h"

#include "CorroCapture/ErrorCoreAudio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace corro {

namespace {

constexpr double caidaMedidor = 0.8;

FalloCaptura comoFallo(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const FalloCaptura& fallo) {
        return fallo;
    } catch (const ErrorCoreAudio& e) {
        return FalloCaptura::Interno{e.descripcion()};
    } catch (const std::exception& e) {
        return FalloCaptura::Interno{QString::fromUtf8(e.what())};
    } catch (...) {
        return FalloCaptura::Interno{QStringLiteral("error desconocido")};
    }
}

}  // namespace

DosPistas::DosPistas(Modo modo, double periodo) : modo_(std::move(modo)), periodo_(periodo), cola_(nombreCola) {
    if (const auto* grabar = std::get_if<Grabar>(&modo_); grabar != nullptr && !(grabar->duracionTrozo > 0))
        throw std::invalid_argument("DosPistas: the chunk length must be positive");
}

DosPistas::~DosPistas() { cola_.pararPeriodico(); }

void DosPistas::entregar(Pista pista, std::shared_ptr<Entrada> entrada) {
    std::lock_guard lock(lock_);
    pendientes_[pista] = std::move(entrada);
}

void DosPistas::arrancar() {
    cola_.periodico(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(periodo_)),
                    [this] { vuelta(); });
}

std::vector<Trozo> DosPistas::terminar(std::optional<std::int64_t> finNs) {
    cola_.pararPeriodico();
    std::vector<Trozo> trozos;
    cola_.sincronico([&] {
        finNs_ = finNs;
        vuelta();
        // Silence still owed past one tick's share is written now, so both tracks end in step.
        while (!fallado_ && silencioDebido()) vuelta();
        if (finNs_) {
            // A track whose audio up to the end never came ends in silence there.
            for (auto& [pista, lector] : lectores_) {
                const std::vector<float> ceros(static_cast<std::size_t>(std::max<std::int64_t>(cabida(lector), 0)), 0.0F);
                anotar(lector, ceros, lector.entrada->anillo().sampleRate());
            }
        }
        for (auto& [pista, lector] : lectores_) {  // map order: mic before sistema
            if (!lector.troceador) continue;
            try {
                lector.troceador->cerrar();
            } catch (...) {
                avisar(std::current_exception());
            }
            const auto& cerrados = lector.troceador->cerrados();
            trozos.insert(trozos.end(), cerrados.begin(), cerrados.end());
        }
    });
    return trozos;
}

DosPistas::Picos DosPistas::picos() {
    Picos picos;
    cola_.sincronico([&] {
        if (const auto it = lectores_.find(Pista::mic); it != lectores_.end()) picos.mic = it->second.medidor.pico();
        if (const auto it = lectores_.find(Pista::sistema); it != lectores_.end())
            picos.sistema = it->second.medidor.pico();
    });
    return picos;
}

bool DosPistas::silencioDebido() const {
    return std::any_of(lectores_.begin(), lectores_.end(), [](const auto& par) {
        const Lector& lector = par.second;
        return lector.troceador && lector.entrada->sinColocar() > lector.sinColocarVisto;
    });
}

std::unique_ptr<Troceador> DosPistas::troceadorPara(Pista pista) const {
    const auto* grabar = std::get_if<Grabar>(&modo_);
    if (grabar == nullptr) return nullptr;
    const auto propio = grabar->primerIndicePorPista.find(pista);
    const qint64 indice = propio != grabar->primerIndicePorPista.end() ? propio->second : grabar->primerIndice;
    return std::make_unique<Troceador>(grabar->reunion, pista, grabar->carpeta, grabar->duracionTrozo, indice,
                                       grabar->alTrozo);
}

void DosPistas::vuelta() {
    std::map<Pista, std::shared_ptr<Entrada>> nuevas;
    {
        std::lock_guard lock(lock_);
        nuevas.swap(pendientes_);
    }
    for (auto& [pista, nueva] : nuevas) {
        const auto it = lectores_.find(pista);
        if (it == lectores_.end()) {
            lectores_.emplace(pista, Lector{nueva, 0, Medidor(caidaMedidor), troceadorPara(pista), 0});
            continue;
        }
        Lector& lector = it->second;
        if (lector.entrada == nueva) continue;
        // The old ring is drained one last time; level, peak and the open chunk carry on.
        vaciar(lector);
        const double antes = lector.entrada->anillo().sampleRate();
        lector.escritos = static_cast<std::int64_t>(std::llround(static_cast<double>(lector.escritos) * nueva->anillo().sampleRate() / antes));
        lector.entrada = nueva;
        lector.posicion = 0;
        lector.sinColocarVisto = 0;
    }
    for (auto& [pista, lector] : lectores_) vaciar(lector);
    if (alNivel_) {
        NivelesPistas niveles;
        if (const auto it = lectores_.find(Pista::mic); it != lectores_.end()) niveles.mic = it->second.medidor.nivel();
        if (const auto it = lectores_.find(Pista::sistema); it != lectores_.end())
            niveles.sistema = it->second.medidor.nivel();
        alNivel_(niveles);
    }
}

void DosPistas::vaciar(Lector& lector) {
    const AudioRingBuffer& anillo = lector.entrada->anillo();
    const double f = anillo.sampleRate();

    // Silence the source owes for gaps it could not fill on its real-time thread. What exceeds
    // one tick's share is carried into the following ticks, so the tracks stay in step.
    const std::int64_t visto = lector.entrada->sinColocar();
    const std::int64_t n = std::min(visto - lector.sinColocarVisto, static_cast<std::int64_t>(f * segundosSilencioPorVuelta));
    if (n >= 1) {
        lector.sinColocarVisto += n;
        const std::vector<float> segundo(static_cast<std::size_t>(std::max(static_cast<std::int64_t>(f), std::int64_t{1})), 0.0F);
        for (std::int64_t hecho = 0; hecho < n && !fallado_;) {
            const auto pieza = std::min(static_cast<std::int64_t>(segundo.size()), n - hecho);
            anotar(lector, std::span<const float>(segundo.data(), static_cast<std::size_t>(pieza)), f);
            hecho += pieza;
        }
    }

    auto lectura = anillo.read(lector.posicion, anillo.readableCapacity());
    std::vector<float> muestras = lectura.channels.empty() ? std::vector<float>{} : std::move(lectura.channels.front());
    if (lectura.dropped >= 1) {
        perdidos_.fetch_add(lectura.dropped, std::memory_order_relaxed);
        // Frames lost because the reader fell a whole ring behind become silence in their place.
        muestras.insert(muestras.begin(), static_cast<std::size_t>(lectura.dropped), 0.0F);
    }
    // Audio past the end of the recording is not the recording's.
    muestras.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(cabida(lector), 0, static_cast<std::int64_t>(muestras.size()))));
    lector.medidor.medir(muestras);
    anotar(lector, muestras, f);
}

std::int64_t DosPistas::cabida(const Lector& lector) const {
    if (!finNs_) return std::numeric_limits<std::int64_t>::max();
    // The origin and rate of an aligner never change once built, so the writer may read them.
    return lector.entrada->alineador().esperado(static_cast<double>(*finNs_) / 1e9) - lector.escritos;
}

// Frames of a track, cut to what it may still take, counted and handed to its encoder.
void DosPistas::anotar(Lector& lector, std::span<const float> muestras, double frecuencia) {
    muestras = muestras.first(static_cast<std::size_t>(std::clamp<std::int64_t>(cabida(lector), 0, static_cast<std::int64_t>(muestras.size()))));
    lector.escritos += static_cast<std::int64_t>(muestras.size());
    if (lector.troceador && !fallado_ && !muestras.empty()) escribir(lector, muestras, frecuencia);
}

void DosPistas::escribir(Lector& lector, std::span<const float> muestras, double frecuencia) {
    try {
        lector.troceador->escribir(muestras, frecuencia);
    } catch (...) {
        avisar(std::current_exception());
    }
}

void DosPistas::avisar(std::exception_ptr error) {
    if (fallado_) return;
    fallado_ = true;
    if (alFallo_) alFallo_(comoFallo(error));
}

}  // namespace corro
