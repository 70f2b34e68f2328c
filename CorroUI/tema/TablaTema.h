#pragma once

#include <cstdint>

// The design vocabulary: every colour, opacity and measure of the interface, in one table.
// Colours are 0xRRGGBB; a pair holds the light value first and the dark one second.
namespace corro::tema {

struct Par {
    std::uint32_t claro;
    std::uint32_t oscuro;
};

struct Opacidades {
    double claro;
    double oscuro;
};

namespace marca {
inline constexpr std::uint32_t verde = 0x61A649, verdeHondo = 0x399242, verdeClaro = 0x6CAC4B;
inline constexpr std::uint32_t rojo = 0xF54143, rojoHondo = 0xD42429, rojoClaro = 0xFC5758;
inline constexpr std::uint32_t azul = 0x218BF4, azulClaro = 0x3CAFFD, amarillo = 0xFDDE44;
inline constexpr std::uint32_t pico = 0x515D6E, tinta = 0x2B3746, blanco = 0xFFFFFF;
inline constexpr std::uint32_t texto = 0x1D1D1F, texto2 = 0x6E6E73, textoOscuro = 0xF5F5F7;
inline constexpr std::uint32_t textoOscuro2 = 0xA1A1A6, verdeTexto = 0x487B36, rojoTexto = 0xDE0C0E;
inline constexpr std::uint32_t azulTexto = 0x0A6ED0, fondoClaro = 0xF5F5F7, fondoOscuro = 0x0B0F14;
inline constexpr std::uint32_t gris = 0x646464;
}  // namespace marca

namespace paleta {
inline constexpr Par canvas{0xF5F5F7, 0x0B0F14};
inline constexpr Par text{0x1D1D1F, 0xF5F5F7};
inline constexpr Par secondaryText{0x59595E, 0xB3B3B7};
inline constexpr Par accent{0x3B642C, 0x80C661};
inline constexpr Par caution{0x854C00, 0xFFB340};
inline constexpr Par positive{0x18692C, 0x4CD964};
inline constexpr Par danger{0xB8090B, 0xFF988D};
inline constexpr Opacidades panelVeilOpacity{0.55, 0.66};
inline constexpr Par cardFill{0xFFFFFF, 0xF5F5F7};
inline constexpr Opacidades cardFillOpacity{0.55, 0.07};
inline constexpr Opacidades glassFillOpacity{0, 0};
inline constexpr Par glassStroke{0xCFCFD3, 0xF5F5F7};
inline constexpr Opacidades glassStrokeOpacity{1, 0.08};
inline constexpr Par fieldStroke{0x737378, 0x7C7C80};
inline constexpr Par hairline{0xD5D5D9, 0x646464};
inline constexpr double hairlineOpacity = 0.55;
inline constexpr std::uint32_t fill = 0x61A649;
inline constexpr double selectedTint = 0.06;
}  // namespace paleta

namespace hardware {
inline constexpr Par moduleTop{0xFFFFFF, 0x18202A};
inline constexpr Par moduleBottom{0xF3F3F5, 0x0E141B};
inline constexpr Par bevelLight{0xFFFFFF, 0xFFFFFF};
inline constexpr Opacidades bevelLightOpacity{1, 0.1};
inline constexpr Par bevelShadow{0xC7C7CC, 0x000000};
inline constexpr Opacidades bevelShadowOpacity{1, 0.6};
inline constexpr Par capTop{0xFFFFFF, 0x2E3846};
inline constexpr Par capBottom{0xDCDCE0, 0x0C1117};
inline constexpr Par groove{0xD1D1D6, 0x04060A};
inline constexpr std::uint32_t screen = 0x07090C, screenText = 0xEAF6FC, screenSecondary = 0x8DA2AD;
inline constexpr std::uint32_t screenCaution = 0xFFB340, screenDanger = 0xFF7B6E, orbNight = 0x0E1A2B;
}  // namespace hardware

// The neon hues in their order: each glows on dark backgrounds, and its deeper variant stays
// legible on light ones (light value first, as in every pair).
enum class NeonTint { verde, rojo, azul, amarillo, hielo, aurora, violeta };
inline constexpr Par neon[] = {
    {0x3F7A2E, 0x7BC35A}, {0xD42429, 0xFF6B6D}, {0x1B77EC, 0x3CAFFD}, {0x9A7000, 0xFEE558},
    {0x0A6E9C, 0x7ED4FC}, {0x0B8457, 0x46F0B0}, {0x6A3EE0, 0xB08CFF},
};
inline constexpr Par neonDe(NeonTint t) { return neon[static_cast<int>(t)]; }
inline constexpr std::uint32_t screenValue(NeonTint t) { return neonDe(t).oscuro; }

namespace metricas {
inline constexpr double minimumTarget = 44, cardCorner = 18, orbWindow = 76, orbSymbolDisc = 44;
inline constexpr double shadowInset = 32, edgeMargin = 10, panelCorner = 28, panelShadowRadius = 12;
inline constexpr double panelShadowY = 6, headerSeam = 58, footerSeam = 74;
inline constexpr double expandedAncho = 420, expandedAlto = 640;
inline constexpr double expandedWindowAncho = expandedAncho + 2 * shadowInset;
inline constexpr double expandedWindowAlto = expandedAlto + 2 * shadowInset;
}  // namespace metricas

// The shared spring (response and damping fraction) and the plain curve that replaces it when
// the user asks for less motion.
namespace animacion {
inline constexpr double respuestaResorte = 0.42, amortiguacionResorte = 0.82;
inline constexpr double duracionReducida = 0.18;
}  // namespace animacion

}  // namespace corro::tema
