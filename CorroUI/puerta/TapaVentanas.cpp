#include "CorroUI/puerta/TapaVentanas.h"

#include "CorroUI/tema/FondoVentana.h"
#include "CorroUI/tema/Theme.h"
#include "Plataforma/Escritorio/TemporaryActivation.h"
#include "Plataforma/Escritorio/TodosLosEscritorios.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTimer>

Q_LOGGING_CATEGORY(lcTapa, "tertulio.puerta")

namespace corro {

TapaVentanas::TapaVentanas(QObject* parent) : QObject(parent) {}

TapaVentanas::~TapaVentanas() { quitar(); }

std::unique_ptr<QQuickWindow> TapaVentanas::crearVentana(QQmlEngine& motor, const QString& vista,
                                                         const QVariantMap& propiedades) {
    auto ventana = std::make_unique<QQuickView>(&motor, nullptr);
    ventana->setResizeMode(QQuickView::SizeViewToRootObject);
    ventana->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ventana->setInitialProperties(propiedades);
    ventana->setSource(QUrl(QStringLiteral("qrc:/Tertulio/Interfaz/qml/puerta/") + vista + QStringLiteral(".qml")));
    for (const QQmlError& e : ventana->errors()) qCWarning(lcTapa).noquote() << e.toString();
    // No title bar shows it, but the desktop's window lists and screen readers name the window.
    if (const QQuickItem* raiz = ventana->rootObject()) ventana->setTitle(raiz->property("titulo").toString());
    prepararFondo(*ventana, Theme::delProceso().paleta().canvas);
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        QRect marco(QPoint(), ventana->size());
        marco.moveCenter(pantalla->availableGeometry().center());
        ventana->setPosition(marco.topLeft());
    }
    plataforma::enTodosLosEscritorios(*ventana);
    return ventana;
}

QList<QWindow*> TapaVentanas::escondidas() const {
    QList<QWindow*> r;
    for (const QPointer<QWindow>& w : escondidas_) {
        if (w) r << w.data();
    }
    return r;
}

void TapaVentanas::mostrar(const std::function<std::unique_ptr<QQuickWindow>()>& crear) {
    if (!ventana_) {
        ventana_ = crear();
        if (!ventana_) return;
        esconderLasDemas();
        // Every window that shows itself later is hidden as soon as it appears.
        qApp->installEventFilter(this);
        ventana_->show();
        ventana_->raise();
        frenteAnterior_ = plataforma::TemporaryActivation::begin(ventana_.get());
        return;
    }
    ventana_->show();
    ventana_->raise();
    ventana_->requestActivate();
}

void TapaVentanas::quitar() {
    if (!ventana_) return;
    qApp->removeEventFilter(this);
    ventana_->hide();
    ventana_.reset();
    const QList<QPointer<QWindow>> volver = std::exchange(escondidas_, {});
    for (const QPointer<QWindow>& w : volver) {
        if (w) w->show();
    }
    plataforma::TemporaryActivation::end(std::exchange(frenteAnterior_, std::nullopt));
}

void TapaVentanas::esconderLasDemas() {
    esconderPendiente_ = false;
    if (!ventana_) return;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        // Menus and tooltips come and go by themselves.
        if (w == ventana_.get() || !w->isVisible() || w->type() == Qt::Popup || w->type() == Qt::ToolTip) continue;
        w->hide();
        const bool yaEsta = std::any_of(escondidas_.begin(), escondidas_.end(),
                                        [w](const QPointer<QWindow>& e) { return e.data() == w; });
        if (!yaEsta) escondidas_ << QPointer<QWindow>(w);
    }
}

bool TapaVentanas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Show && objeto != ventana_.get() && objeto->isWindowType() && !esconderPendiente_) {
        // Hidden on the next turn of the loop: a window cannot be hidden from inside its own show.
        esconderPendiente_ = true;
        QTimer::singleShot(0, this, &TapaVentanas::esconderLasDemas);
    }
    return QObject::eventFilter(objeto, evento);
}

}  // namespace corro
