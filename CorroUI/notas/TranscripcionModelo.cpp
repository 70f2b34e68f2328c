#include "CorroUI/notas/TranscripcionModelo.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/notas/Portapapeles.h"

#include <QPointer>

namespace corro {

TranscripcionModelo::TranscripcionModelo(QString titulo, QUuid id, Lector leer, QObject* parent)
    : QObject(parent), titulo_(std::move(titulo)), id_(id), leer_(std::move(leer)) {}

void TranscripcionModelo::cargar() { lanzar(QStringLiteral("traer la transcripción"), leer()); }

QCoro::Task<void> TranscripcionModelo::leer() {
    const qint64 esta = ++lectura_;
    poner(Estado::cargando);
    QPointer<TranscripcionModelo> yo(this);
    const Lector leer = leer_;
    const QUuid id = id_;
    std::optional<QString> texto;
    bool fallo = false;
    try {
        if (!leer) throw std::runtime_error("sin lector");
        texto = co_await leer(id);
    } catch (...) {
        fallo = true;
    }
    // Closed meanwhile, or a newer fetch started: this answer is dropped.
    if (!yo || esta != lectura_) co_return;
    if (fallo) {
        poner(Estado::fallo);
        co_return;
    }
    QStringList lineas;
    if (texto) lineas = texto->split(u'\n', Qt::SkipEmptyParts);
    poner(lineas.isEmpty() ? Estado::sinGuardar : Estado::lista, lineas);
}

void TranscripcionModelo::copiar() {
    if (estado_ != Estado::lista) return;
    ponerEnPortapapeles(lineas_.join(u'\n'));
    if (!copiada_) {
        copiada_ = true;
        Q_EMIT copiadaChanged();
    }
}

void TranscripcionModelo::poner(Estado estado, QStringList lineas) {
    if (estado == estado_ && lineas == lineas_) return;
    estado_ = estado;
    lineas_ = std::move(lineas);
    Q_EMIT estadoChanged();
}

}  // namespace corro
