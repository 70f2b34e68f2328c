#include "CorroUI/ajustes/CodigoWebForm.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

void CodigoWebForm::setModelo(ConectaIAModelo* modelo) {
    modelo_ = modelo;
    Q_EMIT cambiado();
}

QString CodigoWebForm::textoBoton() const { return respuesta_ ? loc("Pedir otro código") : loc("Ver mi código"); }

void CodigoWebForm::pedir() {
    if (pidiendo_ || !modelo_ || !modelo_->pedirCodigoWeb) return;
    pidiendo_ = true;
    error_.clear();
    Q_EMIT cambiado();
    lanzar(QStringLiteral("pedir el código web"), pedirCodigo(QPointer<CodigoWebForm>(this), modelo_->pedirCodigoWeb));
}

QCoro::Task<void> CodigoWebForm::pedirCodigo(QPointer<CodigoWebForm> yo, std::function<QCoro::Task<CodigoWeb>()> pedir) {
    std::optional<CodigoWeb> respuesta;
    try {
        respuesta = co_await pedir();
    } catch (...) {
        // A code fetched earlier stays on screen beside the failure.
    }
    if (!yo) co_return;
    yo->pidiendo_ = false;
    if (respuesta) {
        yo->respuesta_ = std::move(respuesta);
    } else {
        yo->error_ = loc("No se ha podido pedir el código. Prueba otra vez.");
    }
    Q_EMIT yo->cambiado();
}

void CodigoWebForm::copiar(const QString& valor) const {
    if (modelo_) modelo_->copiarTexto()(valor, true);
}

}  // namespace corro
