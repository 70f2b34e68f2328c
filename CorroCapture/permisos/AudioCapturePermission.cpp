#include "CorroCapture/permisos/AudioCapturePermission.h"

#include "Plataforma/Audio/ConsultaPulso.h"
#include "Plataforma/Audio/ErrorPulso.h"

namespace corro {

QCoro::Task<bool> AudioCapturePermission::request() { co_return status() == PermissionStatus::granted; }

PermissionStatus AudioCapturePermission::observar(plataforma::ConsultaPulso& consulta, plataforma::OrigenCaptura origen) {
    try {
        consulta.preguntar([origen](plataforma::ConexionPulso& conexion) { return plataforma::DispositivosPulso::fuente(conexion, origen); });
        return PermissionStatus::granted;
    } catch (const plataforma::ErrorPulso& error) {
        return error.tipo() == plataforma::ErrorPulso::Tipo::sinAcceso ? PermissionStatus::denied : PermissionStatus::unknown;
    }
}

}  // namespace corro
