// Saving edited notes, answering the server's questions, and deleting a meeting.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/asincronia/FinPaso.h"
#include "CorroUI/textos/Textos.h"

#include <algorithm>

namespace corro {

QCoro::Task<void> AppModel::guardar(ActaLista acta) {
    // The views show the edit before the server answers.
    actas_.insert_or_assign(acta.id, acta);
    Q_EMIT actasChanged();
    QPointer<AppModel> yo(this);
    const auto nube = dependencias_.nube;
    const bool guardada = (co_await finDe(nube->guardarActa(acta))).bien();
    if (!yo) co_return;
    if (guardada) {
        entregar(acta);
    } else {
        setAviso(loc("No se ha guardado el cambio. Prueba otra vez."));
    }
}

QCoro::Task<bool> AppModel::responder(qint64 pregunta, QUuid id, QString respuesta) {
    const auto responderEnNube = dependencias_.extras.responder;
    if (!responderEnNube) co_return false;
    QPointer<AppModel> yo(this);
    std::optional<ActaLista> acta;
    try {
        acta = co_await responderEnNube(id, pregunta, std::move(respuesta));
    } catch (...) {
    }
    if (!acta || !yo) co_return false;
    actas_.insert_or_assign(id, *acta);
    Q_EMIT actasChanged();
    entregar(*acta);
    co_return true;
}

QCoro::Task<bool> AppModel::borrarReunion(QUuid id) {
    QPointer<AppModel> yo(this);
    const auto nube = dependencias_.nube;
    const bool borrada = (co_await finDe(nube->borrarReunion(id))).bien();
    if (!yo) co_return false;
    if (!borrada) {
        setAviso(loc("No se ha podido borrar la reunión. Mira la conexión y vuelve a probar."));
        co_return false;
    }

    // The folder is found by the meeting's id, so a meeting of an earlier run loses its audio
    // and screenshots too, although saved meetings carry no chunk list.
    QList<Trozo> trozos;
    const auto listada = std::find_if(reuniones_.cbegin(), reuniones_.cend(), [&](const Reunion& r) { return r.id() == id; });
    if (listada != reuniones_.cend()) trozos = listada->trozosABorrar(AccionFinal::descartar);
    const bool sinRastro = borrarDelDisco(id, trozos);

    QList<Reunion> lista = reuniones_;
    lista.removeIf([&](const Reunion& r) { return r.id() == id; });
    setReuniones(std::move(lista));
    if (actas_.erase(id) > 0) Q_EMIT actasChanged();
    borradasCerebro_.insert(id);
    if (cerebro_.erase(id) > 0) Q_EMIT cerebroChanged();
    if (dependencias_.cerebro && dependencias_.cerebro->olvidar) {
        const auto olvidar = dependencias_.cerebro->olvidar;
        try {
            co_await olvidar(id);
        } catch (...) {
        }
        if (!yo) co_return false;
    }
    if (cerrarActa) cerrarActa();
    if (!sinRastro) {
        setAviso(loc("La reunión se ha borrado, pero su audio o sus capturas siguen en este ordenador."));
        co_return false;
    }
    co_return true;
}

}  // namespace corro
