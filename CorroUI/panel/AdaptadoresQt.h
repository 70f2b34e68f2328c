#pragma once

#include "CorroUI/panel/Puertos.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWindow>

#include <optional>

class QScreen;

namespace corro {

// The ports of the panel controller over Qt, on the X11 desktop. Qt measures from the top; the
// controller from the bottom of the main display: this file is where the two meet.

// The line the two senses mirror about: the bottom of the main display in Qt's coordinates.
double altoDeEscritorio();
Rect arriba(const QRect& r);
QRect abajo(const Rect& r);
Punto arriba(QPoint p);

// A display's identity across unplugging: its maker, model and serial number when it reports
// them, else its connector's name.
QString identidadPantalla(const QString& fabricante, const QString& modelo, const QString& serie,
                          const QString& nombre);
PantallaEscritorio pantallaDe(const QScreen& pantalla);

class VentanaQt final : public VentanaPanel {
public:
    explicit VentanaQt(QWindow& ventana);
    ~VentanaQt() override;

    Rect marco() const override;
    void setMarco(const Rect& marco) override;
    void setOrigen(Punto origen) override;
    void delante() override;
    void fuera() override;
    bool visible() const override;
    void setAceptaTeclado(bool acepta) override;
    void tomarTeclado() override;
    bool tieneTeclado() const override;

private:
    QPointer<QWindow> ventana_;
    QMetaObject::Connection foco_;
    // A hidden window's frame, given to the X window only as it shows: every size asked of a
    // hidden window reaches the program again as a configure notice, after the showing, and an
    // old one (the orb's, before a panel opened from the start) resized the shown panel for a
    // moment on a busy machine.
    std::optional<QRect> pendiente_;
};

class EscritorioQt final : public Escritorio {
public:
    EscritorioQt();
    ~EscritorioQt() override;

    QList<PantallaEscritorio> pantallas() const override;
    std::optional<PantallaEscritorio> principal() const override;
    Punto raton() const override;
    double ahora() const override;
    bool reducirMovimiento() const override;
    bool hayModal() const override;

    // The desktop's setting for less motion; none reads as full motion.
    std::function<bool()> menosMovimiento;

private:
    void vigilar(QScreen* pantalla);
    void avisar();

    QElapsedTimer reloj_;
    QObject contexto_;
};

// A frame clock of its own pace: the window is drawn on demand, so no vsync drives it.
class FotogramasQt final : public Fotogramas {
public:
    FotogramasQt();
    void arrancar(std::function<void(double)> porFotograma) override;
    void parar() override;
    bool enMarcha() const override { return temporizador_.isActive(); }

private:
    QTimer temporizador_;
    QElapsedTimer reloj_;
    std::function<void(double)> porFotograma_;
};

class AnimacionesQt final : public Animaciones {
public:
    void alAcabar(double segundos, std::function<void()> hecho) override;

private:
    QObject contexto_;
};

}  // namespace corro
