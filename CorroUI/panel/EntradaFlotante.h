#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>

class QQuickItem;
class QQuickWindow;

namespace corro {

// Keeps the floating window's input to what it draws: the orb's circle, or the panel as it grows
// out of its anchor and shrinks back into it. The rest of the window (the shadow margin, the clear
// space around a panel still growing) lets clicks through to what lies below, such as the tray
// item the panel hangs from. Followed frame by frame while the window draws; lives as the window's
// child.
class EntradaFlotante : public QObject {
public:
    explicit EntradaFlotante(QQuickWindow& ventana);

    // The part of the window that takes clicks now.
    QRegion zona() const { return zona_; }

private:
    void seguir();
    QRegion calcular();

    QQuickWindow& ventana_;
    QPointer<QQuickItem> marco_;
    QRegion zona_;
};

}  // namespace corro
