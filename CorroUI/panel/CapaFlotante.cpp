#include "CorroUI/panel/CapaFlotante.h"

#include "Plataforma/Escritorio/EstadoVentana.h"

#include <QGuiApplication>
#include <QWindow>

namespace corro {

namespace {

// A window of the program the user works in: not a menu, a tooltip or the floating window itself.
bool ordinaria(const QWindow& ventana) {
    const Qt::WindowType tipo = ventana.type();
    return tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Sheet;
}

}  // namespace

QWindow* CapaFlotante::delante(QWindow* conTeclado) const {
    // A menu or a tooltip with the keyboard is part of the window it opened from (a context menu
    // of the folder chooser is the chooser's), or, from nowhere, of the modal dialog it came over.
    for (QWindow* w = conTeclado; w && w != &flotante_; w = w->transientParent()) {
        if (ordinaria(*w) && w->isVisible()) return w;
    }
    if (conTeclado && conTeclado != &flotante_) {
        QWindow* modal = QGuiApplication::modalWindow();
        if (modal && modal->isVisible() && ordinaria(*modal)) return modal;
    }
    return nullptr;
}

CapaFlotante::CapaFlotante(QWindow& flotante) : QObject(&flotante), flotante_(flotante) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &CapaFlotante::decidir);
    // Shown again, the window is above all as its flags say; a dialog of ours in front keeps it below.
    connect(&flotante_, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) return;
        plataforma::sinDueno(flotante_);
        encima_ = true;
        decidir(QGuiApplication::focusWindow());
    });
}

void CapaFlotante::revisar() { decidir(QGuiApplication::focusWindow()); }

void CapaFlotante::decidir(QWindow* conTeclado) {
    QWindow* propia = delante(conTeclado);
    const bool encima = !propia;
    if (encima == encima_) return;
    encima_ = encima;
    if (encima) {
        plataforma::pedirEstados(flotante_, {"_NET_WM_STATE_ABOVE"});
    } else {
        // Qt forgets a focused window that goes without saying so to anyone: a dialog closed and
        // destroyed at once leaves no change of focus behind it. Its going decides again.
        connect(propia, &QWindow::visibleChanged, this, &CapaFlotante::revisar, Qt::UniqueConnection);
        connect(propia, &QObject::destroyed, this, &CapaFlotante::revisar, Qt::UniqueConnection);
        plataforma::quitarEstados(flotante_, {"_NET_WM_STATE_ABOVE"});
        // A window manager may put a window leaving the top layer at the top of the ordinary one,
        // over the dialog that just took the keyboard: the dialog is raised after it.
        propia->raise();
    }
}

}  // namespace corro
