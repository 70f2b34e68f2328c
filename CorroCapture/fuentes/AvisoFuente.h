#pragma once

#include "CorroCore/FalloCaptura.h"

#include <variant>

namespace corro {

namespace aviso_fuente {
struct Caida {  // 40 failures in a row, or the first after the stream was lost; the last one
    FalloCaptura fallo;
    bool operator==(const Caida&) const = default;
};
struct Vuelta {  // the first success after a Caida
    bool operator==(const Vuelta&) const = default;
};
struct Remontada {  // a success without a preceding Caida
    bool operator==(const Remontada&) const = default;
};
}  // namespace aviso_fuente

// A capture source's notice to the recorder.
using AvisoFuente = std::variant<aviso_fuente::Caida, aviso_fuente::Vuelta, aviso_fuente::Remontada>;

}  // namespace corro
