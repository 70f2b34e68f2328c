#include "CorroUI/tema/SimboloPintado.h"

#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>

namespace corro {

SimboloPintado::SimboloPintado(QQuickItem* parent) : QQuickPaintedItem(parent) {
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
    update();
    Q_EMIT simboloChanged();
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

void SimboloPintado::paint(QPainter* pintor) {
    const qreal escala = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QRectF caja = boundingRect();
    QImage imagen = dibujar(nombre_, color_, (caja.size() * escala).toSize());
    if (imagen.isNull()) {
        if (!nombre_.isEmpty()) qWarning("SimboloPintado: no symbol named %s", qPrintable(nombre_));
        return;
    }
    imagen.setDevicePixelRatio(escala);
    const QSizeF medida = imagen.deviceIndependentSize();
    pintor->drawImage(QPointF(caja.center().x() - medida.width() / 2, caja.center().y() - medida.height() / 2), imagen);
}

}  // namespace corro
