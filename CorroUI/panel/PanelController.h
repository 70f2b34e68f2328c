#pragma once

#include "CorroUI/modelo/Panel.h"
#include "CorroUI/panel/MuestrasArrastre.h"
#include "CorroUI/panel/OrbPlacement.h"
#include "CorroUI/panel/PanelState.h"
#include "CorroUI/panel/Puertos.h"
#include "CorroUI/panel/WindowSpring.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace plataforma {
class Preferencias;
}

namespace corro {

// The owner of the one floating window, the only code that moves, resizes, shows or hides it:
// the orb parked at a screen edge, or the panel opened beside it or hanging under the tray item.
// Closing is animated and can be interrupted by an open. Main thread only.
class PanelController : public QObject, public Panel {
    Q_OBJECT

public:
    // Seconds after which an open or close animation counts as done.
    static constexpr double duracionMuelle = 0.42;
    static constexpr double duracionSuave = 0.18;

    PanelController(std::unique_ptr<VentanaPanel> ventana, std::unique_ptr<Escritorio> escritorio,
                    std::unique_ptr<Fotogramas> fotogramas, std::unique_ptr<Animaciones> animaciones,
                    std::shared_ptr<plataforma::Preferencias> preferencias, QObject* parent = nullptr);
    ~PanelController() override;

    PanelState& state() { return state_; }
    VentanaPanel& ventana() { return *ventana_; }
    const OrbPlacement& placement() const { return placement_; }
    bool desdeBarra() const { return desdeBarra_; }
    bool vigilandoClicFuera() const { return clicFuera_; }
    bool resorteEnMarcha() const { return spring_.enMarcha(); }

    // The tray item's rectangle (y-up), when it is known.
    std::function<std::optional<Rect>()> anclaBarra;
    // Told true when the panel opens hanging from the tray item, false once such a panel closed.
    std::function<void(bool)> alColgarDeBarra;

    bool conOrbe() const override { return conOrbe_; }
    void setConOrbe(bool con) override;
    // Set while a recording runs and the tray item cannot be seen.
    bool orbeDeRespaldo() const { return orbeDeRespaldo_; }
    void setOrbeDeRespaldo(bool con);

    // The program's first showing: until then the window stays unmapped whatever the orbs do,
    // so that a panel open from the start is first seen as the panel, not as the orb it grows from.
    void show();
    // A panel open from the start (a new user's onboarding, a meeting under way): hanging from
    // the tray item when `deLaBandeja` (the desktop has a tray and the item's place is known),
    // where the program is found again; else beside the orb. The user did not open it as a menu,
    // so a click elsewhere leaves it open.
    void abrirAlArrancar(bool deLaBandeja);
    void expand() override;
    void collapse() override;
    void toggleFromMenuBar();
    void openFromMenuBar();
    void dragChanged() override;
    void dragEnded() override;

private:
    bool expandFromMenuBar(bool comoMenu = true);
    void collapseToMenuBar();
    void recoger(std::function<void()> completion);
    void terminarPendiente();
    void abrir();
    void focus();
    void soltarTeclado();
    void orbeCambiado();
    void screensChanged();
    void placeOrb();
    void moverA(Punto destino, Punto velocidad);
    void guardarPlacement();
    bool conAlgunOrbe() const { return conOrbe_ || orbeDeRespaldo_; }
    double duracion() const;
    // The orb's window on the display of the placement, else on the main one.
    Rect marcoOrbe() const;
    std::optional<PantallaEscritorio> pantallaGuardada() const;
    std::optional<PantallaEscritorio> pantallaDeLaVentana() const;
    void alPerderTeclado(bool haciaOtraPropia);

    std::unique_ptr<VentanaPanel> ventana_;
    std::unique_ptr<Escritorio> escritorio_;
    std::unique_ptr<Fotogramas> fotogramas_;
    std::unique_ptr<Animaciones> animaciones_;
    std::shared_ptr<plataforma::Preferencias> preferencias_;
    PanelState state_;
    bool conOrbe_ = true;
    bool orbeDeRespaldo_ = false;
    bool mostrado_ = false;
    OrbPlacement placement_;
    WindowSpring spring_;
    Punto dragOffset_;
    MuestrasArrastre dragSamples_;
    std::optional<Rect> openedFrame_;
    bool desdeBarra_ = false;
    bool clicFuera_ = false;
    std::function<void()> recogiendo_;
    qint64 generacion_ = 0;
};

}  // namespace corro
