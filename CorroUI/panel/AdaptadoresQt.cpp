#include "CorroUI/panel/AdaptadoresQt.h"

#include "Plataforma/Escritorio/EstadoVentana.h"
#include "Plataforma/Escritorio/TodosLosEscritorios.h"

#include <QCursor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace corro {

double altoDeEscritorio() {
    const QScreen* principal = QGuiApplication::primaryScreen();
    if (!principal) return 0;
    const QRect g = principal->geometry();
    return g.y() + g.height();
}

Rect arriba(const QRect& r) { return voltear(Rect{double(r.x()), double(r.y()), double(r.width()), double(r.height())}, altoDeEscritorio()); }

QRect abajo(const Rect& r) {
    const Rect v = voltear(r, altoDeEscritorio());
    return {int(redondear(v.x)), int(redondear(v.y)), int(redondear(v.ancho)), int(redondear(v.alto))};
}

Punto arriba(QPoint p) { return voltear(Punto{double(p.x()), double(p.y())}, altoDeEscritorio()); }

QString identidadPantalla(const QString& fabricante, const QString& modelo, const QString& serie,
                          const QString& nombre) {
    if (serie.trimmed().isEmpty()) return nombre;
    return fabricante.trimmed() + QLatin1Char('-') + modelo.trimmed() + QLatin1Char('-') + serie.trimmed();
}

PantallaEscritorio pantallaDe(const QScreen& pantalla) {
    return {identidadPantalla(pantalla.manufacturer(), pantalla.model(), pantalla.serialNumber(), pantalla.name()),
            arriba(pantalla.geometry()), arriba(pantalla.availableGeometry())};
}

VentanaQt::VentanaQt(QWindow& ventana) : ventana_(&ventana) {
    // Losing the keyboard: to another window of ours when one takes it, else to another program.
    foco_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &ventana, [this](QWindow* nueva) {
        if (!ventana_ || nueva == ventana_.data() || !alPerderTeclado) return;
        alPerderTeclado(nueva != nullptr);
    });
}

VentanaQt::~VentanaQt() { QObject::disconnect(foco_); }

Rect VentanaQt::marco() const {
    if (!ventana_) return {};
    return arriba(pendiente_ && !ventana_->isVisible() ? *pendiente_ : ventana_->geometry());
}

void VentanaQt::setMarco(const Rect& marco) {
    if (!ventana_) return;
    const QRect g = abajo(marco);
    if (ventana_->isVisible()) {
        pendiente_.reset();
        ventana_->setGeometry(g);
    } else {
        pendiente_ = g;
        // A hidden window's views take the new size at once: the display server confirms it only
        // once the window shows, and the first frame would be drawn at the old size.
        if (auto* vista = qobject_cast<QQuickWindow*>(ventana_.data())) vista->contentItem()->setSize(g.size());
    }
    if (ventana_->format().hasAlpha()) return;
    // Without a compositor the window is opaque: its shape keeps to what is drawn, the orb's
    // circle or the panel inside its shadow margin.
    constexpr int margen = 32;
    const bool orbe = g.width() <= 2 * margen + 12;
    ventana_->setMask(orbe ? QRegion(QRect(QPoint(), g.size()), QRegion::Ellipse)
                           : QRegion(QRect(QPoint(), g.size()).adjusted(margen, margen, -margen, -margen)));
}

void VentanaQt::setOrigen(Punto origen) {
    if (!ventana_) return;
    const Rect m = marco();
    if (!ventana_->isVisible()) {
        setMarco({origen.x, origen.y, m.ancho, m.alto});
        return;
    }
    ventana_->setPosition(abajo({origen.x, origen.y, m.ancho, m.alto}).topLeft());
}

void VentanaQt::delante() {
    if (!ventana_) return;
    // A window manager forgets the workspaces and states of a window it saw withdrawn, and may
    // do so after they were set again for the next showing: asked again once shown.
    const bool oculta = !ventana_->isVisible();
    if (oculta) plataforma::enTodosLosEscritorios(*ventana_);
    if (oculta && pendiente_) ventana_->setGeometry(*std::exchange(pendiente_, std::nullopt));
    ventana_->show();
    ventana_->raise();
    if (oculta) {
        plataforma::pedirTodosLosEscritorios(*ventana_);
        plataforma::pedirEstados(*ventana_, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    }
}

void VentanaQt::fuera() {
    if (ventana_) ventana_->hide();
}

bool VentanaQt::visible() const { return ventana_ && ventana_->isVisible(); }

void VentanaQt::setAceptaTeclado(bool acepta) {
    if (ventana_) ventana_->setFlag(Qt::WindowDoesNotAcceptFocus, !acepta);
}

void VentanaQt::tomarTeclado() {
    if (ventana_ && !(ventana_->flags() & Qt::WindowDoesNotAcceptFocus)) ventana_->requestActivate();
}

bool VentanaQt::tieneTeclado() const { return ventana_ && ventana_->isActive(); }

EscritorioQt::EscritorioQt() {
    reloj_.start();
    for (QScreen* p : QGuiApplication::screens()) vigilar(p);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &contexto_, [this](QScreen* p) {
        vigilar(p);
        avisar();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &contexto_, [this] { avisar(); });
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &contexto_, [this] { avisar(); });
}

EscritorioQt::~EscritorioQt() = default;

void EscritorioQt::vigilar(QScreen* pantalla) {
    QObject::connect(pantalla, &QScreen::geometryChanged, &contexto_, [this] { avisar(); });
    QObject::connect(pantalla, &QScreen::availableGeometryChanged, &contexto_, [this] { avisar(); });
}

void EscritorioQt::avisar() {
    if (alCambiarPantallas) alCambiarPantallas();
}

QList<PantallaEscritorio> EscritorioQt::pantallas() const {
    QList<PantallaEscritorio> lista;
    for (const QScreen* p : QGuiApplication::screens()) lista << pantallaDe(*p);
    return lista;
}

std::optional<PantallaEscritorio> EscritorioQt::principal() const {
    if (const QScreen* p = QGuiApplication::primaryScreen()) return pantallaDe(*p);
    return std::nullopt;
}

Punto EscritorioQt::raton() const { return arriba(QCursor::pos()); }

double EscritorioQt::ahora() const { return double(reloj_.nsecsElapsed()) / 1e9; }

bool EscritorioQt::reducirMovimiento() const { return menosMovimiento && menosMovimiento(); }

bool EscritorioQt::hayModal() const { return QGuiApplication::modalWindow() != nullptr; }

FotogramasQt::FotogramasQt() {
    temporizador_.setTimerType(Qt::PreciseTimer);
    temporizador_.setInterval(16);
    QObject::connect(&temporizador_, &QTimer::timeout, [this] {
        // The callback may stop the clock; keep it alive for this call.
        const auto f = porFotograma_;
        if (f) f(double(reloj_.nsecsElapsed()) / 1e9);
    });
    reloj_.start();
}

void FotogramasQt::arrancar(std::function<void(double)> porFotograma) {
    porFotograma_ = std::move(porFotograma);
    temporizador_.start();
}

void FotogramasQt::parar() {
    temporizador_.stop();
    porFotograma_ = nullptr;
}

void AnimacionesQt::alAcabar(double segundos, std::function<void()> hecho) {
    QTimer::singleShot(int(segundos * 1000), &contexto_, std::move(hecho));
}

}  // namespace corro
