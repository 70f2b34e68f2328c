#pragma once

#include "CorroUI/Arranque/DiagnosticoPrueba.h"
#include "CorroUI/Arranque/Rotulo.h"

#include <QString>

namespace corro::arranque {

// What the test step says about a verdict: its headline, its explanation, and whether it offers
// to repeat the test and to go and fix it.
struct Diagnostico {
    Rotulo titulo;
    QString detalle;
    // Empty when the verdict has no step that fixes it.
    QString textoArreglar;
    bool repetir = false;

    static Diagnostico de(const DiagnosticoPrueba& diagnostico);
    bool operator==(const Diagnostico&) const = default;
};

}  // namespace corro::arranque
