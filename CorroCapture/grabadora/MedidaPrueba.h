#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace corro {

// What the recording test found, before the verdict.
struct MedidaPrueba {
    enum class PermisoMic {
        concedido,
        denegado,   // refused, denied or restricted
        sinDecidir,
    };

    struct Lectura {
        std::int64_t bloques = 0;  // audio blocks the track's input received
        bool algoNoCero = false;   // at least one sample other than zero arrived
        double pico = 0;           // the writer's peak level of the track
        static Lectura nada() { return {}; }
        bool operator==(const Lectura&) const = default;
    };

    PermisoMic permisoMic = PermisoMic::concedido;
    Lectura mic;
    Lectura sistema;
    bool sonoPrueba = false;       // the test sound was played
    bool tapSinRespuesta = false;  // the system-audio start ended in sinPermiso(audioSistema)
    bool sinDispositivo = false;   // a source found no device
    std::optional<QString> interno;  // any other start failure

    bool operator==(const MedidaPrueba&) const = default;
};

}  // namespace corro
