#pragma once

#include "CorroCore/TextoEnum.h"

namespace corro {

// What the settings show in the panel: the list of cards, or the AI-connection screen.
enum class PantallaAjustes { inicio, conectaIA };

template <>
struct NombresEnum<PantallaAjustes> {
    using P = PantallaAjustes;
    static constexpr std::array valores{ParNombre<P>{P::inicio, u"inicio"}, ParNombre<P>{P::conectaIA, u"conectaIA"}};
};

}  // namespace corro
