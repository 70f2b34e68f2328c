#pragma once

#include "CorroCore/Pista.h"
#include "CorroCore/VigiaFinReunion.h"
#include "CorroUI/modelo/VigiaAvisosGrabacion.h"
#include "CorroUI/modelo/VigiaOtrosCallados.h"

#include <QDateTime>
#include <QFuture>
#include <QSet>
#include <QUuid>

#include <chrono>
#include <optional>

namespace corro {

// What one track watch remembers between its passes; gone when the watch ends.
struct EstadoVigiaPistas {
    EstadoVigiaPistas(QUuid reunion_, const QDateTime& inicio_, VigiaFinReunion::Plazos plazos,
                      double intervaloLlamada_, std::chrono::milliseconds esperaPistaMuda_,
                      double esperaOtrosCallados)
        : reunion(reunion_),
          intervaloLlamada(intervaloLlamada_),
          esperaPistaMuda(esperaPistaMuda_),
          inicio(inicio_),
          avisos(reunion_),
          callados(reunion_, esperaOtrosCallados),
          fin(plazos),
          ultimaMuestraSistema(inicio_) {}

    QUuid reunion;
    double intervaloLlamada;
    std::chrono::milliseconds esperaPistaMuda;
    QDateTime inicio;
    VigiaAvisosGrabacion avisos;
    VigiaOtrosCallados callados;
    VigiaFinReunion fin;
    QSet<Pista> oidas;
    double segundosSistema = 0;
    QDateTime ultimaMuestraSistema;
    std::optional<bool> llamada;
    // Absent: never checked, so the first pass checks at once.
    std::optional<QDateTime> ultimaLlamada;
    // The call check under way: the sound server answers when it can, and no second check starts
    // meanwhile.
    std::optional<QFuture<std::optional<bool>>> consultaLlamada;
    std::optional<QDateTime> ultimoFaceTime;
    std::optional<QDateTime> ultimoReinicio;

    // A level above this means the track is heard.
    static constexpr double umbral = 0.003;
};

}  // namespace corro
