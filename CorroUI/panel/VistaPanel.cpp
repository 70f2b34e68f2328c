#include "CorroUI/panel/VistaPanel.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/ajustes/ModeloAjustes.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/panel/PanelController.h"
#include "CorroUI/textos/Textos.h"

#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>

namespace corro {

VistaPanel::VistaPanel(AppModel& app, PanelController& panel, QObject* parent)
    : QObject(parent), app_(&app), panel_(&panel), ajustes_(std::make_unique<ModeloAjustes>(app)) {
    PanelState& s = panel.state();
    for (auto senal : {&PanelState::modeChanged, &PanelState::isOpenChanged, &PanelState::anchorChanged,
                       &PanelState::isDraggingChanged}) {
        connect(&s, senal, this, &VistaPanel::panelChanged);
    }
    for (auto senal : {&AppModel::derivadoChanged, &AppModel::enCursoChanged, &AppModel::arranqueChanged,
                       &AppModel::ajustesChanged}) {
        connect(&app, senal, this, &VistaPanel::modeloChanged);
    }
    connect(&app, &AppModel::orbLevelChanged, this, &VistaPanel::nivelChanged);
    soltar_.setSingleShot(true);
    soltar_.setInterval(esperaParaSoltar);
    connect(&soltar_, &QTimer::timeout, this, [this] {
        if (!sePuedeSoltar()) return;
        soltado_ = true;
        Q_EMIT soltarPanel();
    });
    connect(this, &VistaPanel::panelChanged, this, &VistaPanel::pensarEnSoltar);
    connect(this, &VistaPanel::modeloChanged, this, &VistaPanel::pensarEnSoltar);
}

bool VistaPanel::sePuedeSoltar() const {
    return !expandido() && !abierto() && !reunionEnCurso() && !configurando() && !(app_ && app_->ajustes());
}

void VistaPanel::pensarEnSoltar() {
    if (expandido()) soltado_ = false;
    if (soltado_ || !sePuedeSoltar()) {
        soltar_.stop();
        return;
    }
    if (!soltar_.isActive()) soltar_.start();
}

VistaPanel::~VistaPanel() = default;

bool VistaPanel::expandido() const { return panel_ && panel_->state().mode() == PanelState::Mode::expanded; }
bool VistaPanel::abierto() const { return panel_ && panel_->state().isOpen(); }
QPointF VistaPanel::ancla() const { return panel_ ? panel_->state().anchor() : QPointF(0.5, 0.5); }
bool VistaPanel::arrastrando() const { return panel_ && panel_->state().isDragging(); }
int VistaPanel::orbPhase() const { return app_ ? int(app_->orbPhase()) : 0; }
double VistaPanel::orbLevel() const { return app_ && app_->orbPhase() == OrbPhase::recording ? app_->orbLevel() : 0; }
bool VistaPanel::necesitaAlgo() const { return app_ && app_->necesitaAlgo(); }
QString VistaPanel::statusText() const { return app_ ? app_->statusText() : QString(); }
bool VistaPanel::configurando() const { return app_ && app_->arranque(); }
bool VistaPanel::reunionEnCurso() const { return app_ && app_->enCurso().has_value(); }

QObject* VistaPanel::app() const { return app_; }

QString VistaPanel::muestra() const {
    if (app_ && app_->arranque()) return QStringLiteral("arranque");
    if (app_ && app_->ajustes()) return QStringLiteral("ajustes");
    return QStringLiteral("pantalla");
}

ModeloArranque* VistaPanel::arranque() const { return app_ ? app_->arranque() : nullptr; }

QUrl VistaPanel::pantalla() const {
    if (!app_) return {};
    switch (app_->pantalla()) {
    case PantallaPanel::inicio: return QUrl(QStringLiteral("qrc:/Tertulio/Interfaz/qml/pantallas/InicioView.qml"));
    case PantallaPanel::grabando: return QUrl(QStringLiteral("qrc:/Tertulio/Interfaz/qml/pantallas/GrabandoView.qml"));
    case PantallaPanel::procesando:
        return QUrl(QStringLiteral("qrc:/Tertulio/Interfaz/qml/pantallas/ProcesandoView.qml"));
    }
    return {};
}

// Opening or closing shows and hides views, and a menu runs its own loop: the views ask for
// them from inside a click, so they run once that click has been delivered.
void VistaPanel::expand() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (panel_) panel_->expand();
        },
        Qt::QueuedConnection);
}

void VistaPanel::collapse() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (panel_) panel_->collapse();
        },
        Qt::QueuedConnection);
}

void VistaPanel::dragChanged() {
    if (panel_) panel_->dragChanged();
}

void VistaPanel::dragEnded() {
    if (panel_) panel_->dragEnded();
}

void VistaPanel::quit() {
    if (app_) lanzar(QStringLiteral("salir"), app_->quit());
}

bool VistaPanel::repetirConfiguracion() {
    if (!app_ || reunionEnCurso()) return false;
    app_->restartOnboarding();
    return true;
}

void VistaPanel::soloBandeja() {
    if (app_) app_->elegir(DondeVive::soloBarra);
}

void VistaPanel::abrirAjustes() {
    if (!app_ || configurando()) return;
    app_->abrirAjustes(PantallaAjustes::inicio);
}

void VistaPanel::menuOrbe() {
    QMetaObject::invokeMethod(this, &VistaPanel::mostrarMenuOrbe, Qt::QueuedConnection);
}

void VistaPanel::mostrarMenuOrbe() {
    QMenu menu;
    menu.addAction(loc("Abrir Tertulio"), this, &VistaPanel::expand);
    menu.addAction(loc("Repetir la configuración inicial"), this, &VistaPanel::repetirConfiguracion)
        ->setEnabled(!reunionEnCurso());
    menu.addAction(loc("Dejar solo en la bandeja"), this, &VistaPanel::soloBandeja);
    menu.addSeparator();
    menu.addAction(loc("Salir de Tertulio"), this, &VistaPanel::quit);
    menu.exec(QCursor::pos());
}

void VistaPanel::menuCabecera() {
    QMetaObject::invokeMethod(this, &VistaPanel::mostrarMenuCabecera, Qt::QueuedConnection);
}

void VistaPanel::mostrarMenuCabecera() {
    QMenu menu;
    QAction* ajustes = menu.addAction(loc("Ajustes…"), this, &VistaPanel::abrirAjustes);
    ajustes->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    ajustes->setEnabled(!configurando());
    menu.addSeparator();
    menu.addAction(loc("Salir de Tertulio"), this, &VistaPanel::quit);
    menu.exec(QCursor::pos());
}

bool VistaPanel::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || !expandido()) return QObject::eventFilter(objeto, evento);
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    if (tecla->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        // The settings take it first: back to their list, then closed; the panel stays open.
        if (!ajustes_->escape()) collapse();
        return true;
    }
    if (mods != Qt::ControlModifier) return QObject::eventFilter(objeto, evento);
    switch (tecla->key()) {
    case Qt::Key_W: collapse(); return true;
    case Qt::Key_Q: quit(); return true;
    case Qt::Key_Comma: abrirAjustes(); return true;
    default: return QObject::eventFilter(objeto, evento);
    }
}

void VistaPanel::moverPanel(QPointF d) {
    if (!panel_ || !expandido()) return;
    const Rect m = panel_->ventana().marco();
    // The view measures downwards; the panel's frame upwards.
    panel_->ventana().setOrigen({m.x + d.x(), m.y - d.y()});
}

}  // namespace corro
