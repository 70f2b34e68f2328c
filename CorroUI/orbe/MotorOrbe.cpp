#include "CorroUI/orbe/MotorOrbe.h"

#include <QQuickWindow>

namespace corro {

const std::array<const char*, OrbeDinamica::numUniformes>& MotorOrbe::nombres() {
    static const std::array<const char*, OrbeDinamica::numUniformes> n{
        "resX", "resY",  "time", "giro", "reachX", "reachY", "near",      "awake", "c1r",   "c1g",
        "c1b",  "c2r",   "c2g",  "c2b",      "c3r",    "c3g",    "c3b",       "escala", "wobble", "glow",
        "bleed", "highlight", "swirl", "orbit", "echoX", "echoY", "reveal", "contraste", "trail", "claro"};
    return n;
}

MotorOrbe::MotorOrbe(QQuickItem* parent) : QQuickItem(parent), dinamica_(false) {
    temporizador_.setTimerType(Qt::PreciseTimer);
    connect(&temporizador_, &QTimer::timeout, this, &MotorOrbe::fotograma);
    reloj_.start();
    connect(this, &QQuickItem::visibleChanged, this, &MotorOrbe::actualizarReloj);
}

MotorOrbe::~MotorOrbe() {
    if (ventana_) ventana_->removeEventFilter(this);
}

void MotorOrbe::setPhase(int fase) {
    if (fase < 0 || fase > int(OrbPhase::ready) || fase == phase()) return;
    dinamica_.setPhase(OrbPhase(fase));
    Q_EMIT entradasChanged();
    actualizarReloj();
}

void MotorOrbe::setLevel(double nivel) {
    if (nivel == dinamica_.level) return;
    dinamica_.level = nivel;
    Q_EMIT entradasChanged();
}

void MotorOrbe::setTextCount(int n) {
    if (n == textCount_) return;
    textCount_ = n;
    dinamica_.setTextCount(n);
    Q_EMIT entradasChanged();
}

void MotorOrbe::setPausedWhenIdle(bool p) {
    if (p == pausedWhenIdle_) return;
    pausedWhenIdle_ = p;
    Q_EMIT entradasChanged();
    actualizarReloj();
}

void MotorOrbe::setClaro(bool claro) {
    if (claro == dinamica_.claro()) return;
    dinamica_.setClaro(claro);
    Q_EMIT entradasChanged();
    if (!temporizador_.isActive()) pintar();
}

void MotorOrbe::setReducirMovimiento(bool r) {
    if (r == reducir_) return;
    reducir_ = r;
    // Asked for less motion before it ever moved: the orb starts revealed, without its spin-in.
    if (r && dinamica_.reveal == 0) dinamica_.quieto();
    Q_EMIT entradasChanged();
    actualizarReloj();
}

void MotorOrbe::setEfecto(QObject* efecto) {
    if (efecto == efecto_) return;
    efecto_ = efecto;
    Q_EMIT entradasChanged();
    pintar();
}

void MotorOrbe::itemChange(ItemChange cambio, const ItemChangeData& dato) {
    QQuickItem::itemChange(cambio, dato);
    if (cambio == ItemParentHasChanged) {
        vigilarAncestros();
        actualizarReloj();
    }
    if (cambio != ItemSceneChange) return;
    if (ventana_) ventana_->removeEventFilter(this);
    ventana_ = dato.window;
    if (ventana_) ventana_->installEventFilter(this);
    vigilarAncestros();
    actualizarReloj();
}

void MotorOrbe::vigilarAncestros() {
    // An orb inside the panel is hidden by its ancestors' opacity while the panel is folded:
    // it must wake when the panel fades in, every time it opens.
    for (const QMetaObject::Connection& c : ancestros_) disconnect(c);
    ancestros_.clear();
    for (QQuickItem* i = parentItem(); i; i = i->parentItem()) {
        ancestros_ << connect(i, &QQuickItem::opacityChanged, this, &MotorOrbe::actualizarReloj);
        ancestros_ << connect(i, &QQuickItem::parentChanged, this, &MotorOrbe::vigilarAncestros);
    }
}

void MotorOrbe::geometryChange(const QRectF& nueva, const QRectF& vieja) {
    QQuickItem::geometryChange(nueva, vieja);
    actualizarReloj();
}

bool MotorOrbe::eventFilter(QObject* objeto, QEvent* evento) {
    // Shown, hidden, covered or uncovered: the window's exposure says whether anyone can see it.
    if (objeto == ventana_ && (evento->type() == QEvent::Expose || evento->type() == QEvent::Show ||
                               evento->type() == QEvent::Hide)) {
        QMetaObject::invokeMethod(this, &MotorOrbe::actualizarReloj, Qt::QueuedConnection);
    }
    return false;
}

bool MotorOrbe::seVe() const {
    if (!ventana_ || !ventana_->isVisible() || !ventana_->isExposed() || !isVisible()) return false;
    for (const QQuickItem* i = this; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0) return false;
    }
    return true;
}

void MotorOrbe::actualizarReloj() {
    const bool visto = seVe();
    const OrbeDinamica::Ritmo r =
        OrbeDinamica::ritmo(dinamica_.phase(), std::min(width(), height()), visto, pausedWhenIdle_, reducir_);
    const bool antes = temporizador_.isActive();
    const int fpsAntes = fps();
    if (r.pausado) {
        temporizador_.stop();
        dinamica_.pausar();
    } else {
        fps_ = r.fps;
        // Rounded up: the orb is never drawn faster than its rate (8 ms would be 125 a second).
        temporizador_.setInterval((1000 + r.fps - 1) / r.fps);
        if (!antes) temporizador_.start();
    }
    if (fps() != fpsAntes) Q_EMIT ritmoChanged();
    if (!temporizador_.isActive()) {
        // An orb asleep on request shows its final look; one nobody sees yet keeps its spin-in
        // and grow-in for the moment it first shows.
        if (visto) dinamica_.quieto();
        pintar();
    }
}

void MotorOrbe::fotograma() {
    dinamica_.fotograma(double(reloj_.nsecsElapsed()) / 1e9, reducir_);
    pintar();
}

void MotorOrbe::pintar() {
    if (!efecto_) return;
    const double ppp = ventana_ ? ventana_->effectiveDevicePixelRatio() : 1.0;
    const OrbeDinamica::Uniformes u =
        dinamica_.uniformes(float(width() * ppp), float(height() * ppp), std::min(width(), height()));
    for (std::size_t i = 0; i < u.size(); ++i) efecto_->setProperty(nombres()[i], double(u[i]));
    ++fotogramas_;
}

}  // namespace corro
