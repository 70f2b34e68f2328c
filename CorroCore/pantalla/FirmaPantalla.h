#pragma once

#include <cstdint>
#include <vector>

namespace corro {

// A tiny grey thumbnail of one screen sample: enough to tell whether the screen moved or
// changed, cheap enough to compare every two seconds.
struct FirmaPantalla {
    static constexpr int ancho = 32;
    static constexpr int alto = 18;
    static constexpr int celdas = ancho * alto;

    // Row after row from the top, each row left to right. One made from an image holds
    // `celdas` values; any length is accepted.
    std::vector<std::uint8_t> valores;

    // Share of cells whose grey value moved by more than `umbralCelda`, from 0 to 1. Two
    // signatures of different length, or an empty one, are wholly different (1.0).
    double distancia(const FirmaPantalla& otra, int umbralCelda) const;

    bool operator==(const FirmaPantalla&) const = default;
};

}  // namespace corro
