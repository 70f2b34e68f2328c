#pragma once

#include "CorroCore/Permiso.h"
#include "CorroCore/ResultadoPrueba.h"
#include "CorroUI/Arranque/PasoArranque.h"

#include <optional>

// The recorder has a DiagnosticoPrueba of its own, which turns its measurements into a result;
// this one reads that result for the user, so it lives apart.
namespace corro::arranque {

// The onboarding's verdict on a recording test, and the step that fixes it.
class DiagnosticoPrueba {
public:
    enum class Tipo { faltaPermiso, todoBien, sinDispositivo, micMudo, sistemaMudo, todoMudo, otroFallo };

    // A failure decides alone; otherwise each track brings sound when its peak is strictly above
    // the threshold (a peak that is not a number is silence).
    explicit DiagnosticoPrueba(const ResultadoPrueba& resultado);
    static DiagnosticoPrueba faltaPermiso(Permiso permiso) { return DiagnosticoPrueba(Tipo::faltaPermiso, permiso); }
    static DiagnosticoPrueba de(Tipo tipo) { return DiagnosticoPrueba(tipo, std::nullopt); }

    Tipo tipo() const { return tipo_; }
    // Only for faltaPermiso.
    std::optional<Permiso> permiso() const { return permiso_; }
    // None when the user can do nothing in the onboarding about it.
    std::optional<PasoArranque> pasoQueLoArregla() const;

    bool operator==(const DiagnosticoPrueba&) const = default;

private:
    DiagnosticoPrueba(Tipo tipo, std::optional<Permiso> permiso) : tipo_(tipo), permiso_(permiso) {}

    Tipo tipo_;
    std::optional<Permiso> permiso_;
};

}  // namespace corro::arranque
