#include "CorroUI/aplicacion/Aplicacion.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/aviso/AvisoFlotante.h"
#include "CorroUI/barra/BarraMenu.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/modelo/NotificadorSistema.h"
#include "CorroUI/panel/AdaptadoresQt.h"
#include "CorroUI/panel/PanelController.h"
#include "CorroUI/panel/VentanaFlotante.h"
#include "CorroUI/panel/VistaPanel.h"
#include "CorroUI/puerta/MontajePuerta.h"
#include "CorroUI/puerta/VentanaPuerta.h"
#include "CorroUI/tema/SeguirApariencia.h"
#include "CorroUI/tema/Theme.h"
#include "Plataforma/Atajo/AtajoGlobal.h"
#include "Plataforma/Escritorio/Despertador.h"
#include "Plataforma/Escritorio/MenosMovimiento.h"

#include <QDateTime>
#include <QEvent>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <malloc.h>

namespace corro {

Q_LOGGING_CATEGORY(lcArranque, "tertulio.arranque", QtWarningMsg)

namespace {

// Logs the moment the window is first exposed (mapped on screen): what a start-up's first frame
// is measured against. Goes with that first exposure.
class PrimeraExposicion final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Expose && static_cast<QWindow*>(objeto)->isExposed()) {
            qCInfo(lcArranque) << "ventana expuesta" << QDateTime::currentMSecsSinceEpoch();
            objeto->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

Aplicacion::Aplicacion(std::function<Dependencias()> crear, std::shared_ptr<plataforma::Preferencias> preferencias,
                       Opciones opciones, QObject* parent)
    : QObject(parent), crear_(std::move(crear)), preferencias_(std::move(preferencias)), opciones_(opciones) {}

Aplicacion::~Aplicacion() {
    // The views go before the objects they read, and before their window: a window that takes
    // its items down after its own event delivery is gone reads freed memory.
    barra_.reset();
    if (ventana_) {
        for (QQuickItem* item : ventana_->contentItem()->childItems()) delete item;
    }
    ventana_.reset();
    puerta_.reset();
    ventanaActualizacion_.reset();
    aviso_.reset();
    vista_.reset();
    panel_.reset();
    motor_.reset();
}

void Aplicacion::arrancar() {
    // 1. Every service, built once.
    Dependencias dependencias = crear_();
    // The demo's meeting is not the user's: it goes neither into their notes folder nor into
    // their knowledge base, and the demo writes no editor configuration.
    if (opciones_.demo) {
        dependencias.destinos.clear();
        dependencias.cerebro.reset();
        dependencias.demostracion = true;
    }
    // 3. The model; the appearance follows it from the first frame.
    modelo_ = std::make_unique<AppModel>(std::move(dependencias), preferencias_);
    seguirApariencia(modelo_->controlApariencia(), Theme::delProceso());
    // The desktop's answer comes when it comes: the first frames move as usual meanwhile.
    lanzar(QStringLiteral("leer si el escritorio pide menos movimiento"), []() -> QCoro::Task<void> {
        const bool menos = co_await plataforma::menosMovimiento();
        Theme::delProceso().ponerReducirMovimiento(menos);
    }());
    motor_ = std::make_unique<QQmlEngine>();
    motor_->addImportPath(QStringLiteral(":/"));
    // 4. System notifications, except in the demo.
    if (!opciones_.demo) modelo_->setNotificador(std::make_shared<NotificadorSistema>());
    // 5. The floating notice of a manual screenshot.
    auto ventanaAviso = std::make_unique<VentanaAvisoQt>(*motor_);
    ventanaAviso_ = ventanaAviso.get();
    aviso_ = std::make_unique<AvisoFlotante>(std::move(ventanaAviso), std::make_unique<EscritorioQt>());
    ventanaAviso_->enlazar(*aviso_);
    QPointer<AvisoFlotante> aviso(aviso_.get());
    modelo_->avisoFlotante = [aviso](const QString& texto, bool ok) {
        if (aviso) aviso->mostrar(texto, ok ? AvisoFlotante::Tono::ok : AvisoFlotante::Tono::fallo);
    };
    // 6. The global shortcut; a refusal leaves it off.
    atajo_ = std::make_unique<plataforma::AtajoGlobal>();
    QPointer<AppModel> modelo(modelo_.get());
    atajo_->registrar([modelo] {
        if (!modelo) return;
        lanzar(QStringLiteral("captura por atajo"), [](QPointer<AppModel> m) -> QCoro::Task<void> {
            if (m) co_await m->capturarPantalla();
        }(modelo));
    });
    // 7. The floating window and its controller.
    ventana_ = crearVentanaFlotante();
    auto escritorio = std::make_unique<EscritorioQt>();
    escritorio->menosMovimiento = [] { return Theme::delProceso().reducirMovimiento(); };
    panel_ = std::make_unique<PanelController>(std::make_unique<VentanaQt>(*ventana_), std::move(escritorio),
                                               std::make_unique<FotogramasQt>(), std::make_unique<AnimacionesQt>(),
                                               preferencias_);
    vista_ = std::make_unique<VistaPanel>(*modelo_, *panel_);
    ventana_->installEventFilter(vista_.get());
    // The first frame goes out at once without the shader effects, which follow it: the orb's
    // always, the panel's when it is open from the start.
    Theme::delProceso().ponerEfectos(false);
    connect(
        ventana_.get(), &QQuickWindow::frameSwapped, this,
        [] {
            Theme::delProceso().ponerEfectos(true);
            Theme::delProceso().ponerEfectosPanel(true);
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    cargarEn(*ventana_, *motor_, QUrl(QStringLiteral("qrc:/Tertulio/Interfaz/qml/panel/RootView.qml")),
             {{QStringLiteral("panel"), QVariant::fromValue(vista_.get())}});
    modelo_->setPanel(std::shared_ptr<Panel>(panel_.get(), [](Panel*) {}));
    // 8-9. The remembered meetings (not in the demo) and the appearance.
    if (!opciones_.demo) modelo_->recordarReunionesDeEsteOrdenador();
    modelo_->aplicarApariencia(QDateTime::currentDateTime());
    // 10. Waking from sleep re-applies the appearance.
    despertador_ = std::make_unique<plataforma::Despertador>();
    connect(despertador_.get(), &plataforma::Despertador::despertado, this, [modelo] {
        if (modelo) modelo->aplicarApariencia(QDateTime::currentDateTime());
    });
    // 12-15. The tray item, and the panel hangs from it.
    barra_ = std::make_unique<BarraMenu>(*modelo_, panel_.get());
    panel_->setConOrbe(modelo_->dondeVive() == DondeVive::barraYFlotante);
    QPointer<BarraMenu> barra(barra_.get());
    panel_->anclaBarra = [barra]() -> std::optional<Rect> { return barra ? barra->ancla() : std::nullopt; };
    // The onboarding and the settings are seen once in a while, and so is the open panel: once
    // they are closed and their views gone, what those held goes back to the system instead of
    // staying for the session.
    const auto soltarVistas = [this] {
        const auto cerradas = [this] { return modelo_ && !modelo_->arranque() && !modelo_->ajustes(); };
        if (cerradas()) devolverMemoria(cerradas);
    };
    connect(modelo_.get(), &AppModel::arranqueChanged, this, soltarVistas);
    connect(modelo_.get(), &AppModel::ajustesChanged, this, soltarVistas);
    connect(vista_.get(), &VistaPanel::soltarPanel, this,
            [this] { devolverMemoria([this] { return vista_ && !vista_->expandido(); }); });
    // 16-18. Recover, and show: open when there is something to see. The moment the first frame
    // reaches the screen is what a start-up is measured by (wall clock, in milliseconds).
    if (lcArranque().isInfoEnabled()) ventana_->installEventFilter(new PrimeraExposicion(ventana_.get()));
    connect(
        ventana_.get(), &QQuickWindow::frameSwapped, this,
        [] { qCInfo(lcArranque) << "primer fotograma" << QDateTime::currentMSecsSinceEpoch(); },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    // A panel open from the start opens before the window first shows, so that it is laid out at
    // its own size: grown out of the orb's window once shown, its first frame had the orb's size.
    // It hangs from the tray item, whose place the tray gives a moment after start-up: the window
    // first shows once that place is known, already where it stays.
    modelo_->alAbrir();
    if (modelo_->arranque() || modelo_->enCurso()) {
        Theme::delProceso().ponerEfectosPanel(false);
        QPointer<PanelController> panel(panel_.get());
        barra_->alSaberDonde([panel](bool deLaBandeja) {
            if (!panel) return;
            panel->abrirAlArrancar(deLaBandeja);
            panel->show();
        });
    } else {
        panel_->show();
    }
    // 19-20. The self-updater, then the version gate.
    if (const auto& actualizador = modelo_->dependencias().actualizador) {
        if (opciones_.conectarActualizador) ventanaActualizacion_ = opciones_.conectarActualizador(*modelo_, *motor_);
        actualizador->arrancar();
    }
    if (std::optional<PuertaMontada> puerta = montarPuerta(*modelo_, preferencias_, *motor_, despertador_.get())) {
        puerta_ = std::make_unique<PuertaMontada>(std::move(*puerta));
    }
}

void Aplicacion::devolverMemoria(std::function<bool()> siguenCerradas) {
    // A moment later, so that the views that went are really gone from the engine.
    QTimer::singleShot(std::chrono::seconds(2), this, [this, siguenCerradas = std::move(siguenCerradas)] {
        if (!siguenCerradas()) return;
        motor_->collectGarbage();
        motor_->trimComponentCache();
        ventana_->releaseResources();
        ::malloc_trim(0);
    });
}

void Aplicacion::reabrir() {
    if (panel_) panel_->expand();
}

void Aplicacion::alTerminar() {
    if (terminado_ || !modelo_) return;
    terminado_ = true;
    if (const auto& grabadora = modelo_->dependencias().grabadora) grabadora->salidaVoluntaria();
}

}  // namespace corro
