#include "CorroUI/tema/RitmoCuadros.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QThread>

#include <thread>

namespace corro {

Q_LOGGING_CATEGORY(lcCuadros, "tertulio.cuadros", QtWarningMsg)

RitmoCuadros::RitmoCuadros(QQuickWindow& ventana, QString nombre, int maximo)
    : QObject(&ventana), nombre_(std::move(nombre)), intervalo_(std::chrono::nanoseconds(1'000'000'000) / std::max(maximo, 1)) {
    // Direct: the wait has to happen on the render thread, between one frame and the next.
    connect(&ventana, &QQuickWindow::frameSwapped, this, &RitmoCuadros::alCuadro, Qt::DirectConnection);
    if (lcCuadros().isInfoEnabled()) {
        registro_.setInterval(std::chrono::seconds(1));
        connect(&registro_, &QTimer::timeout, this, &RitmoCuadros::anotar);
        registro_.start();
    }
}

void RitmoCuadros::alCuadro() {
    cuadros_.fetch_add(1, std::memory_order_relaxed);
    if (QThread::currentThread() == thread()) return;
    const auto siguiente = ultimo_ + intervalo_;
    if (std::chrono::steady_clock::now() < siguiente) std::this_thread::sleep_until(siguiente);
    ultimo_ = std::chrono::steady_clock::now();
}

void RitmoCuadros::anotar() {
    const qint64 n = cuadros();
    if (n == anotados_) return;
    anotados_ = n;
    qCInfo(lcCuadros).noquote() << "cuadros" << nombre_ << n;
}

}  // namespace corro
