#include "CorroUI/panel/PanelController.h"

#include "CorroUI/panel/GeometriaPanel.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QPointer>

namespace corro {

using namespace geometria;
using Mode = PanelState::Mode;

PanelController::PanelController(std::unique_ptr<VentanaPanel> ventana, std::unique_ptr<Escritorio> escritorio,
                                 std::unique_ptr<Fotogramas> fotogramas, std::unique_ptr<Animaciones> animaciones,
                                 std::shared_ptr<plataforma::Preferencias> preferencias, QObject* parent)
    : QObject(parent),
      ventana_(std::move(ventana)),
      escritorio_(std::move(escritorio)),
      fotogramas_(std::move(fotogramas)),
      animaciones_(std::move(animaciones)),
      preferencias_(std::move(preferencias)),
      placement_(OrbPlacement::cargar(*preferencias_)),
      spring_(*fotogramas_) {
    ventana_->setMarco(marcoOrbe());
    QPointer<PanelController> yo(this);
    escritorio_->alCambiarPantallas = [yo] {
        if (yo) yo->screensChanged();
    };
    ventana_->alPerderTeclado = [yo](bool haciaOtraPropia) {
        if (yo) yo->alPerderTeclado(haciaOtraPropia);
    };
}

PanelController::~PanelController() {
    spring_.parar();
    escritorio_->alCambiarPantallas = nullptr;
    ventana_->alPerderTeclado = nullptr;
}

void PanelController::setConOrbe(bool con) {
    if (con == conOrbe_) return;
    conOrbe_ = con;
    orbeCambiado();
}

void PanelController::setOrbeDeRespaldo(bool con) {
    if (con == orbeDeRespaldo_) return;
    orbeDeRespaldo_ = con;
    orbeCambiado();
}

void PanelController::show() {
    mostrado_ = true;
    if (conAlgunOrbe() || state_.mode() == Mode::expanded) ventana_->delante();
}

void PanelController::terminarPendiente() {
    if (!recogiendo_) return;
    const std::function<void()> pendiente = std::move(recogiendo_);
    recogiendo_ = nullptr;
    pendiente();
}

double PanelController::duracion() const {
    return escritorio_->reducirMovimiento() ? duracionSuave : duracionMuelle;
}

void PanelController::focus() {
    ventana_->setAceptaTeclado(true);
    ventana_->tomarTeclado();
}

void PanelController::abrir() {
    state_.setIsOpen(false);
    state_.setMode(Mode::expanded);
    ventana_->setAceptaTeclado(true);
}

void PanelController::expand() {
    terminarPendiente();
    if (state_.mode() == Mode::expanded) {
        focus();
        return;
    }
    if (!conAlgunOrbe() && expandFromMenuBar()) return;
    spring_.parar();
    const Rect f = ventana_->marco();
    const Rect v = visibleDe(pantallaDeLaVentana(), *escritorio_);
    const Rect marco = junto(f, v, placement_.edge);
    const Punto a = OrbPlacement::anchor(f.centro(), marco);
    state_.setAnchor({a.x, a.y});
    abrir();
    ventana_->setMarco(marco);
    openedFrame_ = marco;
    ventana_->delante();
    focus();
    state_.setIsOpen(true);
}

void PanelController::toggleFromMenuBar() {
    terminarPendiente();
    if (state_.mode() == Mode::expanded) {
        collapse();
    } else if (!expandFromMenuBar()) {
        expand();
    }
}

void PanelController::openFromMenuBar() {
    terminarPendiente();
    if (state_.mode() == Mode::collapsed) {
        if (!expandFromMenuBar()) expand();
    } else {
        focus();
    }
}

void PanelController::abrirAlArrancar(bool deLaBandeja) {
    if (deLaBandeja && expandFromMenuBar(false)) return;
    expand();
}

bool PanelController::expandFromMenuBar(bool comoMenu) {
    terminarPendiente();
    if (state_.mode() != Mode::collapsed || !anclaBarra) return false;
    const std::optional<Rect> r = anclaBarra();
    if (!r || r->ancho <= 0) return false;
    spring_.parar();
    std::optional<PantallaEscritorio> s;
    for (const PantallaEscritorio& p : escritorio_->pantallas()) {
        if (p.marco.corta(*r)) {
            s = p;
            break;
        }
    }
    if (!s) s = escritorio_->principal();
    const Rect v = s ? s->visible : visibleDe(std::nullopt, *escritorio_);
    const BordeBarra borde = bordeBarra(*r, s ? s->marco : v, v);
    const Rect marco = deLaBarra(*r, borde, v);
    const Punto a = OrbPlacement::anchor({r->midX(), borde.y}, marco);
    state_.setAnchor({a.x, a.y});
    abrir();
    desdeBarra_ = true;
    ventana_->setMarco(marco);
    openedFrame_ = marco;
    ventana_->delante();
    focus();
    state_.setIsOpen(true);
    // A click elsewhere closes a panel the user opened from the tray, as a menu would.
    clicFuera_ = comoMenu;
    if (alColgarDeBarra) alColgarDeBarra(true);
    return true;
}

void PanelController::alPerderTeclado(bool haciaOtraPropia) {
    if (!clicFuera_ || haciaOtraPropia || escritorio_->hayModal()) return;
    collapse();
}

void PanelController::soltarTeclado() {
    const bool tenia = ventana_->tieneTeclado();
    ventana_->setAceptaTeclado(false);
    // Giving the keyboard up must not count as a click elsewhere.
    if (tenia) {
        const bool vigilando = clicFuera_;
        clicFuera_ = false;
        ventana_->fuera();
        ventana_->delante();
        clicFuera_ = vigilando;
    }
}

void PanelController::collapse() {
    if (state_.mode() != Mode::expanded || recogiendo_) return;
    clicFuera_ = false;
    if (desdeBarra_ || !conOrbe_) {
        collapseToMenuBar();
        return;
    }
    soltarTeclado();
    const Rect f = ventana_->marco();
    const std::optional<PantallaEscritorio> pantalla = pantallaDeLaVentana();
    const Rect v = visibleDe(pantalla, *escritorio_);
    if (openedFrame_ && !(*openedFrame_ == f)) {
        // The user moved the panel by its header: the orb takes its place.
        placement_ = donde(f, v, pantalla && !pantalla->id.isEmpty() ? std::optional(pantalla->id) : std::nullopt);
        guardarPlacement();
    }
    const Punto t = placement_.spot(v);
    const Punto a = OrbPlacement::anchor({t.x + OrbPlacement::lado / 2, t.y + OrbPlacement::lado / 2}, f);
    state_.setAnchor({a.x, a.y});
    QPointer<PanelController> yo(this);
    recoger([yo, f, a, t] {
        if (!yo) return;
        yo->state_.setMode(Mode::collapsed);
        constexpr double medio = OrbPlacement::lado / 2;
        yo->ventana_->setMarco({f.minX() + a.x * f.ancho - medio, f.maxY() - a.y * f.alto - medio,
                                OrbPlacement::lado, OrbPlacement::lado});
        yo->moverA(t, {});
        yo->openedFrame_.reset();
    });
}

void PanelController::collapseToMenuBar() {
    soltarTeclado();
    const Rect f = ventana_->marco();
    const std::optional<PantallaEscritorio> s = pantallaDeLaVentana();
    const Rect v = visibleDe(s, *escritorio_);
    Punto p{f.midX(), f.maxY()};
    if (anclaBarra) {
        // The panel goes back into the tray's edge it came from.
        if (const std::optional<Rect> r = anclaBarra()) p = {r->midX(), bordeBarra(*r, s ? s->marco : v, v).y};
    }
    const Punto a = OrbPlacement::anchor(p, f);
    state_.setAnchor({a.x, a.y});
    const bool colgaba = desdeBarra_;
    desdeBarra_ = false;
    QPointer<PanelController> yo(this);
    recoger([yo, colgaba] {
        if (!yo) return;
        yo->state_.setMode(Mode::collapsed);
        yo->openedFrame_.reset();
        yo->ventana_->setMarco(yo->marcoOrbe());
        if (!yo->conAlgunOrbe()) yo->ventana_->fuera();
        if (colgaba && yo->alColgarDeBarra) yo->alColgarDeBarra(false);
    });
}

void PanelController::recoger(std::function<void()> completion) {
    const qint64 g = ++generacion_;
    recogiendo_ = std::move(completion);
    state_.setIsOpen(false);
    QPointer<PanelController> yo(this);
    animaciones_->alAcabar(duracion(), [yo, g] {
        if (!yo || yo->generacion_ != g || !yo->recogiendo_) return;
        yo->terminarPendiente();
    });
}

void PanelController::orbeCambiado() {
    if (state_.mode() != Mode::collapsed) return;
    if (!conAlgunOrbe()) {
        spring_.parar();
        ventana_->fuera();
        return;
    }
    ventana_->setMarco(marcoOrbe());
    if (mostrado_) ventana_->delante();
}

void PanelController::screensChanged() {
    if (state_.mode() == Mode::expanded) {
        if (desdeBarra_) {
            collapse();
            return;
        }
        const std::optional<PantallaEscritorio> s = pantallaDeLaVentana();
        const Rect v = visibleDe(s ? s : escritorio_->principal(), *escritorio_);
        const Rect f = ventana_->marco();
        if (f.corta(v)) return;
        const Rect marco = junto(f, v, placement_.edge);
        ventana_->setMarco(marco);
        openedFrame_ = marco;
        return;
    }
    if (conAlgunOrbe()) placeOrb();
}

void PanelController::placeOrb() { moverA(placement_.spot(visibleDe(pantallaGuardada(), *escritorio_)), {}); }

void PanelController::moverA(Punto destino, Punto velocidad) {
    if (escritorio_->reducirMovimiento()) {
        spring_.parar();
        ventana_->setOrigen(destino);
    } else {
        spring_.animate(*ventana_, destino, velocidad);
    }
}

void PanelController::dragChanged() {
    const Punto m = escritorio_->raton();
    if (!state_.isDragging()) {
        spring_.parar();
        state_.setIsDragging(true);
        const Punto o = ventana_->marco().origen();
        dragOffset_ = {m.x - o.x, m.y - o.y};
        dragSamples_.vaciar();
    }
    ventana_->setOrigen({m.x - dragOffset_.x, m.y - dragOffset_.y});
    dragSamples_.anadir(escritorio_->ahora(), m);
}

void PanelController::dragEnded() {
    if (!state_.isDragging()) return;
    state_.setIsDragging(false);
    const Punto v = dragSamples_.velocidad(escritorio_->ahora());
    const Rect f = ventana_->marco();
    const QList<PantallaEscritorio> pantallas = escritorio_->pantallas();
    std::optional<PantallaEscritorio> s = pantallaConPunto(pantallas, f.centro());
    if (!s) s = pantallaDe(pantallas, f);
    std::optional<QString> id;
    if (s && !s->id.isEmpty()) id = s->id;
    const Lanzamiento l = lanzar(f, v, visibleDe(s, *escritorio_), id);
    placement_ = l.placement;
    guardarPlacement();
    moverA(l.destino, v);
}

void PanelController::guardarPlacement() { placement_.guardar(*preferencias_); }

std::optional<PantallaEscritorio> PanelController::pantallaGuardada() const {
    return pantallaConId(escritorio_->pantallas(), placement_.screenID);
}

std::optional<PantallaEscritorio> PanelController::pantallaDeLaVentana() const {
    return pantallaDe(escritorio_->pantallas(), ventana_->marco());
}

Rect PanelController::marcoOrbe() const {
    const std::optional<PantallaEscritorio> s = pantallaGuardada();
    const Punto o = placement_.spot(visibleDe(s ? s : escritorio_->principal(), *escritorio_));
    return {o.x, o.y, OrbPlacement::lado, OrbPlacement::lado};
}

}  // namespace corro
