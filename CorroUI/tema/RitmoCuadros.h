#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>

class QQuickWindow;

namespace corro {

// Keeps a window from drawing more than `maximo` frames a second. A display with vertical sync
// paces the render thread by itself; an X server without it (Xvfb, some remote and software
// set-ups) lets the threaded render loop draw a frame for every update asked for, and the views
// that keep their own rate (the orb, the level rows, the clock) then add up to more than the
// fastest of them. After each frame the render thread waits out what is left of that frame's
// share of the second; the updates asked for meanwhile are drawn together in the next frame.
// The GUI thread is never made to wait: under a render loop that draws there, it only counts.
//
// With the logging category "tertulio.cuadros" at info level, the frames drawn so far are logged
// once a second under the window's `nombre` (while the count moves), so a benchmark can tell the
// frames per second.
class RitmoCuadros : public QObject {
    Q_OBJECT

public:
    // The fastest any view of the interface asks to be drawn: a large orb while it records.
    static constexpr int maximoPorDefecto = 120;

    // Paces `ventana` from now on; it is the parent, so it lives as long as the window.
    RitmoCuadros(QQuickWindow& ventana, QString nombre, int maximo = maximoPorDefecto);

    // Frames the window has put on screen since this was made.
    qint64 cuadros() const { return cuadros_.load(std::memory_order_relaxed); }

private:
    // On the thread that drew the frame, right after it reached the screen.
    void alCuadro();
    void anotar();

    const QString nombre_;
    const std::chrono::nanoseconds intervalo_;
    // Only the render thread reads and writes it.
    std::chrono::steady_clock::time_point ultimo_{};
    std::atomic<qint64> cuadros_{0};
    qint64 anotados_ = -1;
    QTimer registro_;
};

}  // namespace corro
