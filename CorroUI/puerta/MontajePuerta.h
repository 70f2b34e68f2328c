#pragma once

#include "CorroUI/puerta/PuertaVersion.h"
#include "CorroUI/puerta/VentanaPuertaVersion.h"

#include <memory>

class QQmlEngine;

namespace plataforma {
class Despertador;
class Preferencias;
}  // namespace plataforma

namespace corro {

class AppModel;

// The version gate and its window, kept by the application for the life of the process.
struct PuertaMontada {
    std::unique_ptr<VentanaPuertaVersion> ventana;
    std::unique_ptr<PuertaVersion> puerta;
};

// The last step of launch, after the self-updater was asked to start: builds the version gate
// over the model's dependency record (none when the record has no policy fetch), waiting while
// the model is busy, handing blocking versions to the self-updater, with its window (the
// model's quit path behind "Salir"), and starts it, fetching again after each wake.
std::optional<PuertaMontada> montarPuerta(AppModel& modelo, std::shared_ptr<plataforma::Preferencias> defaults,
                                          QQmlEngine& motor, const plataforma::Despertador* despertador);

}  // namespace corro
