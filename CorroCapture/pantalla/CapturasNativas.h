#pragma once

#include "CorroCore/servicios/CapturasPantalla.h"

namespace corro {

class ControlesCaptura;

// The screenshot service the application model sees: a thin layer over the recorder's
// screenshot controls, which own the loop and the files.
class CapturasNativas final : public CapturasPantalla {
    Q_OBJECT
public:
    explicit CapturasNativas(ControlesCaptura& controles, QObject* parent = nullptr);

    int hechas() const override;
    bool pausadas() const override { return pausadas_; }
    bool disponibles() const override;

    // Only for the meeting being recorded; any other call changes nothing.
    void empezar(QUuid reunion) override;
    void pausar(bool pausa) override;
    void parar() override;
    int limpiarHuerfanas() override;

private:
    void ponerPausadas(bool valor);

    ControlesCaptura& controles_;
    bool pausadas_ = false;
};

}  // namespace corro
