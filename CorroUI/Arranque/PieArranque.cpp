#include "CorroUI/Arranque/PieArranque.h"

#include "CorroUI/Arranque/ModeloArranque.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

namespace {

QString textoPrincipal(PasoArranque paso) {
    switch (paso) {
    case PasoArranque::bienvenida: return loc("Empezar");
    case PasoArranque::listo: return loc("Empezar a usar Tertulio");
    default: return loc("Continuar");
    }
}

QString textoSaltar(const ModeloArranque& m) {
    if (const std::optional<Permiso> permiso = permisoDe(m.paso())) {
        if (m.permisoResuelto(*permiso)) return {};
        return esOpcional(*permiso) ? loc("Ahora no") : loc("Lo hago luego");
    }
    switch (m.paso()) {
    case PasoArranque::prueba: {
        if (m.prueba().es<EstadoPrueba::SinEmpezar>()) return loc("Saltar la prueba");
        const auto veredicto = m.diagnostico();
        if (!veredicto || veredicto->tipo() == arranque::DiagnosticoPrueba::Tipo::todoBien) return {};
        return loc("Seguir sin la prueba");
    }
    case PasoArranque::conectarIA: return m.iasQueYaVen().isEmpty() ? loc("Ahora no") : QString();
    default: return {};
    }
}

bool puedeSeguir(const ModeloArranque& m) {
    switch (m.paso()) {
    case PasoArranque::prueba: return !m.prueba().es<EstadoPrueba::Grabando>();
    case PasoArranque::cuenta: return m.dentro().has_value();
    default: return true;
    }
}

}  // namespace

PieArranque PieArranque::de(const ModeloArranque& m) {
    PieArranque pie;
    pie.cancelar = m.repitiendo();
    pie.atras = !m.esPrimerPaso();
    pie.atrasActivo = !m.prueba().es<EstadoPrueba::Grabando>();
    pie.saltar = textoSaltar(m);
    pie.principal = textoPrincipal(m.paso());
    pie.principalActivo = puedeSeguir(m);
    return pie;
}

}  // namespace corro
