#include "CorroUI/panel/WindowSpring.h"

#include "CorroUI/panel/Puertos.h"

#include <algorithm>

namespace corro {

void WindowSpring::animate(VentanaPanel& ventana, Punto destino, Punto velocidad) {
    ventana_ = &ventana;
    destino_ = destino;
    posicion_ = ventana.marco().origen();
    velocidad_ = velocidad;
    ultimo_.reset();
    if (!fotogramas_.enMarcha()) fotogramas_.arrancar([this](double t) { paso(t); });
}

void WindowSpring::parar() {
    fotogramas_.parar();
    ventana_ = nullptr;
}

bool WindowSpring::enMarcha() const { return fotogramas_.enMarcha(); }

void WindowSpring::paso(double t) {
    if (!ventana_) {
        fotogramas_.parar();
        return;
    }
    // A long pause between frames never becomes one long step.
    const double h = ultimo_ ? std::min(t - *ultimo_, 1.0 / 30) / 4 : 1.0 / 480;
    ultimo_ = t;
    for (int i = 0; i < 4; ++i) {
        velocidad_.x += (-(posicion_.x - destino_.x) * stiffness - velocidad_.x * damping) * h;
        velocidad_.y += (-(posicion_.y - destino_.y) * stiffness - velocidad_.y * damping) * h;
        posicion_.x += velocidad_.x * h;
        posicion_.y += velocidad_.y * h;
    }
    const double distancia = std::hypot(posicion_.x - destino_.x, posicion_.y - destino_.y);
    if (distancia < 0.5 && std::hypot(velocidad_.x, velocidad_.y) < 8) {
        ventana_->setOrigen(destino_);
        parar();
        return;
    }
    ventana_->setOrigen({redondear(posicion_.x), redondear(posicion_.y)});
}

}  // namespace corro
