#include "Tertulio/Dependencias.h"

#include "CorroAnselmo/ArchivadoCerebro.h"
#include "CorroAnselmo/ArchivarEnCerebro.h"
#include "CorroAnselmo/DestinoCerebro.h"
#include "CorroAnselmo/ErrorDestinoCerebro.h"
#include "CorroCapture/grabadora/GrabadoraNativa.h"
#include "CorroCapture/almacen/Diagnostico.h"
#include "CorroCapture/llamadas/LlamadaEnCurso.h"
#include "CorroCapture/pantalla/CapturasNativas.h"
#include "CorroCapture/permisos/SistemaPermisos.h"
#include "CorroCloud/IdentidadApp.h"
#include "CorroCloud/PiezasNube.h"
#include "CorroCloud/version/PoliticaVersionServidor.h"
#include "CorroUI/ajustes/AbrirAlIniciar.h"
#include "CorroUI/notas/DestinoMarkdown.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Pantalla/PantallaX11.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "Plataforma/Sesion/IconoUsuario.h"
#include "Plataforma/Sesion/TipoCopia.h"
#include "Tertulio/actualizador/Montaje.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QProcessEnvironment>

namespace tertulio {

using namespace corro;

namespace {

// What the recorder and the permission service lean on for the life of the process.
struct Cimientos {
    plataforma::PantallaX11 pantalla;
    DormidorReal dormidor;
    RelojSistema reloj;
};

template <class T>
QList<T> enLista(const std::vector<T>& v) {
    return {v.begin(), v.end()};
}

AudioGuardado::PorReunion enListas(const std::map<QUuid, std::vector<Trozo>>& porReunion) {
    AudioGuardado::PorReunion r;
    for (const auto& [id, trozos] : porReunion) r.emplace(id, enLista(trozos));
    return r;
}

QCoro::Task<bool> archivoActivo(std::shared_ptr<plataforma::Preferencias> preferencias, QString cerebro) {
    co_return ArchivarEnCerebro::activo(*preferencias, cerebro);
}

using ActaConMaterial = std::function<QCoro::Task<std::pair<ActaLista, MaterialCerebro>>(QUuid)>;

QCoro::Task<std::pair<ActaLista, MaterialCerebro>> traerConMaterial(ActaConMaterial actaConMaterial, QUuid id) {
    if (!actaConMaterial) throw ErrorDestinoCerebro(ErrorDestinoCerebro::Tipo::servidorSinMaterial);
    co_return co_await actaConMaterial(id);
}

}  // namespace

Dependencias construirDependencias(const QString& version, const QString& build, QNetworkAccessManager& red,
                                   std::shared_ptr<plataforma::Preferencias> preferencias, const QString& datos) {
    // 2. No launch agent on Linux; open at login is turned on once, the first time an installed
    // copy runs. A per-user copy first puts its icon where the desktop looks up the name that the
    // autostart entry and the tray icon give.
    const QString programa = QCoreApplication::applicationFilePath();
    QString sinIcono;
    if (plataforma::tipoCopia(programa) == plataforma::TipoCopia::deUsuario &&
        !plataforma::IconoUsuario::poner(QStringLiteral(":/Tertulio/Interfaz/imagenes/simbolo.svg"), &sinIcono))
        Diagnostico::apuntar(QStringLiteral("icono: ") + sinIcono, Diagnostico::fichero(), QDateTime::currentDateTimeUtc());
    AbrirAlIniciar::aplicarPorDefecto(*preferencias, programa);
    auto cimientos = std::make_shared<Cimientos>();

    // 1. The recorder, 60-second chunks in the data folder. It keeps its foundations alive.
    auto* nativa = new GrabadoraNativa(plataforma::CarpetasXdg::trozos(datos), 60.0, cimientos->pantalla,
                                       cimientos->dormidor, cimientos->reloj);
    const std::shared_ptr<GrabadoraNativa> grabadora(nativa, [cimientos](GrabadoraNativa* g) { delete g; });

    // 5. The server parts: the configured server, else the offline substitutes.
    const std::optional<QUrl> api = PiezasNube::apiPorDefecto(QProcessEnvironment::systemEnvironment(), *preferencias);
    const PiezasNube piezas = PiezasNube::montar(IdentidadApp::deEsteOrdenador(QStringLiteral("web"), version, build), api,
                                                 *preferencias, &red,
                                                 [](const QUrl& url) { return QDesktopServices::openUrl(url); }, {}, datos);
    // The version policy and the list of builds come from the server the program talks to: the
    // build's site, or the one the user's setting names instead.
    const QUrl sitio = api ? api->adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment) : QUrl();

