#include "CorroCloud/PiezasNube.h"

#include "CorroCloud/ClienteAPI.h"
#include "CorroCloud/ErrorNube.h"
#include "CorroCloud/NubeTertulio.h"
#include "CorroCloud/Servidor.h"
#include "CorroCloud/cuenta/CuentaTertulio.h"
#include "CorroCloud/cuenta/LlaveroLicencia.h"
#include "CorroCloud/ia/ConexionesTertulio.h"
#include "CorroCloud/provisional/CuentaProvisional.h"
#include "CorroCloud/provisional/NubeProvisional.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

namespace corro {

std::optional<QUrl> PiezasNube::apiPorDefecto(const QProcessEnvironment& entorno,
                                               const plataforma::Preferencias& preferencias) {
    if (auto configurada = Servidor::apiConfigurada(entorno, preferencias)) return configurada;
    if (Servidor::api().isValid() && !Servidor::api().isEmpty()) return Servidor::api();
    return std::nullopt;
}

PiezasNube PiezasNube::montar(IdentidadApp identidad, std::optional<QUrl> api, plataforma::Preferencias& preferencias,
                              QNetworkAccessManager* red, GoogleNativo::AbrirNavegador abrir,
                              std::shared_ptr<AlmacenLicencia> almacen, const QString& datos) {
    PiezasNube piezas;
    if (!api) {
        piezas.cuenta = std::make_shared<CuentaProvisional>(preferencias);
        // Its meetings and notes stay in the data folder, so they outlive a restart.
        piezas.nube = std::make_shared<NubeProvisional>(plataforma::CarpetasXdg::provisional(datos));
        piezas.conexiones = std::make_shared<ConexionesTertulio>(nullptr);
        piezas.sinServidor = true;
        return piezas;
    }

    if (!almacen) almacen = std::make_shared<LlaveroLicencia>(LlaveroLicencia::deTertulio());
    auto cliente = std::make_shared<ClienteAPI>(*api, std::move(identidad), almacen, red);
    // The meeting server holds the client by reference: it keeps it alive.
    std::shared_ptr<NubeTertulio> nube(
        new NubeTertulio(*cliente, plataforma::CarpetasXdg::nube(datos), plataforma::CarpetasXdg::trozos(datos)),
        [cliente](NubeTertulio* n) { delete n; });

    std::shared_ptr<GoogleNativo> google;
    if (const auto clienteId = GoogleNativo::configurado(preferencias)) {
        google = std::make_shared<GoogleNativo>(*clienteId, red, GoogleNativo::secretoConfigurado(preferencias),
                                                PuntosGoogle{}, std::move(abrir));
    }
    // Sign in with Apple needs a redirect to a registered web domain, which this desktop client
    // cannot receive: no Apple provider here.
    auto cuenta = std::make_shared<CuentaTertulio>(cliente, almacen, nullptr, google, preferencias, true);

    piezas.cuenta = cuenta;
    piezas.nube = nube;
    piezas.conexiones = std::make_shared<ConexionesTertulio>(cliente);
    piezas.conGoogle = google != nullptr;
    piezas.conApple = false;

    piezas.motivo = [](std::exception_ptr fallo) { return ErrorNube::motivoDe(fallo); };
    piezas.responder = [nube](QUuid reunion, QString pregunta, QString respuesta, qint64 vez, qint64 veces) {
        return nube->responder(std::move(pregunta), reunion, std::move(respuesta), vez, veces);
    };
    piezas.actaConMaterial = [nube](QUuid reunion) { return nube->actaConMaterial(reunion); };
    piezas.subirCaptura = [nube](QUrl archivo, QUuid reunion, qint64 indice, double segundo) {
        return nube->subirCaptura(std::move(archivo), reunion, indice, segundo);
    };
    piezas.transcripcion = [nube](QUuid reunion) { return nube->transcripcion(reunion); };
    piezas.pasoDelTope = [nube](QUuid reunion) { return nube->pasoDelTope(reunion); };
    piezas.fueraDelTope = [nube](const Trozo& trozo) { return nube->fueraDelTope(trozo); };
    // The settings changes never send a language: it reaches the server as Accept-Language.
    piezas.cambiarNombre = [cuenta](QString nombre) {
        return cuenta->cambiarAjustes(std::nullopt, std::nullopt, std::move(nombre));
    };
    piezas.guardaTranscripcion = [cuenta] { return cuenta->guardaTranscripcion(); };
    piezas.cambiarGuardarTranscripcion = [cuenta](bool guardar) {
        return cuenta->cambiarAjustes(guardar, std::nullopt, std::nullopt);
    };
    piezas.codigoWeb = [cuenta] { return cuenta->codigoWeb(); };
    return piezas;
}

}  // namespace corro
