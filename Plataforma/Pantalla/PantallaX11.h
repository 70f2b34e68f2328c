#pragma once

#include "Plataforma/Pantalla/Pantalla.h"

namespace plataforma {

// Screen grabs on an X11 session through the root window. A Wayland session, even with an X11
// server beside it, only shows its X11 clients to such a grab, so it counts as no access.
class PantallaX11 final : public Pantalla {
public:
    bool accesoConcedido() const override;
    std::uint32_t displayDelRaton() const override;
    std::optional<QImage> fotografiar(std::uint32_t display) const override;
};

}  // namespace plataforma
