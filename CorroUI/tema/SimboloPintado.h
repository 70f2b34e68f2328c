#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corro {

// One of the interface's symbols (imagenes/<nombre>.svg) in one colour, fitted to the item with
// its aspect kept. It is drawn into a plain picture once per name, colour and size: a colour
// overlay would be one more shader for a software renderer to compile before the first frame
// that shows it, and one more pass with every frame after.
class SimboloPintado : public QQuickPaintedItem {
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

    void paint(QPainter* pintor) override;

    // The symbol in `color`, as large as fits in `caja` pixels; null when there is no such symbol.
    static QImage dibujar(const QString& nombre, const QColor& color, QSize caja);

Q_SIGNALS:
    void simboloChanged();

private:
    void cambiado();

    QString nombre_;
    QColor color_ = Qt::black;
    qreal tamano_ = 16;
};

}  // namespace corro
