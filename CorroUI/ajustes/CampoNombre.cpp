#include "CorroUI/ajustes/CampoNombre.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/textos/Textos.h"

#include <QPointer>

namespace corro {

CampoNombre::CampoNombre(Guardar guardar, QObject* parent) : QObject(parent), guardar_(std::move(guardar)) {}

void CampoNombre::setActual(std::optional<QString> actual) {
    actual_ = std::move(actual);
    setTexto(actual_.value_or(QString()));
}

void CampoNombre::empezar() {
    // A save under way keeps the field as it is: its result is about to show.
    if (estado_ == Estado::guardando) return;
    texto_ = actual_.value_or(QString());
    estado_ = Estado::quieto;
    Q_EMIT cambiado();
}

void CampoNombre::setTexto(const QString& texto) {
    texto_ = texto;
    if (estado_ != Estado::guardando) estado_ = Estado::quieto;
    Q_EMIT cambiado();
}

void CampoNombre::setEstado(Estado estado) {
    estado_ = estado;
    Q_EMIT cambiado();
}

bool CampoNombre::puedeGuardar() const {
    const QString recortado = texto_.trimmed();
    return !recortado.isEmpty() && recortado != actual_.value_or(QString()) && estado_ != Estado::guardando;
}

QString CampoNombre::linea() const {
    switch (estado_) {
    case Estado::quieto:
    case Estado::guardando: return loc("Así te llaman la transcripción y el acta.");
    case Estado::guardado: return loc("Guardado. Las próximas actas te llamarán así.");
    case Estado::fallo: return loc("No se ha podido guardar. Vuelve a probar.");
    }
    return {};
}

QString CampoNombre::simboloLinea() const {
    switch (estado_) {
    case Estado::guardado: return QStringLiteral("check");
    case Estado::fallo: return QStringLiteral("aviso");
    default: return {};
    }
}

void CampoNombre::enviar() {
    if (!puedeGuardar()) return;
    lanzar(QStringLiteral("guardar el nombre"), guardar());
}

QCoro::Task<void> CampoNombre::guardar() {
    if (!puedeGuardar() || !guardar_) co_return;
    QPointer<CampoNombre> yo(this);
    const Guardar guardarNombre = guardar_;
    setEstado(Estado::guardando);
    bool bien = true;
    try {
        // A named task: g++ 12 destroys the temporaries of an awaited call twice.
        QCoro::Task<void> guardado = guardarNombre(texto_.trimmed());
        co_await std::move(guardado);
    } catch (...) {
        // The one failure line; the cause is not shown.
        bien = false;
    }
    if (yo) yo->setEstado(bien ? Estado::guardado : Estado::fallo);
}

}  // namespace corro
