#pragma once

#include "CorroUI/barra/MenuBarra.h"
#include "Plataforma/Escritorio/PresenciaBandeja.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace corro {

class AppModel;
class PanelController;

// The tray item: the brand icon, the recording clock in its tooltip and at the head of its menu,
// a left click that opens or closes the panel under it, and the menu rebuilt at every opening.
// Where the desktop has no tray, the orb stays shown so that the program is always reachable.
// Main thread only.
class BarraMenu : public QObject {
    Q_OBJECT

public:
    BarraMenu(AppModel& app, PanelController* panel, QObject* parent = nullptr);

    // The item's rectangle (y-up) under which the panel hangs; none when it is not known.
    std::optional<Rect> ancla() const;
    // The desktop shows the item; known without asking the tray, which may hang.
    bool bichoVisible() const;
    // Tells `hecho` once it is known where the item is, true when a panel can hang from it: a
    // tray that embeds the item's window takes it in a moment after the program starts (until
    // then the window sits at the screen's corner); a tray that tells no place has the reserved
    // band. False at once without a tray, or once `esperaSitio` passed with the item not taken in.
    void alSaberDonde(std::function<void(bool)> hecho);
    static constexpr std::chrono::seconds esperaSitio{3};
    QSystemTrayIcon& icono() { return icono_; }
    QMenu& menu() { return menu_; }

    // Repaints the tooltip and decides the fallback orb: every second while recording (the
    // clock), otherwise every `intervaloEnReposo`, so that an idle program sleeps.
    void pintar();
    static constexpr std::chrono::seconds intervaloEnReposo{15};
    // Runs the entry as the menu does.
    void ejecutar(const barra::EntradaMenu& entrada);

private:
    void rellenar();
    void ajustarReloj();

    AppModel& app_;
    QPointer<PanelController> panel_;
    plataforma::PresenciaBandeja bandeja_;
    QSystemTrayIcon icono_;
    QMenu menu_;
    QTimer reloj_;
    QTimer buscarSitio_;
};

}  // namespace corro
