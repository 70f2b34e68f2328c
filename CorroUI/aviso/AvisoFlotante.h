#pragma once

#include "CorroUI/panel/Puertos.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corro {

// The short notice shown near the top of the display under the pointer, above every window,
// never taking focus or clicks: it confirms or refuses a manual screenshot. Main thread only.
class AvisoFlotante : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(QString texto READ texto NOTIFY cambiado)
    Q_PROPERTY(bool ok READ ok NOTIFY cambiado)

public:
    enum class Tono { ok, fallo };

    // What the notice's window does: show the text in a tone, report its size, move, hide.
    class Ventana {
    public:
        virtual ~Ventana() = default;
        virtual void mostrar(const QString& texto, Tono tono) = 0;
        // The size the shown text needs, in points.
        virtual Punto tamano() const = 0;
        virtual void colocar(Punto origen) = 0;
        virtual void ocultar() = 0;
    };

    static constexpr double segundosPorDefecto = 1.8;
    // From the top of the visible frame, under the top bar.
    static constexpr double bajoLaBarra = 24;

    AvisoFlotante(std::unique_ptr<Ventana> ventana, std::unique_ptr<Escritorio> escritorio, QObject* parent = nullptr);

    // Shows the notice, or replaces the one shown, and hides it `segundos` after this call.
    void mostrar(const QString& texto, Tono tono, double segundos = segundosPorDefecto);
    void ocultar();
    bool visible() const { return visible_; }
    QString texto() const { return texto_; }
    bool ok() const { return tono_ == Tono::ok; }

    // Horizontally centred on the display that holds the pointer (else the main one), its top
    // 24 points under the top of the visible frame; none without any display.
    static std::optional<Punto> sitio(const Escritorio& escritorio, Punto tamano);

Q_SIGNALS:
    void cambiado();

private:
    std::unique_ptr<Ventana> ventana_;
    std::unique_ptr<Escritorio> escritorio_;
    QTimer cierre_;
    QString texto_;
    Tono tono_ = Tono::ok;
    bool visible_ = false;
};

}  // namespace corro
