#pragma once

#include <QString>

namespace corro {

class ModeloArranque;

// The buttons at the foot of the onboarding for the model's current step and state.
struct PieArranque {
    // "Cancelar": repeated runs only.
    bool cancelar = false;
    // "Atrás": every step but the first.
    bool atras = false;
    // "Atrás" is greyed out while the recording test runs.
    bool atrasActivo = true;
    // The secondary button that moves on without doing the step; when empty, the main button
    // is offered instead.
    QString saltar;
    QString principal;
    bool principalActivo = true;

    static PieArranque de(const ModeloArranque& modelo);
    bool operator==(const PieArranque&) const = default;
};

}  // namespace corro
