#pragma once

#include "CorroCore/NivelesPistas.h"

#include <QDateTime>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace corro {

// Decides, tick by tick while recording, when to ask the user whether the meeting has ended:
// after a long silence that followed some sound, and shortly after the call application stopped
// using the microphone. Each question once. Reads no clock: every time comes from `en`.
class VigiaFinReunion {
public:
    struct Plazos {
        // Silence, after some sound, before the silence question (seconds).
        double preguntar = 180;
        // Since the call application was last seen using the microphone (seconds).
        double llamadaSinMicro = 20;
        bool operator==(const Plazos&) const = default;
    };
    enum class Motivo { silencio, llamadaTerminada };
    // Ask the user whether the meeting has ended, for this reason.
    struct Accion {
        Motivo preguntar;
        bool operator==(const Accion&) const = default;
    };

    // A level of exactly this is silence.
    static constexpr double umbralSonido = 0.25;

    VigiaFinReunion();
    explicit VigiaFinReunion(Plazos plazos);

    static bool haySonido(const NivelesPistas& niveles) { return niveles.mayor() > umbralSonido; }

    // One tick. `llamada`: a call application is using the microphone now (true), none is
    // (false), unknown (none: the call part is skipped).
    std::optional<Accion> revisar(const NivelesPistas& niveles, std::optional<bool> llamada,
                                  const QDateTime& en);

    const Plazos& plazos() const { return plazos_; }
    const std::optional<QDateTime>& silencioDesde() const { return silencioDesde_; }
    bool algoOido() const { return algoOido_; }

private:
    bool revisarSonido(const NivelesPistas& niveles, const QDateTime& en);
    bool revisarLlamada(bool llamada, const QDateTime& en);

    Plazos plazos_;
    std::optional<QDateTime> silencioDesde_;
    bool algoOido_ = false;
    bool preguntadoEsteSilencio_ = false;
    bool llamadaVista_ = false;
    std::optional<QDateTime> sinLlamadaDesde_;
    bool preguntadoEstaLlamada_ = false;
};

// Application identifiers of call applications and of the browsers web calls run in.
struct AppsDeLlamada {
    static const QStringList& prefijos();
    // Exact, case-sensitive prefix comparison.
    static bool esDeLlamada(QStringView identificador);
};

}  // namespace corro
