#pragma once

#include "CorroCore/Casos.h"
#include "CorroCore/Permiso.h"
#include "CorroCore/Pista.h"

#include <QString>

namespace corro {

namespace motivo {
// The server was out of reach.
struct SinRed {
    bool operator==(const SinRed&) const = default;
};
// A track brought no sound, as the server's processing reports it.
struct PistaMuda {
    Pista pista{};
    bool operator==(const PistaMuda&) const = default;
};
struct SinPermiso {
    Permiso permiso{};
    bool operator==(const SinPermiso&) const = default;
};
// The server refused or failed, or any other failure; `texto` is already in the user's
// language and is shown as it stands.
struct Servidor {
    QString texto;
    bool operator==(const Servidor&) const = default;
};
// Found on disk at launch, never closed on the server; `cortada` when the recording itself was
// cut off rather than stopped and not sent.
struct Rescatada {
    bool cortada = false;
    bool operator==(const Rescatada&) const = default;
};
}  // namespace motivo

// Why a meeting failed.
class MotivoFallo
    : public Casos<motivo::SinRed, motivo::PistaMuda, motivo::SinPermiso, motivo::Servidor,
                   motivo::Rescatada> {
public:
    using SinRed = motivo::SinRed;
    using PistaMuda = motivo::PistaMuda;
    using SinPermiso = motivo::SinPermiso;
    using Servidor = motivo::Servidor;
    using Rescatada = motivo::Rescatada;
    using Casos::Casos;

    bool operator==(const MotivoFallo&) const = default;
};

size_t qHash(const MotivoFallo& m, size_t semilla = 0) noexcept;

}  // namespace corro
