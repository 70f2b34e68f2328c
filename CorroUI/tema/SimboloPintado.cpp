#include "CorroUI/tema/SimboloPintado.h"

#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

namespace corro {

SimboloPintado::SimboloPintado(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setImplicitSize(tamano_, tamano_);
}

void SimboloPintado::setNombre(const QString& nombre) {
    if (nombre == nombre_) return;
    nombre_ = nombre;
    cambiado();
}

void SimboloPintado::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    cambiado();
}

void SimboloPintado::setTamano(qreal tamano) {
    if (qFuzzyCompare(tamano, tamano_)) return;
    tamano_ = tamano;
    setImplicitSize(tamano_, tamano_);
    cambiado();
}

void SimboloPintado::cambiado() {
    aRedibujar();
    Q_EMIT simboloChanged();
}

void SimboloPintado::aRedibujar() {
    redibujar_ = true;
    update();
}

QImage SimboloPintado::dibujar(const QString& nombre, const QColor& color, QSize caja) {
    if (nombre.isEmpty() || caja.isEmpty()) return {};
    QImageReader lector(QStringLiteral(":/Tertulio/Interfaz/imagenes/%1.svg").arg(nombre));
    QSize tamano = lector.size();
    if (!tamano.isValid()) return {};
    tamano.scale(caja, Qt::KeepAspectRatio);
    lector.setScaledSize(tamano);
    QImage imagen = lector.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (imagen.isNull()) return {};
    // The symbol's own colours give way to `color`, its shape and edges stay.
    QPainter tinte(&imagen);
    tinte.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tinte.fillRect(imagen.rect(), color);
    return imagen;
}

void SimboloPintado::geometryChange(const QRectF& nueva, const QRectF& vieja) {
    QQuickItem::geometryChange(nueva, vieja);
    if (nueva.size() != vieja.size()) aRedibujar();
}

void SimboloPintado::itemChange(ItemChange cambio, const ItemChangeData& dato) {
    QQuickItem::itemChange(cambio, dato);
    if (cambio == ItemDevicePixelRatioHasChanged) aRedibujar();
}

QSGNode* SimboloPintado::updatePaintNode(QSGNode* viejo, UpdatePaintNodeData*) {
    auto* nodo = static_cast<QSGImageNode*>(viejo);
    if (nodo && !redibujar_) return nodo;
    redibujar_ = false;
    const qreal escala = window()->effectiveDevicePixelRatio();
    const QRectF caja = boundingRect();
    const QImage imagen = dibujar(nombre_, color_, (caja.size() * escala).toSize());
    if (imagen.isNull()) {
        if (!nombre_.isEmpty()) qWarning("SimboloPintado: no symbol named %s", qPrintable(nombre_));
        delete nodo;
        return nullptr;
    }
    if (!nodo) {
        nodo = window()->createImageNode();
        nodo->setOwnsTexture(true);
        nodo->setFiltering(QSGTexture::Linear);
    }
    nodo->setTexture(window()->createTextureFromImage(imagen, QQuickWindow::TextureCanUseAtlas));
    const QSizeF medida = QSizeF(imagen.size()) / escala;
    nodo->setRect(QRectF(caja.center() - QPointF(medida.width() / 2, medida.height() / 2), medida));
    return nodo;
}

}  // namespace corro
