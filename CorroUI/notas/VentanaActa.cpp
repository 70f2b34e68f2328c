#include "CorroUI/notas/VentanaActa.h"

#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/tema/RitmoCuadros.h"
#include "Plataforma/Escritorio/TemporaryActivation.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

#include <utility>

Q_LOGGING_CATEGORY(lcVentanaActa, "tertulio.ui.acta")

namespace corro {

VentanaActa::VentanaActa(AppModel& app, QObject* parent) : QObject(parent), app_(app) {}

VentanaActa::~VentanaActa() { delete ventana_.data(); }

void VentanaActa::enseñar(const ActaLista& acta, const std::optional<Reunion>& reunion) {
    id_ = acta.id;
    reunion_ = reunion;
    Q_EMIT contenidoChanged();
    // Without a display (a program run headless) there is no window to show, only the state.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) mostrar(acta.titulo);
    setVisible(true);
}

void VentanaActa::cerrar() {
    if (ventana_) ventana_->hide();
    setVisible(false);
}

bool VentanaActa::crearVentana() {
    if (!motor_) {
        motorPropio_ = std::make_unique<QQmlEngine>();
        motorPropio_->addImportPath(QStringLiteral(":/"));
        motor_ = motorPropio_.get();
    }
    QQmlComponent componente(motor_, QUrl(QStringLiteral("qrc:/Tertulio/Interfaz/qml/notas/VentanaActa.qml")));
    QObject* raiz = componente.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue<QObject*>(&app_)}});
    ventana_ = qobject_cast<QQuickWindow*>(raiz);
    if (!ventana_) {
        qCWarning(lcVentanaActa).noquote() << "no se pudo crear la ventana del acta:" << componente.errorString();
        delete raiz;
        return false;
    }
    new RitmoCuadros(*ventana_, QStringLiteral("acta"));
    // The user's close only hides it: the same window serves every later opening.
    connect(ventana_, &QWindow::visibleChanged, this, [this](bool visible) {
        // Closed: the front goes back to the window that had it before the notes came.
        if (!visible) plataforma::TemporaryActivation::end(std::exchange(frenteAnterior_, std::nullopt));
        setVisible(visible);
    });
    return true;
}

void VentanaActa::mostrar(const QString& titulo) {
    if (!ventana_ && !crearVentana()) return;
    ventana_->setProperty("idActa", id_.toString(QUuid::WithoutBraces));
    QMetaObject::invokeMethod(ventana_, "empezar");
    ventana_->setTitle(titulo);
    const bool llega = !ventana_->isVisible();
    if (llega) {
        // Centred only when it comes on screen; an open window stays where the user put it.
        if (const QScreen* pantalla = ventana_->screen()) {
            const QRect zona = pantalla->availableGeometry();
            ventana_->setPosition(zona.center() - QPoint(ventana_->width() / 2, ventana_->height() / 2));
        }
    }
    if (ventana_->windowStates() & Qt::WindowMinimized) {
        ventana_->showNormal();
    } else {
        ventana_->show();
    }
    ventana_->raise();
    // Opened from the tray or a notification while another program is in front: the notes come
    // to the front, and that program gets it back when they close.
    if (llega && !frenteAnterior_) {
        frenteAnterior_ = plataforma::TemporaryActivation::begin(ventana_.data());
    } else {
        ventana_->requestActivate();
    }
}

void VentanaActa::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Q_EMIT visibleChanged();
}

}  // namespace corro
