#include "CorroUI/panel/EntradaFlotante.h"

#include "CorroUI/panel/VentanaFlotante.h"
#include "CorroUI/tema/TablaTema.h"
#include "Plataforma/Escritorio/EntradaVentana.h"

#include <QPainterPath>
#include <QQuickItem>
#include <QQuickWindow>

namespace corro {

EntradaFlotante::EntradaFlotante(QQuickWindow& ventana) : QObject(&ventana), ventana_(ventana) {
    // Each frame: the panel's scale moves with its animation, not with any signal of the window.
    connect(&ventana_, &QQuickWindow::afterAnimating, this, &EntradaFlotante::seguir);
    connect(&ventana_, &QWindow::widthChanged, this, &EntradaFlotante::seguir);
    connect(&ventana_, &QWindow::heightChanged, this, &EntradaFlotante::seguir);
    // The first shape once the window exists.
    QMetaObject::invokeMethod(this, &EntradaFlotante::seguir, Qt::QueuedConnection);
}

QRegion EntradaFlotante::calcular() {
    namespace m = tema::metricas;
    const QSize tamano = ventana_.size();
    if (tamano.width() <= m::orbWindow && tamano.height() <= m::orbWindow) return formaFlotante(tamano);
    if (!marco_) marco_ = ventana_.contentItem()->findChild<QQuickItem*>(QStringLiteral("marcoPanel"));
    // Until the panel's view is made, the outline it will have.
    if (!marco_ || !marco_->isVisible()) return formaFlotante(tamano);
    const QRectF dibujado = marco_->mapRectToScene(marco_->boundingRect());
    const double escala = marco_->width() > 0 ? dibujado.width() / marco_->width() : 1;
    QPainterPath panel;
    panel.addRoundedRect(dibujado, m::panelCorner * escala, m::panelCorner * escala);
    // Never nothing: an empty shape would give the whole window its clicks back.
    const QRegion zona(panel.toFillPolygon().toPolygon());
    return zona.isEmpty() ? QRegion(dibujado.center().toPoint().x(), dibujado.center().toPoint().y(), 1, 1) : zona;
}

void EntradaFlotante::seguir() {
    if (!ventana_.handle()) return;
    const QRegion zona = calcular();
    if (zona == zona_) return;
    zona_ = zona;
    plataforma::recibirSoloEn(ventana_, zona_);
}

}  // namespace corro
