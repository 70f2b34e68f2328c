#include "CorroUI/Arranque/DiagnosticoPrueba.h"

namespace corro::arranque {

namespace {

// NaN compares false, so a peak that is not a number counts as silence here.
bool seOye(double pico) { return pico > ResultadoPrueba::umbral; }

DiagnosticoPrueba::Tipo porPicos(const ResultadoPrueba& r) {
    using T = DiagnosticoPrueba::Tipo;
    const bool mic = seOye(r.picoMic);
    const bool sistema = seOye(r.picoSistema);
    if (mic && sistema) return T::todoBien;
    if (mic) return T::sistemaMudo;
    if (sistema) return T::micMudo;
    return T::todoMudo;
}

}  // namespace

DiagnosticoPrueba::DiagnosticoPrueba(const ResultadoPrueba& resultado) : tipo_(Tipo::otroFallo) {
    if (!resultado.fallo) {
        tipo_ = porPicos(resultado);
        return;
    }
    const FalloCaptura& fallo = *resultado.fallo;
    if (const auto* sinPermiso = fallo.como<FalloCaptura::SinPermiso>()) {
        tipo_ = Tipo::faltaPermiso;
        permiso_ = sinPermiso->permiso;
    } else if (fallo.como<FalloCaptura::SinDispositivo>()) {
        tipo_ = Tipo::sinDispositivo;
    }
}

std::optional<PasoArranque> DiagnosticoPrueba::pasoQueLoArregla() const {
    switch (tipo_) {
    case Tipo::faltaPermiso: return pasoDe(*permiso_);
    case Tipo::micMudo:
    case Tipo::todoMudo: return PasoArranque::microfono;
    case Tipo::sistemaMudo: return PasoArranque::audioSistema;
    case Tipo::todoBien:
    case Tipo::sinDispositivo:
    case Tipo::otroFallo: break;
    }
    return std::nullopt;
}

}  // namespace corro::arranque
