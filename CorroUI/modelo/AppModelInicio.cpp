// Starting a recording, uploading each chunk as it closes, and watching the recorder's state.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/modelo/CreacionReunion.h"
#include "CorroUI/textos/Textos.h"
#include "Plataforma/Preferencias/Preferencias.h"

namespace corro {

QCoro::Task<void> AppModel::grabar() {
    if (!puedeGrabar()) co_return;
    setAviso({});
    setProgreso({});
    setCapturasAMano(0);
    segundosAntesDelCorte = 0;
    Q_EMIT derivadoChanged();

    Reunion reunion = preparada(QUuid::createUuid(), reloj_->ahora());
    reunion.pasar(FaseReunion::Grabando{});
    const QUuid id = reunion.id();
    setEnCurso(reunion);

    QPointer<AppModel> yo(this);
    const std::shared_ptr<Grabadora> grabadora = dependencias_.grabadora;
    grabadora->alTrozoListo = [yo](const Trozo& trozo) {
        if (yo) yo->trozoListo(trozo);
    };
    // The creation goes on while the recorder starts; nobody waits for it here.
    tareaCrear_ = CreacionReunion::empezar(dependencias_.nube, reunion);

    std::exception_ptr fallo;
    try {
        co_await grabadora->empezar(id);
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!yo) co_return;
    if (fallo) {
        const std::shared_ptr<CreacionReunion> creacion = tareaCrear_;
        if (creacion) creacion->cancelar();
        setEnCurso(std::nullopt);
        setAviso(texto(motivoDeError(fallo)));
        // The creation may have reached the server before it was cancelled; what it made there
        // goes too, so a start that failed leaves no meeting behind, now or after a relaunch.
        if (creacion && creacion->reunion() == id) {
            lanzar(QStringLiteral("borrar una reunión que no llegó a empezar"),
                   CreacionReunion::deshacer(creacion, dependencias_.nube));
        }
        co_return;
    }
    if (esEnCurso(id) && enCurso_->fase().tipo() == FaseReunion::Tipo::grabando) {
        if (conCapturas_ && dependencias_.capturas) dependencias_.capturas->empezar(id);
        vigilarGrabadora(id);
        vigilarPistas(id);
        co_return;
    }
    // The meeting went away while the recorder started.
    try {
        co_await grabadora->parar();
    } catch (...) {
    }
}

void AppModel::apuntarEnCurso(const Trozo& trozo) {
    if (!esEnCurso(trozo.reunion)) return;
    Reunion reunion = *enCurso_;
    reunion.apuntar(trozo);
    setEnCurso(std::move(reunion));
}

void AppModel::trozoListo(const Trozo& trozo) {
    if (!esEnCurso(trozo.reunion)) return;
    apuntarEnCurso(trozo);
    lanzar(QStringLiteral("subir un trozo"), [](QPointer<AppModel> yo, Trozo t) -> QCoro::Task<void> {
        if (yo) co_await yo->subir(std::move(t));
    }(QPointer<AppModel>(this), trozo));
}

QCoro::Task<bool> AppModel::subir(Trozo trozo) {
    if (!esEnCurso(trozo.reunion)) co_return false;
    QPointer<AppModel> yo(this);
    const auto nube = dependencias_.nube;
    const auto grabadora = dependencias_.grabadora;
    bool bien = true;
    try {
        co_await asegurarCreada(*enCurso_);
        if (yo) co_await nube->subir(trozo);
    } catch (...) {
        // Not retried here: the chunk stays pending and goes again after the stop.
        bien = false;
    }
    if (!bien || !yo) co_return false;
    try {
        grabadora->marcarSubido(trozo);
    } catch (...) {
    }
    trozo.subido = true;
    apuntarEnCurso(trozo);
    co_return true;
}

QCoro::Task<void> AppModel::asegurarCreada(Reunion reunion) {
    const QUuid id = reunion.id();
    if (creadas_.contains(id)) co_return;
    QPointer<AppModel> yo(this);
    const auto nube = dependencias_.nube;
    // Only the creation of this same meeting counts for it.
    if (const std::shared_ptr<CreacionReunion> creacion = tareaCrear_; creacion && creacion->reunion() == id) {
        bool creada = true;
        try {
            co_await creacion->resultado();
        } catch (...) {
            creada = false;
        }
        if (creada) {
            if (yo) yo->creadas_.insert(id);
            co_return;
        }
    }
    co_await nube->crearReunion(std::move(reunion));
    if (yo) yo->creadas_.insert(id);
}

void AppModel::vigilarGrabadora(QUuid id) {
    disconnect(vigiaGrabadora_);
    vigiaGrabadora_ = connect(
        dependencias_.grabadora.get(), &Grabadora::estadoCambiado, this, [this, id] { revisarGrabadora(id); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void AppModel::revisarGrabadora(QUuid id) {
    if (!esEnCurso(id) || enCurso_->fase().tipo() != FaseReunion::Tipo::grabando) return;
    const EstadoGrabadora estado = dependencias_.grabadora->estado();
    if (estado.es<EstadoGrabadora::Grabando>() || estado.es<EstadoGrabadora::Preparando>()) {
        vigilarGrabadora(id);
        return;
    }
    const auto* fallo = estado.como<EstadoGrabadora::Fallo>();
    if (!fallo) return;
    if (dependencias_.capturas) dependencias_.capturas->parar();
    Reunion reunion = *enCurso_;
    reunion.duracion = duracionGrabada(reunion);
    MotivoFallo motivo = MotivoFallo::Servidor{
        loc("La grabación se ha parado: no se ha podido seguir guardando el audio en este ordenador. Lo grabado hasta ahí está guardado: pulsa Reintentar para sacar el acta.")};
    if (const auto* sinPermiso = fallo->fallo.como<FalloCaptura::SinPermiso>()) {
        motivo = MotivoFallo::SinPermiso{sinPermiso->permiso};
    }
    reunion.pasar(FaseReunion::Fallida{motivo});
    setEnCurso(std::move(reunion));
}

}  // namespace corro
