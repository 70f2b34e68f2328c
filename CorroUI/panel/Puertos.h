#pragma once

#include "CorroUI/panel/Geometria.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace corro {

// What the panel controller needs of the one floating window. Coordinates are y-up points.
class VentanaPanel {
public:
    virtual ~VentanaPanel() = default;

    virtual Rect marco() const = 0;
    virtual void setMarco(const Rect& marco) = 0;
    virtual void setOrigen(Punto origen) = 0;
    // Shows the window in front of the others without activating the application.
    virtual void delante() = 0;
    virtual void fuera() = 0;
    virtual bool visible() const = 0;
    // Whether the window may take the keyboard; without it, it never takes focus.
    virtual void setAceptaTeclado(bool acepta) = 0;
    // Gives the window the keyboard (it must accept it).
    virtual void tomarTeclado() = 0;
    virtual bool tieneTeclado() const = 0;
    // Called when the window loses the keyboard: true when it went to another window of ours.
    std::function<void(bool haciaOtraPropia)> alPerderTeclado;
};

// One display: its identity (empty when it has none), its whole area and the part free of
// panels and docks.
struct PantallaEscritorio {
    QString id;
    Rect marco;
    Rect visible;
    bool operator==(const PantallaEscritorio&) const = default;
};

// The displays, the pointer and the desktop settings the controller reads afresh each time.
class Escritorio {
public:
    virtual ~Escritorio() = default;

    // In the system's order.
    virtual QList<PantallaEscritorio> pantallas() const = 0;
    virtual std::optional<PantallaEscritorio> principal() const = 0;
    virtual Punto raton() const = 0;
    // Monotonic seconds.
    virtual double ahora() const = 0;
    // The user asked for less motion.
    virtual bool reducirMovimiento() const = 0;
    // A modal window of ours is open.
    virtual bool hayModal() const = 0;
    // Called when displays are added, removed, moved or resized.
    std::function<void()> alCambiarPantallas;
};

// The animation clock: one callback per display frame with its time in seconds, while started.
class Fotogramas {
public:
    virtual ~Fotogramas() = default;
    virtual void arrancar(std::function<void(double)> porFotograma) = 0;
    virtual void parar() = 0;
    virtual bool enMarcha() const = 0;
};

// Runs `hecho` once the panel's open or close animation has logically finished.
class Animaciones {
public:
    virtual ~Animaciones() = default;
    virtual void alAcabar(double segundos, std::function<void()> hecho) = 0;
};

}  // namespace corro
