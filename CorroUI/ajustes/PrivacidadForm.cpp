#include "CorroUI/ajustes/PrivacidadForm.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/textos/Textos.h"
#include "Plataforma/Preferencias/Preferencias.h"

namespace corro {

bool PreferenciasPrivacidad::borrarAudio(const plataforma::Preferencias& defaults) {
    return defaults.booleano(QLatin1String(borrarAudioKey)).value_or(true);
}

PrivacidadForm::PrivacidadForm(std::shared_ptr<Cuenta> cuenta, std::shared_ptr<plataforma::Preferencias> defaults,
                               QObject* parent)
    : QObject(parent), cuenta_(std::move(cuenta)), defaults_(std::move(defaults)) {
    if (cuenta_) connect(cuenta_.get(), &Cuenta::estadoCambiado, this, &PrivacidadForm::cambiado);
}

bool PrivacidadForm::borrarAudio() const { return PreferenciasPrivacidad::borrarAudio(*defaults_); }

void PrivacidadForm::setBorrarAudio(bool borrar) {
    defaults_->poner(QLatin1String(PreferenciasPrivacidad::borrarAudioKey), borrar);
    Q_EMIT cambiado();
}

bool PrivacidadForm::conBorrado() const { return cuenta_ && cuenta_->estado().es<EstadoCuenta::Dentro>(); }

void PrivacidadForm::pedirConfirmacion() {
    confirmando_ = true;
    Q_EMIT cambiado();
}

void PrivacidadForm::empezar() {
    // A deletion under way keeps its confirmation: its result is about to show.
    if (borrando_) return;
    confirmando_ = false;
    error_.clear();
    Q_EMIT cambiado();
}

void PrivacidadForm::cancelar() {
    confirmando_ = false;
    Q_EMIT cambiado();
}

void PrivacidadForm::borrar() {
    if (borrando_ || !cuenta_) return;
    borrando_ = true;
    error_.clear();
    Q_EMIT cambiado();
    lanzar(QStringLiteral("borrar la cuenta"), borrarCuenta(QPointer<PrivacidadForm>(this), cuenta_));
}

QCoro::Task<void> PrivacidadForm::borrarCuenta(QPointer<PrivacidadForm> yo, std::shared_ptr<Cuenta> cuenta) {
    bool bien = true;
    try {
        co_await cuenta->borrarCuenta();
    } catch (...) {
        // The one failure text; the cause is not shown.
        bien = false;
    }
    if (!yo) co_return;
    yo->borrando_ = false;
    if (bien) {
        yo->confirmando_ = false;
    } else {
        yo->error_ = loc("No se pudo borrar la cuenta. Mira la conexión y vuelve a probar.");
    }
    Q_EMIT yo->cambiado();
}

}  // namespace corro
