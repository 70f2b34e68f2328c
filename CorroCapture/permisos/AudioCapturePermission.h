#pragma once

#include "CorroCore/TextoEnum.h"
#include "Plataforma/Audio/DispositivosPulso.h"

#include <QCoroTask>

namespace plataforma {
class ConsultaPulso;
}

namespace corro {

enum class PermissionStatus { granted, denied, unknown };

template <>
struct NombresEnum<PermissionStatus> {
    static constexpr std::array valores{ParNombre<PermissionStatus>{PermissionStatus::granted, u"granted"},
                                        ParNombre<PermissionStatus>{PermissionStatus::denied, u"denied"},
                                        ParNombre<PermissionStatus>{PermissionStatus::unknown, u"unknown"}};
};

inline size_t qHash(PermissionStatus estado, size_t semilla = 0) noexcept { return ::qHash(texto(estado), semilla); }

// The permission to capture the system's sound. Linux keeps no privacy database for it and has
// no dialog to show: what can be observed is whether the sound server lets this program in and
// has an output whose monitor can be recorded. Nothing here pretends: a server that cannot be
// asked, or has no output, is `unknown`, never `granted`.
class AudioCapturePermission {
public:
    explicit AudioCapturePermission(plataforma::ConsultaPulso& consulta) : consulta_(consulta) {}

    // granted: the server answers and has the device; denied: it refuses this program;
    // unknown: no answer or no device.
    PermissionStatus status() { return observar(consulta_, plataforma::OrigenCaptura::sistema); }
    // There is nobody to ask: answers whether the permission holds now.
    QCoro::Task<bool> request();

    // The same observation for either capture (the microphone's is the default source).
    static PermissionStatus observar(plataforma::ConsultaPulso& consulta, plataforma::OrigenCaptura origen);

private:
    plataforma::ConsultaPulso& consulta_;
};

}  // namespace corro
