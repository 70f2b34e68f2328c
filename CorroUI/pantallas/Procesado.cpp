#include "CorroUI/pantallas/Procesado.h"

#include "CorroUI/textos/Textos.h"

#include <algorithm>

namespace corro {

namespace {
constexpr double unidades = 6;
}  // namespace

std::optional<MotivoFallo> Procesado::fallo(const std::optional<Reunion>& enCurso) {
    if (!enCurso) return std::nullopt;
    if (const auto* f = enCurso->fase().como<FaseReunion::Fallida>()) return f->motivo;
    return std::nullopt;
}

bool Procesado::subiendo(const std::optional<Reunion>& enCurso) {
    if (!enCurso) return false;
    if (enCurso->fase().es<FaseReunion::Subiendo>()) return true;
    return enCurso->fase().es<FaseReunion::Fallida>() && !enCurso->pendientesDeSubir().isEmpty();
}

double Procesado::avance(bool subiendo, const std::optional<Subida>& subida, const ProgresoProcesado& progreso) {
    if (subiendo) {
        const double fraccion =
            subida && subida->total >= 1 ? std::max(0.05, double(subida->hechos) / double(subida->total)) : 0.3;
        return fraccion / unidades;
    }
    const double pasos = double(progreso.hechos.size()) + 1 + (progreso.enCurso ? 0.5 : 0);
    return std::min(1.0, pasos / unidades);
}

QString Procesado::porcentaje(double avance) { return QString::asprintf("%.0f %%", avance * 100); }

QString Procesado::tituloSubida(const std::optional<Subida>& subida) {
    if (subida && subida->total >= 2) return locf("Subiendo el audio: %lld de %lld", {subida->hechos, subida->total});
    return loc("Subiendo el audio");
}

Procesado::Fila Procesado::filaSubida(bool subiendo, bool conFallo, const std::optional<Subida>& subida) {
    if (!subiendo) return {loc("Audio subido"), EstadoFila::hecho};
    return {tituloSubida(subida), conFallo ? EstadoFila::fallo : EstadoFila::enCurso};
}

Procesado::EstadoFila Procesado::estado(PasoProcesado paso, const ProgresoProcesado& progreso, bool conFallo) {
    if (progreso.hechos.contains(paso)) return EstadoFila::hecho;
    if (progreso.enCurso != paso) return EstadoFila::pendiente;
    return conFallo ? EstadoFila::fallo : EstadoFila::enCurso;
}

QString Procesado::titulo(PasoProcesado paso) {
    switch (paso) {
    case PasoProcesado::transcribir:
        return loc("Pasando la voz a texto");
    case PasoProcesado::atribuir:
        return loc("Viendo quién dijo qué");
    case PasoProcesado::acta:
        return loc("Escribiendo decisiones y acciones");
    case PasoProcesado::preguntas:
        return loc("Buscando lo que quedó por aclarar");
    case PasoProcesado::cerrar:
        return loc("Dejándola lista");
    }
    return {};
}

QString Procesado::valor(EstadoFila estado) {
    switch (estado) {
    case EstadoFila::hecho:
        return loc("Hecho");
    case EstadoFila::enCurso:
        return loc("En marcha");
    case EstadoFila::pendiente:
        return loc("Pendiente");
    case EstadoFila::fallo:
        return loc("Parado");
    }
    return {};
}

}  // namespace corro
