#pragma once

#include "CorroUI/aviso/AvisoFlotante.h"

#include <QPointer>
#include <QQuickWindow>
#include <QRegion>
#include <QUrl>

#include <memory>

class QQmlEngine;

namespace corro {

class VistaPanel;

// The floating window: a frameless tool window above the others, on every workspace, that no
// taskbar or pager lists and that takes the keyboard only while the panel is open. See-through
// while a compositor runs; without one, opaque (the orb's night, the panel's own colour) and cut
// to the orb's circle or the panel's rounded outline.
std::unique_ptr<QQuickWindow> crearVentanaFlotante();
// The floating window's outline at this size: the orb's circle, or the panel inside its margin.
QRegion formaFlotante(QSize tamano);
// The colour that stands for clear in that window when nothing composites it.
QColor fondoFlotante(QSize tamano);
// Puts `qml` (a component of the interface module) into `ventana` with these initial
// properties; false, with the reason logged, when it cannot be built.
bool cargarEn(QQuickWindow& ventana, QQmlEngine& motor, const QUrl& qml, const QVariantMap& propiedades);

// The floating notice's window, over the notice's view.
class VentanaAvisoQt final : public AvisoFlotante::Ventana {
public:
    explicit VentanaAvisoQt(QQmlEngine& motor);
    // The notice whose texts the view shows; the view itself is built when first shown.
    void enlazar(AvisoFlotante& aviso);

    void mostrar(const QString& texto, AvisoFlotante::Tono tono) override;
    Punto tamano() const override;
    void colocar(Punto origen) override;
    void ocultar() override;
    QQuickWindow& ventana() { return *ventana_; }

private:
    QQmlEngine& motor_;
    std::unique_ptr<QQuickWindow> ventana_;
    QPointer<AvisoFlotante> aviso_;
    bool hecha_ = false;
    Punto tamano_{};
};

}  // namespace corro
