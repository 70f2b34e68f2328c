#pragma once

#include "CorroCore/CapturasParaSubir.h"
#include "CorroCore/servicios/Actualizador.h"
#include "CorroCore/servicios/CapturasPantalla.h"
#include "CorroCore/servicios/CerebroAutomatico.h"
#include "CorroCore/servicios/ConexionesIA.h"
#include "CorroCore/servicios/Cuenta.h"
#include "CorroCore/servicios/DestinoActa.h"
#include "CorroCore/servicios/Grabadora.h"
#include "CorroCore/servicios/Nube.h"
#include "CorroCore/servicios/Permisos.h"
#include "CorroCore/version/PoliticaVersion.h"
#include "CorroUI/modelo/AudioGuardado.h"
#include "CorroUI/modelo/ExtrasNube.h"

#include <QFuture>
#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace corro {

// The edition the program was built for.
enum class Variante { web };

// Every service of the program, built once at start-up and handed to the application model.
// Copies share the same services. An empty optional member is a feature that is off.
struct Dependencias {
    Variante variante = Variante::web;
    // A demo run ("--demo"): nothing is written into the user's own files outside Tertulio's
    // folders (notes folder, knowledge base, editor configurations).
    bool demostracion = false;
    std::shared_ptr<Permisos> permisos;
    std::shared_ptr<Grabadora> grabadora;
    std::shared_ptr<Cuenta> cuenta;
    std::shared_ptr<Nube> nube;
    std::shared_ptr<ConexionesIA> conexiones;
    // Where finished notes go, in this order.
    QList<std::shared_ptr<DestinoActa>> destinos;
    std::shared_ptr<Actualizador> actualizador;
    std::shared_ptr<CapturasPantalla> capturas;
    // Turns an audio file into the chunks of a meeting; absent in this build.
    std::function<QCoro::Task<QList<Trozo>>(QUrl, QUuid)> importar;
    std::optional<AudioGuardado> audio;
    ExtrasNube extras;
    std::optional<CerebroAutomatico> cerebro;
    std::function<QCoro::Task<ResultadoCapturaManual>()> capturaManual;
    // Asks whether a call application is using the microphone now; the answer (none when it
    // cannot be told) comes when the sound server gives it, never holding up the caller.
    std::function<QFuture<std::optional<bool>>()> llamada;
    std::function<bool()> faceTime;
    std::function<QCoro::Task<PoliticaVersion>()> politicaVersion;
    // Hands a blocking update to the self-updater; true when it took over.
    std::function<bool(const PoliticaVersion&)> forzarActualizacion;
    // The policy no longer blocks: the self-updater lets go of a gate it raised only for it.
    std::function<void()> soltarActualizacion;
    // Where the user's changes to notes wait until the server has them; empty: the folder
    // "cambios" in the user's data folder.
    QString carpetaCambios;

    // A copy with `faceTime` set; this record is left as it is.
    Dependencias conFaceTime(std::function<bool()> faceTimeNuevo) const {
        Dependencias copia = *this;
        copia.faceTime = std::move(faceTimeNuevo);
        return copia;
    }
};

}  // namespace corro
