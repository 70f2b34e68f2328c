// The onboarding's five-second recording test: the run, the level sampler and the verdict.
#include "CorroUI/Arranque/ModeloArranque.h"

#include <cmath>

namespace corro {

namespace {

// A level the recorder could not measure is silence: it must neither light a bar nor pass for sound.
double nivelSano(double nivel) { return std::isnan(nivel) ? 0.0 : std::clamp(nivel, 0.0, 1.0); }

double picoSano(double pico) { return std::isnan(pico) ? 0.0 : pico; }

void anotar(QList<double>& onda, double nivel) {
    onda.append(nivelSano(nivel));
    if (onda.size() > ModeloArranque::maximoMuestras) onda.remove(0, onda.size() - ModeloArranque::maximoMuestras);
}

}  // namespace

void ModeloArranque::setPrueba(EstadoPrueba prueba) {
    if (prueba == prueba_) return;
    prueba_ = std::move(prueba);
    Q_EMIT pruebaChanged();
}

void ModeloArranque::setSegundosQuedan(int segundos) {
    if (segundos == segundosQuedan_) return;
    segundosQuedan_ = segundos;
    Q_EMIT segundosQuedanChanged();
}

QCoro::Task<void> ModeloArranque::empezarPrueba() {
    if (prueba_.es<EstadoPrueba::Grabando>()) co_return;
    setPrueba(EstadoPrueba::Grabando{});
    ondaMic_.clear();
    ondaSistema_.clear();
    Q_EMIT ondasChanged();
    inicioPrueba_ = reloj_->ahora();
    setSegundosQuedan(int(segundosPrueba));

    QPointer<ModeloArranque> yo(this);
    muestreo_.iniciar([yo, dormidor = dormidor_](Cancelacion c) { return muestrear(yo, dormidor, c); });
    const std::shared_ptr<Grabadora> grabadora = dependencias_.grabadora;
    ResultadoPrueba resultado{0, 0, FalloCaptura(FalloCaptura::SinDispositivo{})};
    if (grabadora) resultado = co_await grabadora->probar(segundosPrueba);
    // The run may have been cancelled meanwhile; the recorder has still finished its test.
    if (!yo) co_return;
    muestreo_.cancelar();
    resultado.picoMic = picoSano(resultado.picoMic);
    resultado.picoSistema = picoSano(resultado.picoSistema);
    setPrueba(EstadoPrueba::Terminada{resultado});
    // The test may have made the system ask for a permission.
    refrescarPermisos();
}

QCoro::Task<void> ModeloArranque::muestrear(QPointer<ModeloArranque> yo, std::shared_ptr<Dormidor> dormidor,
                                            Cancelacion cancelacion) {
    while (yo && !cancelacion.cancelada()) {
        yo->anotarNiveles();
        co_await dormidor->dormir(intervaloMuestras, cancelacion);
    }
}

void ModeloArranque::anotarNiveles() {
    const NivelesPistas niveles = dependencias_.grabadora ? dependencias_.grabadora->niveles() : NivelesPistas{};
    anotar(ondaMic_, niveles.mic);
    anotar(ondaSistema_, niveles.sistema);
    Q_EMIT ondasChanged();
    const double transcurridos = inicioPrueba_.msecsTo(reloj_->ahora()) / 1000.0;
    setSegundosQuedan(std::clamp(int(segundosPrueba - transcurridos), 0, int(segundosPrueba)));
}

void ModeloArranque::arreglar() {
    const std::optional<arranque::DiagnosticoPrueba> veredicto = diagnostico();
    if (!veredicto) return;
    const std::optional<PasoArranque> paso = veredicto->pasoQueLoArregla();
    if (!paso) return;
    // The permission is there and still nothing was heard: the answer lies in the desktop's sound
    // settings (the device chosen, its volume), opened beside the verdict when this desktop has
    // them; without them the permission's step says in words where to look.
    const std::optional<Permiso> permiso = permisoDe(*paso);
    const auto& permisos = dependencias_.permisos;
    if (veredicto->tipo() != arranque::DiagnosticoPrueba::Tipo::faltaPermiso && permiso && permisos &&
        permisos->abreAjustes(*permiso)) {
        permisos->mostrarAjustes(*permiso);
        return;
    }
    setPrueba(EstadoPrueba::SinEmpezar{});
    ir(*paso);
}

std::optional<arranque::DiagnosticoPrueba> ModeloArranque::diagnostico() const {
    if (const auto* terminada = prueba_.como<EstadoPrueba::Terminada>()) {
        return arranque::DiagnosticoPrueba(terminada->resultado);
    }
    return std::nullopt;
}

}  // namespace corro
