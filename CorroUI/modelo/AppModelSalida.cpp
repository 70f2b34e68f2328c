// Quitting without losing a recording: asking first when a meeting would be interrupted, and
// giving the recorder a few seconds to close its chunks.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/modelo/ConfirmacionSalida.h"
#include "CorroUI/salida/DialogoSalida.h"
#include "CorroUI/textos/Textos.h"

#include <QCoreApplication>

namespace corro {

std::optional<TextoSalida> AppModel::textoAlSalir(bool grabando, std::optional<FaseReunion::Tipo> fase,
                                                   bool cambiosSoloAqui) {
    using T = FaseReunion::Tipo;
    std::optional<TextoSalida> texto;
    if (grabando || fase == T::grabando) {
        texto = TextoSalida{loc("Estás grabando una reunión"),
                            loc("Si sales ahora, deja de grabar. Lo grabado se queda en este ordenador y te lo ofrezco al volver a abrir Tertulio.")};
    } else if (fase == T::subiendo || fase == T::procesando) {
        texto = TextoSalida{loc("Todavía estoy sacando el acta"),
                            loc("Si sales ahora, la sigo sacando al volver a abrir Tertulio.")};
    }
    if (!cambiosSoloAqui) return texto;
    // Named whatever else is asked: nothing else would keep them.
    const QString perdidos =
        loc("Tus últimos cambios del acta no han llegado al servidor ni he podido guardarlos en este ordenador: si sales ahora, se pierden.");
    if (!texto) return TextoSalida{loc("Tienes cambios del acta sin guardar"), perdidos};
    texto->detalle += u' ' + perdidos;
    return texto;
}

QCoro::Task<void> AppModel::quit(std::function<bool()> antesDeTerminar) {
    const auto fase = [this]() -> std::optional<FaseReunion::Tipo> {
        if (!enCurso_) return std::nullopt;
        return enCurso_->fase().tipo();
    };
    if (const std::optional<TextoSalida> texto = textoAlSalir(grabando(), fase(), !sinEnviar_->soloEnMemoria().isEmpty())) {
        QPointer<AppModel> yo(this);
        const std::shared_ptr<ConfirmacionSalida> confirmacion =
            confirmacionSalida ? confirmacionSalida : std::make_shared<DialogoSalida>();
        const bool salir = co_await confirmacion->confirmar(*texto);
        if (!yo || !salir) co_return;
    }
    if (saliendo_) co_return;
    saliendo_ = true;
    antesDeTerminar_ = std::move(antesDeTerminar);
    const qint64 ronda = ++rondaSalida_;
    const std::shared_ptr<Grabadora> grabadora = dependencias_.grabadora;
    // The recording stopped by quitting is kept on disk, but not taken for one cut by a crash.
    grabadora->salidaVoluntaria();
    if (grabando() || fase() == FaseReunion::Tipo::grabando) {
        // Whichever ends first ends the program: the stop, or the wait given to it.
        lanzar(QStringLiteral("parar la grabación al salir"), pararYTerminar(QPointer<AppModel>(this), grabadora, ronda));
        lanzar(QStringLiteral("salir aunque la grabación no pare"),
               terminarAlPlazo(QPointer<AppModel>(this), dormidor_, esperaMaximaAlSalir, ronda));
        co_return;
    }
    pedirTerminar(ronda);
}

QCoro::Task<void> AppModel::pararYTerminar(QPointer<AppModel> yo, std::shared_ptr<Grabadora> grabadora, qint64 ronda) {
    try {
        co_await grabadora->parar();
    } catch (...) {
        // The chunks already closed are on disk; the program ends all the same.
    }
    if (yo) yo->pedirTerminar(ronda);
}

QCoro::Task<void> AppModel::terminarAlPlazo(QPointer<AppModel> yo, std::shared_ptr<Dormidor> dormidor,
                                            std::chrono::milliseconds plazo, qint64 ronda) {
    co_await dormidor->dormir(plazo, Cancelacion{});
    if (yo) yo->pedirTerminar(ronda);
}

void AppModel::pedirTerminar(qint64 ronda) {
    if (terminando_ || ronda != rondaSalida_) return;
    if (const std::function<bool()> antes = std::exchange(antesDeTerminar_, {}); antes && !antes()) {
        // The program stays; the other path of this quit, when it arrives, finds it abandoned.
        saliendo_ = false;
        ++rondaSalida_;
        return;
    }
    terminando_ = true;
    if (terminarPrograma) {
        terminarPrograma();
    } else {
        QCoreApplication::quit();
    }
}

}  // namespace corro
