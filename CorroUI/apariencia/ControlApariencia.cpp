#include "CorroUI/apariencia/ControlApariencia.h"

#include "Plataforma/Preferencias/Preferencias.h"

namespace corro {

ControlApariencia::ControlApariencia(std::shared_ptr<plataforma::Preferencias> preferencias,
                                     std::shared_ptr<Reloj> reloj, QTimeZone zona, QObject* parent)
    : QObject(parent), preferencias_(std::move(preferencias)), reloj_(std::move(reloj)), zona_(std::move(zona)) {
    const auto guardada = preferencias_->texto(QString::fromLatin1(clave));
    if (guardada) apariencia_ = desdeTexto<PreferenciaApariencia>(*guardada).value_or(PreferenciaApariencia::automatica);
    cambio_.setSingleShot(true);
    cambio_.setTimerType(Qt::PreciseTimer);
    connect(&cambio_, &QTimer::timeout, this, [this] { aplicar(reloj_->ahora()); });
}

void ControlApariencia::aplicar(const QDateTime& ahora) {
    const ModoApariencia nuevo = Apariencia::modo(apariencia_, ahora, zona_);
    if (nuevo != modo_) {
        modo_ = nuevo;
        Q_EMIT modoChanged();
    }
    cambio_.stop();
    proximo_ = {};
    if (apariencia_ != PreferenciaApariencia::automatica) return;
    proximo_ = Apariencia::proximoCambio(ahora, zona_).addSecs(1);
    cambio_.start(std::chrono::milliseconds(std::max<qint64>(0, ahora.msecsTo(proximo_))));
}

void ControlApariencia::elegir(PreferenciaApariencia preferencia) {
    if (preferencia != apariencia_) {
        apariencia_ = preferencia;
        Q_EMIT aparienciaChanged();
    }
    preferencias_->poner(QString::fromLatin1(clave), texto(preferencia));
    preferencias_->sincronizar();
    aplicar(reloj_->ahora());
}

void ControlApariencia::elegir(const QString& valor) {
    if (const auto preferencia = desdeTexto<PreferenciaApariencia>(valor)) elegir(*preferencia);
}

}  // namespace corro
