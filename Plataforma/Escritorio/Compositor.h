#pragma once

#include "Plataforma/Escritorio/VigiaSeleccion.h"

namespace plataforma {

// Whether a compositing manager runs on the display (someone owns the _NET_WM_CM_Sn selection of
// the default screen). Without one, a window drawn with alpha shows black where it is clear,
// so translucent windows are drawn opaque instead. False off X11.
bool hayCompositor();

// Tells when a compositing manager starts or stops on the display. One per process, on the main
// thread.
class VigiaCompositor : public VigiaSeleccion {
    Q_OBJECT

public:
    static VigiaCompositor& delProceso();

private:
    VigiaCompositor();
};

}  // namespace plataforma
