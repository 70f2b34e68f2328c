#pragma once

#include "CorroCore/Casos.h"

#include <QString>

namespace corro {

namespace motivo_sin_capturas {
// The quarantine folder could not be created; the system's description of why.
struct SinCarpeta {
    QString descripcion;
    bool operator==(const SinCarpeta&) const = default;
};
// This session does not let the program take pictures of the screen.
struct SinPermiso {
    bool operator==(const SinPermiso&) const = default;
};
}  // namespace motivo_sin_capturas

// Why automatic screenshots did not start.
class MotivoSinCapturas : public Casos<motivo_sin_capturas::SinCarpeta, motivo_sin_capturas::SinPermiso> {
public:
    using SinCarpeta = motivo_sin_capturas::SinCarpeta;
    using SinPermiso = motivo_sin_capturas::SinPermiso;
    using Casos::Casos;

    bool operator==(const MotivoSinCapturas&) const = default;
};

}  // namespace corro
