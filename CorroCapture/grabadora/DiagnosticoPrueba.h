#pragma once

#include "CorroCapture/grabadora/MedidaPrueba.h"
#include "CorroCore/ResultadoPrueba.h"

namespace corro {

// The recording test's verdict from what it measured: the peaks always, and the first failure
// that explains a silent or missing track.
class DiagnosticoPrueba {
public:
    static ResultadoPrueba resultado(const MedidaPrueba& medida);
};

}  // namespace corro
