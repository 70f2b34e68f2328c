#include "CorroUI/tema/FondoVentana.h"

#include "Plataforma/Escritorio/Compositor.h"

#include <QQuickWindow>

namespace corro {

bool prepararFondo(QQuickWindow& ventana, const QColor& opaco) {
    const bool transparente = plataforma::hayCompositor();
    if (transparente) {
        // A clear colour with alpha asks for an alpha buffer, which only a window not yet
        // created can get.
        QSurfaceFormat formato = ventana.format();
        formato.setAlphaBufferSize(8);
        ventana.setFormat(formato);
        ventana.setColor(Qt::transparent);
    } else {
        QColor c = opaco;
        c.setAlphaF(1);
        ventana.setColor(c);
    }
    return transparente;
}

}  // namespace corro
