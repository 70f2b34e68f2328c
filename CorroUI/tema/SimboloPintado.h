#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corro {

// One of the interface's symbols (imagenes/<nombre>.svg) in one colour, fitted to the item with
// its aspect kept. It is drawn into a plain picture once per name, colour and size: a colour
// overlay would be one more shader for a software renderer to compile before the first frame
// that shows it, and one more pass with every frame after. The picture goes into the scene's
// shared texture atlas, with the Images': a texture of its own is drawn by a shader variant of
// its own, which a software renderer compiles before the first frame.
class SimboloPintado : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY simboloChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY simboloChanged)
    // The side of the square the symbol asks for when nothing sizes it.
    Q_PROPERTY(qreal tamano READ tamano WRITE setTamano NOTIFY simboloChanged)

public:
    explicit SimboloPintado(QQuickItem* parent = nullptr);

    QString nombre() const { return nombre_; }
    void setNombre(const QString& nombre);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal tamano() const { return tamano_; }
    void setTamano(qreal tamano);

    // The symbol in `color`, as large as fits in `caja` pixels; null when there is no such symbol.
    static QImage dibujar(const QString& nombre, const QColor& color, QSize caja);

Q_SIGNALS:
    void simboloChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* viejo, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& nueva, const QRectF& vieja) override;
    void itemChange(ItemChange cambio, const ItemChangeData& dato) override;

private:
    void cambiado();
    // The picture is made again at the next synchronisation of the scene.
    void aRedibujar();

    QString nombre_;
    QColor color_ = Qt::black;
    qreal tamano_ = 16;
    // Whether the picture in the scene is out of date: set from the interface thread, read while
    // the scene is synchronised, when that thread waits.
    bool redibujar_ = true;
};

}  // namespace corro
