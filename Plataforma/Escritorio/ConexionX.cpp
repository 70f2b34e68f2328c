#include "Plataforma/Escritorio/ConexionX.h"

#include <QByteArray>

#include <xcb/xcb.h>

namespace plataforma {

std::optional<ConexionX::Falta> ConexionX::falta() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return Falta{Falta::Motivo::sinDisplay, {}};
    // Opened and closed again: Qt opens its own. A refused connection still has to be freed.
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    const bool fallida = xcb_connection_has_error(c) != 0;
    xcb_disconnect(c);
    if (fallida) return Falta{Falta::Motivo::nadieResponde, QString::fromLocal8Bit(display)};
    return std::nullopt;
}

}  // namespace plataforma
