#pragma once

#include "CorroCapture/audio/ColaSerie.h"
#include "CorroCapture/audio/Entrada.h"
#include "CorroCapture/audio/Medidor.h"
#include "CorroCapture/codificacion/Troceador.h"
#include "CorroCore/FalloCaptura.h"
#include "CorroCore/NivelesPistas.h"
#include "CorroCore/Pista.h"
#include "CorroCore/Trozo.h"

#include <QString>
#include <QUuid>

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace corro {

// The single consumer of both tracks of one recording (or recording test). On its own thread it
// wakes every `periodo`, drains each track's ring, keeps the track's length right across gaps
// the source could not fill and frames the reader lost, meters both tracks and feeds the chunk
// encoders. It reports levels every tick, its first failure once, and at the end every chunk.
class DosPistas {
public:
    struct Grabar {  // record a meeting into chunk files in `carpeta`
        QUuid reunion;
        QString carpeta;
        double duracionTrozo = 60;
        qint64 primerIndice = 0;
        Troceador::AlTrozo alTrozo;
        // A track listed here starts from its own index instead (a resumed meeting whose tracks
        // had reached different numbers).
        std::map<Pista, qint64> primerIndicePorPista = {};
    };
    struct Probar {};  // the recording test: levels and peaks only, no files
    using Modo = std::variant<Grabar, Probar>;

    struct Picos {
        double mic = 0;
        double sistema = 0;
    };

    using AlNivel = std::function<void(const NivelesPistas&)>;
    using AlFallo = std::function<void(const FalloCaptura&)>;

    // The thread's name; Linux keeps at most 15 characters.
    static constexpr const char* nombreCola = "escritor-pistas";
    // How much owed silence one tick writes per track; the rest is carried into later ticks.
    static constexpr double segundosSilencioPorVuelta = 600;

    explicit DosPistas(Modo modo, double periodo = 0.1);
    ~DosPistas();
    DosPistas(const DosPistas&) = delete;
    DosPistas& operator=(const DosPistas&) = delete;

    // Callbacks run on the writer's thread; set them before `arrancar()`. They must not block
    // nor call back into the writer.
    void fijarAlNivel(AlNivel alNivel) { alNivel_ = std::move(alNivel); }
    void fijarAlFallo(AlFallo alFallo) { alFallo_ = std::move(alFallo); }

    // The new input of a track, taken over at the next tick. Any thread.
    void entregar(Pista pista, std::shared_ptr<Entrada> entrada);

    void arrancar();
    // Stops ticking, drains once more, closes both tracks' open chunks and returns every chunk of
    // the recording: all of `mic`, then all of `sistema`, each in closing order. With `finNs`
    // (a stop's moment on the host clock), every track ends exactly there: what its source
    // placed past it is left out, and a track that falls short is filled with silence (audio
    // that never came), so the tracks end together. Call it once the sources are stopped.
    std::vector<Trozo> terminar(std::optional<std::int64_t> finNs = std::nullopt);
    Picos picos();
    // Frames the writer lost because it fell a whole ring behind (written as silence instead).
    std::int64_t framesPerdidos() const { return perdidos_.load(std::memory_order_relaxed); }

private:
    struct Lector {
        std::shared_ptr<Entrada> entrada;
        std::int64_t posicion = 0;
        Medidor medidor;
        std::unique_ptr<Troceador> troceador;
        std::int64_t sinColocarVisto = 0;
        std::int64_t escritos = 0;  // frames of the track so far, silence included, at the entrada's rate
    };

    void vuelta();
    void vaciar(Lector& lector);
    // Frames the track may still take before the end (no limit until terminar() sets one).
    std::int64_t cabida(const Lector& lector) const;
    void anotar(Lector& lector, std::span<const float> muestras, double frecuencia);
    void escribir(Lector& lector, std::span<const float> muestras, double frecuencia);
    void avisar(std::exception_ptr error);
    bool silencioDebido() const;
    std::unique_ptr<Troceador> troceadorPara(Pista pista) const;

    const Modo modo_;
    const double periodo_;
    AlNivel alNivel_;
    AlFallo alFallo_;
    std::mutex lock_;                                  // guards pendientes_ only
    std::map<Pista, std::shared_ptr<Entrada>> pendientes_;
    std::map<Pista, Lector> lectores_;                 // only on the writer's thread
    bool fallado_ = false;                             // only on the writer's thread
    std::optional<std::int64_t> finNs_;                // only on the writer's thread
    std::atomic<std::int64_t> perdidos_{0};
    ColaSerie cola_;                                   // last: its thread stops before the rest goes
};

}  // namespace corro
