#include "CorroCapture/grabadora/DiagnosticoPrueba.h"

namespace corro {

namespace {

std::optional<FalloCaptura> fallo(const MedidaPrueba& m) {
    using P = MedidaPrueba::PermisoMic;
    const FalloCaptura sinMicro = FalloCaptura::SinPermiso{Permiso::microfono};
    const FalloCaptura sinSistema = FalloCaptura::SinPermiso{Permiso::audioSistema};
    if (m.permisoMic == P::denegado) return sinMicro;
    if (m.sinDispositivo) return FalloCaptura::SinDispositivo{};
    if (m.tapSinRespuesta) return sinSistema;
    if (m.interno) return FalloCaptura::Interno{*m.interno};
    if (m.mic.bloques == 0) return m.permisoMic == P::sinDecidir ? sinMicro : FalloCaptura(FalloCaptura::SinDispositivo{});
    if (m.sistema.bloques == 0) return sinSistema;
    if (m.sonoPrueba && !m.sistema.algoNoCero) return sinSistema;
    if (m.permisoMic == P::sinDecidir && !m.mic.algoNoCero) return sinMicro;
    return std::nullopt;
}

}  // namespace

ResultadoPrueba DiagnosticoPrueba::resultado(const MedidaPrueba& medida) {
    return ResultadoPrueba{medida.mic.pico, medida.sistema.pico, fallo(medida)};
}

}  // namespace corro
