#include "CorroCapture/pantalla/CapturasNativas.h"

#include "CorroCapture/pantalla/ControlesCaptura.h"

namespace corro {

CapturasNativas::CapturasNativas(ControlesCaptura& controles, QObject* parent)
    : CapturasPantalla(parent), controles_(controles) {
    connect(&controles_, &ControlesCaptura::numeroCapturasCambiado, this, &CapturasPantalla::hechasCambiadas);
    connect(&controles_, &ControlesCaptura::sinCapturasCambiado, this, &CapturasPantalla::disponiblesCambiado);
}

int CapturasNativas::hechas() const { return static_cast<int>(controles_.numeroCapturas()); }

bool CapturasNativas::disponibles() const { return !controles_.sinCapturas() && controles_.accesoPantalla(); }

void CapturasNativas::empezar(QUuid reunion) {
    if (controles_.reunionEnCurso() != reunion) return;
    ponerPausadas(false);
    // A loop of this meeting that is already running stays as it is, so it is resumed here to
    // match the flag the user sees.
    controles_.reanudarCapturas();
    controles_.empezarCapturas();
}

void CapturasNativas::pausar(bool pausa) {
    if (pausa) {
        controles_.pausarCapturas();
    } else {
        controles_.reanudarCapturas();
    }
    ponerPausadas(controles_.capturasEnPausa());
}

void CapturasNativas::parar() {
    controles_.pararCapturas();
    ponerPausadas(false);
}

int CapturasNativas::limpiarHuerfanas() { return controles_.limpiarCapturasHuerfanas(); }

void CapturasNativas::ponerPausadas(bool valor) {
    if (pausadas_ == valor) return;
    pausadas_ = valor;
    Q_EMIT pausadasCambiado();
}

}  // namespace corro
