#pragma once

#include "CorroCore/ActaLista.h"
#include "CorroCore/ProgresoProcesado.h"
#include "CorroCore/Reunion.h"
#include "CorroCore/Trozo.h"
#include "CorroCore/asincronia/Cancelacion.h"

#include <QCoroTask>
#include <QUuid>

namespace corro {

// The meeting server. Every member may be called from any task at once, and each throws the
// server's error on failure. The calls a task repeats or leaves running in the background take
// that task's cancellation, so that a cancelled task also stops waiting between retries.
class Nube {
public:
    virtual ~Nube() = default;

    // Registers a new meeting.
    virtual QCoro::Task<void> crearReunion(Reunion reunion, Cancelacion cancelacion = {}) = 0;
    // Uploads one chunk and has the server confirm it.
    virtual QCoro::Task<void> subir(Trozo trozo) = 0;
    // Declares the meeting complete so that processing starts.
    virtual QCoro::Task<void> cerrarReunion(QUuid reunion, double segundos) = 0;
    // One reading of the processing state; the caller repeats it.
    virtual QCoro::Task<ProgresoProcesado> progreso(QUuid reunion, Cancelacion cancelacion = {}) = 0;
    // The finished notes.
    virtual QCoro::Task<ActaLista> acta(QUuid reunion, Cancelacion cancelacion = {}) = 0;
    // Stores the user's edited notes.
    virtual QCoro::Task<void> guardarActa(ActaLista acta) = 0;
    // Deletes the meeting and its notes.
    virtual QCoro::Task<void> borrarReunion(QUuid reunion) = 0;
};

}  // namespace corro
