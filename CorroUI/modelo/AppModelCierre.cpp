// Stopping a meeting, uploading what is missing, and closing it on the server.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/CapturasParaSubir.h"
#include "CorroCore/asincronia/FinPaso.h"
#include "CorroUI/textos/Textos.h"

#include <algorithm>

namespace corro {

QCoro::Task<void> AppModel::terminar() {
    if (parando_) co_return;
    if (!enCurso_ || enCurso_->fase().tipo() != FaseReunion::Tipo::grabando) co_return;
    Reunion reunion = *enCurso_;
    setParando(true);
    setAviso({});
    segundosAntesDelCorte = 0;
    Q_EMIT derivadoChanged();
    setOtrosCallados(false);
    setLlamadaFaceTime(false);
    if (notificador_) notificador_->retirar(reunion.id());
    if (dependencias_.capturas) dependencias_.capturas->parar();

    QPointer<AppModel> yo(this);
    const auto grabadora = dependencias_.grabadora;
    std::exception_ptr fallo;
    try {
        const QList<Trozo> devueltos = co_await grabadora->parar();
        double segundosMic = 0;
        for (const Trozo& t : devueltos) {
            if (t.reunion != reunion.id()) continue;
            // The recorder hands every chunk back unmarked, so all of them are offered again.
            reunion.apuntar(t);
            if (t.pista == Pista::mic) segundosMic += t.segundos;
        }
        reunion.duracion = segundosMic != 0 ? segundosMic : double(reunion.inicio.msecsTo(reloj_->ahora())) / 1000.0;
        reunion.pasar(FaseReunion::Subiendo{});
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!yo) co_return;
    if (fallo) {
        fallarCon(fallo);
    } else {
        setEnCurso(std::move(reunion));
        co_await subirYProcesar();
        if (!yo) co_return;
    }
    setParando(false);
}

QCoro::Task<void> AppModel::subirYProcesar() {
    if (!enCurso_) co_return;
    Reunion reunion = *enCurso_;
    const double segundos = std::max(duracionGrabada(reunion), reunion.duracion);
    reunion.duracion = segundos;
    setEnCurso(reunion);

    QPointer<AppModel> yo(this);
    const Dependencias deps = dependencias_;
    std::exception_ptr fallo = (co_await finDe(asegurarCreada(reunion))).fallo;
    if (!yo) co_return;
    if (fallo) {
        fallarCon(fallo);
        co_return;
    }
    tareaCrear_.reset();

    for (Trozo trozo : reunion.pendientesDeSubir()) {
        fallo = (co_await finDe(deps.nube->subir(trozo))).fallo;
        if (!yo) co_return;
        if (fallo) {
            // A chunk past the server's per-meeting maximum stays on this computer; the rest goes on.
            if (deps.extras.fueraDelTope && deps.extras.fueraDelTope(trozo)) continue;
            fallarCon(fallo);
            co_return;
        }
        try {
            deps.grabadora->marcarSubido(trozo);
        } catch (...) {
        }
        trozo.subido = true;
        apuntarEnCurso(trozo);
    }

    co_await subirCapturas(reunion);
    if (!yo) co_return;
    fallo = (co_await finDe(deps.nube->cerrarReunion(reunion.id(), segundos))).fallo;
    if (!yo) co_return;
    if (fallo) {
        fallarCon(fallo);
        co_return;
    }
    if (deps.extras.pasoDelTope && deps.extras.pasoDelTope(reunion.id())) {
        setAviso(loc("Esta reunión pasó del máximo de horas por reunión. El acta llega hasta ese punto y el audio que falta se queda en este ordenador."));
    }
    if (deps.audio) {
        try {
            deps.audio->marcarCerrada(reunion.id());
        } catch (...) {
        }
    }
    if (!esEnCurso(reunion.id())) co_return;
    Reunion actual = *enCurso_;
    try {
        actual.pasar(FaseReunion::Procesando{});
    } catch (...) {
        fallarCon(std::current_exception());
        co_return;
    }
    setEnCurso(std::move(actual));
    seguirProcesado(reunion.id());
}

QCoro::Task<void> AppModel::subirCapturas(Reunion reunion) {
    const auto subirCaptura = dependencias_.extras.subirCaptura;
    if (!subirCaptura || !dependencias_.audio) co_return;
    const QList<CapturaGuardada> capturas = dependencias_.audio->capturas(reunion.id());
    for (const auto& elegida : CapturasParaSubir::elegir(capturas, reunion.inicio, CapturasParaSubir::maximo)) {
        try {
            co_await subirCaptura(elegida.captura.archivo, reunion.id(), elegida.indice, elegida.segundo);
        } catch (...) {
            // A screenshot that does not go up is left out of the notes.
        }
    }
}

}  // namespace corro
