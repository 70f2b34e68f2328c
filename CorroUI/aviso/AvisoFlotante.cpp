#include "CorroUI/aviso/AvisoFlotante.h"

#include "CorroUI/panel/GeometriaPanel.h"

namespace corro {

AvisoFlotante::AvisoFlotante(std::unique_ptr<Ventana> ventana, std::unique_ptr<Escritorio> escritorio, QObject* parent)
    : QObject(parent), ventana_(std::move(ventana)), escritorio_(std::move(escritorio)) {
    cierre_.setSingleShot(true);
    cierre_.setTimerType(Qt::PreciseTimer);
    connect(&cierre_, &QTimer::timeout, this, &AvisoFlotante::ocultar);
}

std::optional<Punto> AvisoFlotante::sitio(const Escritorio& escritorio, Punto tamano) {
    std::optional<PantallaEscritorio> p = geometria::pantallaConPunto(escritorio.pantallas(), escritorio.raton());
    if (!p) p = escritorio.principal();
    if (!p) return std::nullopt;
    return Punto{p->visible.midX() - tamano.x / 2, p->visible.maxY() - tamano.y - bajoLaBarra};
}

void AvisoFlotante::mostrar(const QString& texto, Tono tono, double segundos) {
    texto_ = texto;
    tono_ = tono;
    Q_EMIT cambiado();
    ventana_->mostrar(texto, tono);
    // Without any display the notice stays where it last was.
    if (const auto origen = sitio(*escritorio_, ventana_->tamano())) ventana_->colocar(*origen);
    visible_ = true;
    // Each notice restarts the wait, so an older one never hides a newer one.
    cierre_.start(int(segundos * 1000));
}

void AvisoFlotante::ocultar() {
    cierre_.stop();
    ventana_->ocultar();
    visible_ = false;
}

}  // namespace corro
