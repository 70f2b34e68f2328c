#pragma once

#include "CorroUI/panel/Geometria.h"

#include <optional>

namespace corro {

class Fotogramas;
class VentanaPanel;

// Carries a window's origin to a target on a damped spring, one integration per display frame,
// and stops itself once the window rests there. Main thread only.
class WindowSpring {
public:
    static constexpr double stiffness = 224;
    static constexpr double damping = 23;

    explicit WindowSpring(Fotogramas& fotogramas) : fotogramas_(fotogramas) {}

    // Starts from the window's origin with `velocidad` (points per second); a spring already
    // running continues with the new values.
    void animate(VentanaPanel& ventana, Punto destino, Punto velocidad);
    // The window stays where it is.
    void parar();
    bool enMarcha() const;

    Punto destino() const { return destino_; }

private:
    void paso(double t);

    Fotogramas& fotogramas_;
    VentanaPanel* ventana_ = nullptr;
    Punto posicion_;
    Punto velocidad_;
    Punto destino_;
    std::optional<double> ultimo_;
};

}  // namespace corro
