#pragma once

#include "CorroUI/modelo/Dependencias.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace plataforma {
class AtajoGlobal;
class Despertador;
class Preferencias;
}  // namespace plataforma

namespace corro {

class AppModel;
class AvisoFlotante;
class BarraMenu;
class PanelController;
class VistaPanel;
class VentanaAvisoQt;
class VentanaPuerta;
struct PuertaMontada;

// The running program once launching has finished: calls the builder, makes the application
// model, and connects it to the system notifier, the floating notice, the global shortcut, the
// floating window, the tray item, the wake from sleep, the self-updater and the version gate. Afterwards it only relays a few
// events: another launch, the end of the program. Main thread only.
class Aplicacion : public QObject {
    Q_OBJECT

public:
    struct Opciones {
        // No system notifications, no remembered meetings, and nothing written into the user's
        // notes folder or knowledge base.
        bool demo = false;
        // Hands the self-updater the model and the QML engine before it starts: its busy test,
        // its quit path and its gate window, which lives as long as the interface. Absent when
        // the program has no self-updater of its own.
        std::function<std::unique_ptr<VentanaPuerta>(AppModel&, QQmlEngine&)> conectarActualizador;
    };

    Aplicacion(std::function<Dependencias()> crear, std::shared_ptr<plataforma::Preferencias> preferencias,
               Opciones opciones, QObject* parent = nullptr);
    ~Aplicacion() override;

    // The launch sequence; once.
    void arrancar();
    // Another launch of the program asked for this one.
    void reabrir();
    // The program ends (quit, SIGTERM, logout): a recording under way is not taken for a crash.
    void alTerminar();

    AppModel* modelo() const { return modelo_.get(); }
    PanelController* panel() const { return panel_.get(); }
    QQuickWindow* ventana() const { return ventana_.get(); }
    BarraMenu* barra() const { return barra_.get(); }
    AvisoFlotante* aviso() const { return aviso_.get(); }

private:
    // What the engine and the window hold for views that went gives back to the system, once
    // `siguenCerradas` still holds a moment later.
    void devolverMemoria(std::function<bool()> siguenCerradas);

    std::function<Dependencias()> crear_;
    std::shared_ptr<plataforma::Preferencias> preferencias_;
    Opciones opciones_;
    std::unique_ptr<QQmlEngine> motor_;
    std::unique_ptr<AppModel> modelo_;
    std::unique_ptr<QQuickWindow> ventana_;
    std::unique_ptr<PanelController> panel_;
    std::unique_ptr<VistaPanel> vista_;
    VentanaAvisoQt* ventanaAviso_ = nullptr;
    std::unique_ptr<AvisoFlotante> aviso_;
    std::unique_ptr<plataforma::AtajoGlobal> atajo_;
    std::unique_ptr<BarraMenu> barra_;
    std::unique_ptr<plataforma::Despertador> despertador_;
    std::unique_ptr<VentanaPuerta> ventanaActualizacion_;
    std::unique_ptr<PuertaMontada> puerta_;
    bool terminado_ = false;
};

}  // namespace corro
