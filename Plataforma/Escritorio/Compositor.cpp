#include "Plataforma/Escritorio/Compositor.h"

namespace plataforma {

namespace {

constexpr char seleccionCompositor[] = "_NET_WM_CM_S";

}  // namespace

bool hayCompositor() { return tieneDueno(seleccionCompositor); }

VigiaCompositor& VigiaCompositor::delProceso() {
    static VigiaCompositor* vigia = new VigiaCompositor;  // lives as long as the process's windows
    return *vigia;
}

VigiaCompositor::VigiaCompositor() : VigiaSeleccion(seleccionCompositor) {}

}  // namespace plataforma
