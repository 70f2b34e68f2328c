#pragma once

#include "CorroUI/modelo/Dependencias.h"
#include "CorroUI/modelo/DondeVive.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace plataforma {
class Preferencias;
}

namespace corro {

class CarpetaMarkdown;
class ConectaIAModelo;

// The onboarding: the services and preferences it works with, and the three ways it tells the
// application model what the user did. Main thread only.
class ModeloArranque : public QObject {
    Q_OBJECT
public:
    ModeloArranque(Dependencias dependencias, std::shared_ptr<plataforma::Preferencias> defaults, bool repitiendo,
                   QObject* parent = nullptr);

    const Dependencias& dependencias() const { return dependencias_; }
    const std::shared_ptr<plataforma::Preferencias>& defaults() const { return defaults_; }
    // Repeated from the settings or the orb: it may be cancelled, and then stores nothing.
    bool repitiendo() const { return repitiendo_; }

    // The onboarding finished (after storing that and applying the placement) or, when
    // repeating, was cancelled.
    std::function<void()> alTerminar;
    std::function<void(DondeVive)> alElegirDondeVive;
    // The user chose to use another account; the onboarding has already signed out.
    std::function<void()> alSalirDeLaCuenta;
    // The Markdown folder that the AI step shares with the settings.
    QPointer<CarpetaMarkdown> carpetaMarkdown;
    // The AI-connection model that the AI step shares with the settings.
    QPointer<ConectaIAModelo> conectaIA;

private:
    Dependencias dependencias_;
    std::shared_ptr<plataforma::Preferencias> defaults_;
    bool repitiendo_;
};

}  // namespace corro
