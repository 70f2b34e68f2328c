#pragma once

#include "CorroCore/TextoEnum.h"

namespace plataforma {
class Preferencias;
}

namespace corro {

// Where the application lives: the menu bar and the floating orb (the default), or the menu bar only.
enum class DondeVive { barraYFlotante, soloBarra };

template <>
struct NombresEnum<DondeVive> {
    static constexpr std::array valores{ParNombre<DondeVive>{DondeVive::barraYFlotante, u"ambos"},
                                        ParNombre<DondeVive>{DondeVive::soloBarra, u"barra"}};
};

inline constexpr auto claveDondeVive = "corro.dondeVive";

// The stored choice: "barra" is the menu bar only; any other value, or none, is both.
DondeVive leerDondeVive(const plataforma::Preferencias& preferencias);

}  // namespace corro
