#include "CorroUI/orbe/OrbePalette.h"

#include <cstdint>

namespace corro {

namespace {

constexpr ColorOrbe rgb(std::uint32_t hex) {
    return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f, float(hex & 0xff) / 255.0f};
}

// Each neon colour: its value on a dark appearance, then on a light one.
struct Neon {
    std::uint32_t oscuro;
    std::uint32_t claro;
};
constexpr Neon verde{0x7BC35A, 0x3F7A2E};
constexpr Neon rojo{0xFF6B6D, 0xD42429};
constexpr Neon azul{0x3CAFFD, 0x1B77EC};
constexpr Neon amarillo{0xFEE558, 0x9A7000};
constexpr Neon violeta{0xB08CFF, 0x6A3EE0};
constexpr std::uint32_t noche = 0x0E1A2B;

}  // namespace

ColoresOrbe OrbePalette::colors(OrbPhase phase, bool light) {
    const auto [a, b] = [phase]() -> std::pair<Neon, Neon> {
        switch (phase) {
        case OrbPhase::idle: return {verde, azul};
        case OrbPhase::recording: return {rojo, amarillo};
        case OrbPhase::uploading: return {azul, verde};
        case OrbPhase::processing: return {violeta, azul};
        case OrbPhase::ready: return {verde, amarillo};
        }
        return {verde, azul};
    }();
    return {rgb(light ? a.claro : a.oscuro), rgb(light ? b.claro : b.oscuro), rgb(noche)};
}

}  // namespace corro
