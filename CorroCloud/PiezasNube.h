#pragma once

#include "CorroCloud/IdentidadApp.h"
#include "CorroCloud/cuenta/GoogleNativo.h"
#include "CorroCore/ActaLista.h"
#include "CorroCore/ConexionIA.h"
#include "CorroCore/MaterialCerebro.h"
#include "CorroCore/MotivoFallo.h"
#include "CorroCore/Trozo.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QCoroTask>
#include <QProcessEnvironment>
#include <QUrl>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace plataforma {
class Preferencias;
}

namespace corro {

class AlmacenLicencia;
class ConexionesIA;
class Cuenta;
class Nube;

// Everything the server side offers the rest of the program, by interface. The optional
// operations exist only when a real server is configured; an absent one means the feature is off.
struct PiezasNube {
    std::shared_ptr<Cuenta> cuenta;
    std::shared_ptr<Nube> nube;
    std::shared_ptr<ConexionesIA> conexiones;

    // Any thread.
    std::function<std::optional<MotivoFallo>(std::exception_ptr)> motivo;
    // Answers the open question with the text `pregunta`.
    std::function<QCoro::Task<ActaLista>(QUuid reunion, QString pregunta, QString respuesta, qint64 vez, qint64 veces)>
        responder;
    std::function<QCoro::Task<std::pair<ActaLista, MaterialCerebro>>(QUuid reunion)> actaConMaterial;
    std::function<QCoro::Task<void>(QUrl archivo, QUuid reunion, qint64 indice, double segundo)> subirCaptura;
    // Main thread.
    std::function<QCoro::Task<void>(QString nombre)> cambiarNombre;
    std::function<bool()> guardaTranscripcion;
    std::function<QCoro::Task<void>(bool)> cambiarGuardarTranscripcion;
    // Any thread.
    std::function<QCoro::Task<std::optional<QString>>(QUuid reunion)> transcripcion;
    std::function<bool(QUuid reunion)> pasoDelTope;
    std::function<bool(const Trozo&)> fueraDelTope;
    // Main thread.
    std::function<QCoro::Task<CodigoWeb>()> codigoWeb;

    bool conApple = false;
    bool conGoogle = false;
    // The offline substitutes stand in for the server: no e-mail is sent and no code checked.
    bool sinServidor = false;

    // The API address the program uses: TERTULIO_API or the "TertulioServidor" preference when
    // usable, else the build's own; none when the build names no service site, and the program
    // then runs on the offline substitutes.
    static std::optional<QUrl> apiPorDefecto(const QProcessEnvironment& entorno,
                                             const plataforma::Preferencias& preferencias);

    // Builds the server parts once, on the main thread, for the caller `identidad` (its variant is
    // "web" in this build). With `api` the parts talk to that server
    // (the session token in `almacen`, the desktop keyring when none is given); without it they are
    // the offline substitutes. `abrir` opens the Google sign-in page in the user's browser. What
    // they keep on disk (the upload journal, the offline meetings) goes under the data folder
    // `datos`, where the recordings are too.
    static PiezasNube montar(IdentidadApp identidad, std::optional<QUrl> api, plataforma::Preferencias& preferencias,
                             QNetworkAccessManager* red, GoogleNativo::AbrirNavegador abrir = {},
                             std::shared_ptr<AlmacenLicencia> almacen = {},
                             const QString& datos = plataforma::CarpetasXdg::datos());
};

}  // namespace corro
