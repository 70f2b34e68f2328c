#pragma once

#include "CorroCore/pantalla/DecisionCaptura.h"
#include "CorroCore/pantalla/FirmaPantalla.h"

#include <QDateTime>

#include <optional>

namespace corro {

// The decision state of one run of the automatic screenshot loop: keeps a sample when the
// screen has settled, differs enough from the last kept screenshot, and that one is not too
// recent, up to a fixed number per run.
class VigilanteDePantalla {
public:
    struct Limites {
        double cambio = 0.2;             // share of cells changed against the last kept one
        double estable = 0.05;           // share of cells changed against the previous sample
        double separacionMinima = 45.0;  // seconds between two kept screenshots
        int tope = 12;                   // most screenshots kept
    };

    // A cell whose grey value moved by this much or less counts as unchanged.
    static constexpr int umbralCelda = 16;

    VigilanteDePantalla();
    explicit VigilanteDePantalla(Limites limites) : limites_(limites) {}

    const Limites& limites() const { return limites_; }
    int guardadas() const { return guardadas_; }
    bool pausado() const { return pausado_; }

    void pausar() { pausado_ = true; }
    void reanudar() { pausado_ = false; }

    // Decides on one sample; every sample becomes the motion reference of the next one.
    DecisionCaptura evaluar(const FirmaPantalla& muestra, const QDateTime& ahora);
    // Called once a screenshot that evaluar() approved was really stored, with the same
    // sample and date.
    void confirmar(const FirmaPantalla& muestra, const QDateTime& ahora);

private:
    DecisionCaptura decidir(const FirmaPantalla& muestra, const QDateTime& ahora) const;

    Limites limites_;
    int guardadas_ = 0;
    bool pausado_ = false;
    std::optional<FirmaPantalla> ultimaGuardada_;
    std::optional<FirmaPantalla> ultimaMuestra_;
    std::optional<QDateTime> instanteUltimaGuardada_;
};

}  // namespace corro