    // 6-7. The knowledge-base archive: one queue behind every archive operation.
    const DestinoCerebro::Config config = DestinoCerebro::Config::deAnselmo();
    DestinoCerebro destino(
        config, [preferencias, cerebro = config.grabadora] { return archivoActivo(preferencias, cerebro); },
        [traer = piezas.actaConMaterial](QUuid id) { return traerConMaterial(traer, id); });
    const CerebroAutomatico cerebro = ArchivadoCerebro::automatico(std::make_shared<ArchivadoCerebro>(std::move(destino)));

    // 8. Permissions.
    auto permisos = std::make_shared<SistemaPermisos>(false, cimientos->pantalla, cimientos->reloj, cimientos->dormidor);

    // 11. Stored audio, over the recorder's store.
    AudioGuardado audio;
    audio.sinCerrar = [grabadora] { return enListas(grabadora->sinCerrar()); };
    audio.marcarCerrada = [grabadora](QUuid id) { grabadora->marcarCerrada(id); };
    audio.borrar = [grabadora](QList<Trozo> trozos) { grabadora->borrar({trozos.begin(), trozos.end()}); };
    audio.borrarReunion = [grabadora](QUuid id) { grabadora->borrarReunion(id); };
    audio.cerradasSinActa = [grabadora] { return enListas(grabadora->cerradasSinActa()); };
    audio.marcarLista = [grabadora](QUuid id) { grabadora->marcarLista(id); };
    audio.capturas = [grabadora](QUuid id) { return grabadora->capturasGuardadas(id); };

    // 13. The record.
    Dependencias d;
    d.variante = Variante::web;
    d.permisos = permisos;
    d.grabadora = grabadora;
    d.cuenta = piezas.cuenta;
    d.nube = piezas.nube;
    d.conexiones = piezas.conexiones;
    // 9. The one notes destination.
    d.destinos = {std::make_shared<DestinoMarkdown>(preferencias)};
    // 10. Screenshots over the recorder's controls.
    d.capturas = std::shared_ptr<CapturasPantalla>(new CapturasNativas(nativa->controles()),
                                                   [grabadora](CapturasPantalla* c) { delete c; });
    d.audio = audio;
    d.cerebro = cerebro;
    // 12. Every optional server operation of the server parts.
    d.extras = ExtrasNube::de(piezas);
    d.capturaManual = [grabadora] { return grabadora->capturarAhora(); };
    auto llamadas = std::make_shared<LlamadaEnCurso>();
    d.llamada = [llamadas] { return LlamadaEnCurso::ahoraAparte(llamadas); };
    // The self-updater, which waits while the recorder records, and the hand-over of a version
    // the server's policy demands; the policy itself only when the build names a site.
    const std::shared_ptr<Updater> updater =
        crearUpdater(build, QStringLiteral(TERTULIO_CLAVE_ACTUALIZACION), sitio, red, preferencias, grabadora);
    d.actualizador = updater;
    d.forzarActualizacion = [updater](const PoliticaVersion& p) { return updater->forzar(p.ultima ? p.ultima : p.minima); };
    d.soltarActualizacion = [updater] { updater->soltar(); };
    d.carpetaCambios = datos + QStringLiteral("/cambios");
    if (sitio.isValid()) {
        const QUrl politica = sitio.resolved(QUrl(QStringLiteral("/version.json")));
        d.politicaVersion = [&red, politica] { return PoliticaVersionServidor::pedir(politica, &red); };
    }
    // 14. Call detection, last.
    return d.conFaceTime([llamadas] { return llamadas->esFaceTime(); });
}

}  // namespace tertulio
