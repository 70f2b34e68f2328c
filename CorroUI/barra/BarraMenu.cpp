#include "CorroUI/barra/BarraMenu.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/panel/AdaptadoresQt.h"
#include "CorroUI/panel/PanelController.h"
#include "CorroUI/textos/Textos.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

namespace corro {

using barra::Accion;
using barra::EntradaMenu;

namespace {

QIcon iconoDeMarca() {
    return QIcon::fromTheme(QStringLiteral("ai.brumaria.tertulio"), QIcon(QStringLiteral(":/Tertulio/Interfaz/imagenes/simbolo-barra.svg")));
}

}  // namespace

BarraMenu::BarraMenu(AppModel& app, PanelController* panel, QObject* parent)
    : QObject(parent), app_(app), panel_(panel), icono_(iconoDeMarca()) {
    icono_.setToolTip(QStringLiteral("Tertulio"));
    icono_.setContextMenu(&menu_);
    connect(&menu_, &QMenu::aboutToShow, this, &BarraMenu::rellenar);
    connect(&icono_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason razon) {
        if (razon == QSystemTrayIcon::Trigger && panel_) panel_->toggleFromMenuBar();
    });
    connect(&reloj_, &QTimer::timeout, this, &BarraMenu::pintar);
    connect(&app_, &AppModel::derivadoChanged, this, &BarraMenu::ajustarReloj);
    connect(&app_, &AppModel::enCursoChanged, this, &BarraMenu::ajustarReloj);
    // A tray that comes or goes shows or hides the fallback orb at once.
    connect(&bandeja_, &plataforma::PresenciaBandeja::cambiado, this, &BarraMenu::pintar);
    icono_.show();
    ajustarReloj();
}

void BarraMenu::ajustarReloj() {
    const std::chrono::milliseconds intervalo = app_.grabando() ? std::chrono::seconds(1) : intervaloEnReposo;
    if (reloj_.isActive() && reloj_.intervalAsDuration() == intervalo) return;
    reloj_.start(intervalo);
    pintar();
}

bool BarraMenu::bichoVisible() const { return bandeja_.hay() && icono_.isVisible(); }

std::optional<Rect> BarraMenu::ancla() const {
    const QRect g = icono_.geometry();
    QList<std::pair<Rect, Rect>> pantallas;
    for (const QScreen* p : QGuiApplication::screens()) pantallas.append({arriba(p->geometry()), arriba(p->availableGeometry())});
    if (g.isValid() && !g.isEmpty()) return barra::ancla(arriba(g), arriba(QCursor::pos()), pantallas);
    return barra::anclaSinIcono(arriba(QCursor::pos()), pantallas);
}

void BarraMenu::alSaberDonde(std::function<void(bool)> hecho) {
    buscarSitio_.disconnect();
    buscarSitio_.stop();
    const auto dentro = [this] { return icono_.geometry().topLeft() != QPoint(0, 0); };
    const QRect g = icono_.geometry();
    if (!bandeja_.hay() || !g.isValid() || g.isEmpty() || dentro()) {
        hecho(bandeja_.hay());
        return;
    }
    // Asked of the X server each time: the tray says nothing to the item when it takes it in.
    QElapsedTimer desde;
    desde.start();
    buscarSitio_.setInterval(10);
    connect(&buscarSitio_, &QTimer::timeout, this, [this, desde, dentro, hecho = std::move(hecho)] {
        const bool sabido = dentro();
        if (!sabido && !desde.hasExpired(std::chrono::milliseconds(esperaSitio).count())) return;
        // Kept past the disconnection, which lets go of this call's own copy.
        const std::function<void(bool)> avisar = hecho;
        buscarSitio_.stop();
        buscarSitio_.disconnect();
        avisar(sabido);
    });
    buscarSitio_.start();
}

void BarraMenu::pintar() {
    const barra::EstadoBarra estado = barra::EstadoBarra::de(app_, QDateTime::currentDateTimeUtc());
    // Without a tray the orb is the only way back in, whatever the user chose; while recording, an
    // item that cannot be seen needs the orb too.
    if (panel_) panel_->setOrbeDeRespaldo(!bandeja_.hay() || (app_.grabando() && !bichoVisible()));
    const QString ayuda = barra::ayuda(estado);
    if (icono_.toolTip() != ayuda) icono_.setToolTip(ayuda);
}

void BarraMenu::rellenar() {
    menu_.clear();
    const barra::EstadoBarra estado = barra::EstadoBarra::de(app_, QDateTime::currentDateTimeUtc());
    for (const EntradaMenu& e : barra::menu(estado)) {
        if (e.tipo == EntradaMenu::Tipo::separador) {
            menu_.addSeparator();
            continue;
        }
        // Titles can hold a meeting's own text: an ampersand there is not a mnemonic.
        QString titulo = e.titulo;
        titulo.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu_.addAction(titulo);
        a->setEnabled(e.activa);
        if (!e.atajo.isEmpty()) a->setShortcut(QKeySequence(e.atajo));
        if (!e.ayuda.isEmpty()) a->setToolTip(e.ayuda.toHtmlEscaped());
        if (e.archivada) {
            // The project's own knowledge-base symbol, and words for those who cannot see it.
            a->setIcon(QIcon(QStringLiteral(":/Tertulio/Interfaz/imagenes/cerebro.svg")));
            a->setStatusTip(loc("Guardada en tu cerebro"));
        }
        if (e.accion != Accion::ninguna) connect(a, &QAction::triggered, this, [this, e] { ejecutar(e); });
    }
}

void BarraMenu::ejecutar(const EntradaMenu& e) {
    switch (e.accion) {
    case Accion::grabar:
        lanzar(QStringLiteral("grabar desde la bandeja"), app_.grabar());
        if (panel_) panel_->openFromMenuBar();
        break;
    case Accion::terminar: lanzar(QStringLiteral("terminar desde la bandeja"), app_.terminar()); break;
    case Accion::capturar:
        lanzar(QStringLiteral("captura desde la bandeja"), [](QPointer<AppModel> app) -> QCoro::Task<void> {
            if (app) co_await app->capturarPantalla();
        }(&app_));
        break;
    case Accion::abrir:
        if (panel_) panel_->openFromMenuBar();
        break;
    case Accion::abrirActa: lanzar(QStringLiteral("abrir un acta desde la bandeja"), app_.abrirActa(e.reunion)); break;
    case Accion::ajustes:
        if (panel_) panel_->openFromMenuBar();
        app_.abrirAjustes(PantallaAjustes::inicio);
        break;
    case Accion::salir: lanzar(QStringLiteral("salir desde la bandeja"), app_.quit()); break;
    case Accion::ninguna: break;
    }
}

}  // namespace corro
