#include "CorroAnselmo/DestinoCerebro.h"

#include "CorroAnselmo/Acta.h"
#include "CorroAnselmo/AtribucionRouting.h"
#include "CorroAnselmo/ErrorDestinoCerebro.h"
#include "CorroAnselmo/FicheroPrivado.h"
#include "CorroAnselmo/GuionUsuario.h"
#include "CorroAnselmo/JobArchivo.h"
#include "CorroCore/asincronia/Cancelacion.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace corro {

namespace {

using Tipo = ErrorDestinoCerebro::Tipo;

// The routing verdict counts only when the file holds a JSON object.
ObjetoRouting leerRouting(const QString& ruta) {
    const std::optional<QByteArray> datos = FicheroPrivado::leer(ruta);
    if (!datos) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*datos);
    if (!doc.isObject()) return std::nullopt;
    return doc.object();
}

void escribirOFallar(const QString& ruta, const QByteArray& datos) {
    const QString causa = FicheroPrivado::escribir(ruta, datos);
    // The file named with the cause: the user is told where to make room or give permission.
    if (!causa.isEmpty()) throw ErrorDestinoCerebro(Tipo::escritura, ruta + QStringLiteral(": ") + causa);
}

void crearCarpetaOFallar(const QString& ruta) {
    if (!plataforma::CarpetasXdg::crearPrivada(ruta)) {
        throw ErrorDestinoCerebro(Tipo::escritura, QStringLiteral("no se puede crear la carpeta ") + ruta);
    }
}

void comprobar(const DestinoCerebro::Olvidada& olvidada) {
    if (olvidada && olvidada()) throw TareaCancelada{};
}

}  // namespace

DestinoCerebro::Config DestinoCerebro::Config::deAnselmo() {
    const QString grabadora = plataforma::CarpetasXdg::inicio() + QStringLiteral("/Developer/brumaria-recorder");
    return Config{grabadora, plataforma::CarpetasXdg::cerebro(), grabadora + QStringLiteral("/outbox"),
                  plataforma::CarpetasXdg::estado() + QStringLiteral("/Cerebro")};
}

DestinoCerebro::DestinoCerebro(Config config_, Activo activo_, Traer traer_, Enrutar enrutar_, Lanzar lanzar_,
                               Ahora ahora_)
    : config(std::move(config_)),
      activo(std::move(activo_)),
      traer(std::move(traer_)),
      enrutar(std::move(enrutar_)),
      lanzar(std::move(lanzar_)),
      ahora(std::move(ahora_)) {}

QString DestinoCerebro::base(QUuid id) {
    return QStringLiteral("corro-") + id.toString(QUuid::WithoutBraces).toLower();
}

DestinoCerebro::Rutas DestinoCerebro::rutas(const QString& base) const {
    const QString prefijo = config.carpeta + u'/' + base;
    return Rutas{prefijo + QStringLiteral(".acta.md"), prefijo + QStringLiteral(".speakers.txt"),
                 prefijo + QStringLiteral(".mono.routing.json")};
}

QString DestinoCerebro::rutaGuardada(const QString& base) const {
    return config.carpeta + u'/' + base + QStringLiteral(".guardada.json");
}

std::optional<QList<Entity>> DestinoCerebro::entidades() const {
    const std::optional<QByteArray> datos = FicheroPrivado::leer(config.entidades());
    if (!datos) return std::nullopt;
    std::optional<QList<Entity>> lista = Entity::leerLista(*datos);
    if (!lista || lista->isEmpty()) return std::nullopt;
    return lista;
}

QList<Entity> DestinoCerebro::entidadesOFallo() const {
    std::optional<QList<Entity>> lista = entidades();
    if (!lista) throw ErrorDestinoCerebro(Tipo::sinGrabadora, config.entidades());
    return *std::move(lista);
}

QCoro::Task<std::optional<SugerenciaCerebro>> DestinoCerebro::preparar(QUuid id, Olvidada olvidada) {
    // Awaited apart: g++ 12 miscompiles a co_await in a condition next to a later co_await.
    const bool encendido = co_await activo();
    if (!encendido) co_return std::nullopt;
    comprobar(olvidada);
    entidadesOFallo();
    const auto [acta, material] = co_await traer(id);
    comprobar(olvidada);
    if (Acta::esSinVoz(acta.markdown)) throw ErrorDestinoCerebro(Tipo::sinVoz);
    if (material.transcripcion.trimmed().isEmpty()) throw ErrorDestinoCerebro(Tipo::sinTranscripcion);

    const QString nombre = base(id);
    const Rutas ficheros = rutas(nombre);
    crearCarpetaOFallar(config.carpeta);
    escribirOFallar(ficheros.acta, acta.markdown.toUtf8());
    escribirOFallar(ficheros.transcripcion, material.transcripcion.toUtf8());
    // A verdict never survives from an earlier preparation.
    QFile routing(ficheros.routing);
    if (routing.exists() && !routing.remove()) throw ErrorDestinoCerebro(Tipo::escritura, routing.errorString());

    // A missing or failing script only means there is no verdict to go by.
    co_await enrutar(config, nombre, material);
    comprobar(olvidada);
    co_return sugerencia(id);
}

std::optional<SugerenciaCerebro> DestinoCerebro::sugerencia(QUuid id) const {
    const Rutas ficheros = rutas(base(id));
    if (!QFileInfo::exists(ficheros.acta)) return std::nullopt;
    const std::optional<QList<Entity>> lista = entidades();
    if (!lista) return std::nullopt;
    const ObjetoRouting routing = leerRouting(ficheros.routing);
    const DecisionRouting decision = DecisionRouting::decidir(routing, *lista);
    const SenalDura senal = DecisionRouting::senalDura(routing);

    SugerenciaCerebro sugerencia;
    const Entity automatica = DecisionRouting::entidadAuto(*lista);
    if (!lista->contains(automatica)) sugerencia.entidades.append({automatica.id, automatica.name});
    for (const Entity& entidad : *lista) sugerencia.entidades.append({entidad.id, entidad.name});
    const QJsonValue modelo = routing ? routing->value(QStringLiteral("entity_modelo")) : QJsonValue();
    sugerencia.preseleccionada = decision.seleccion.id;
    sugerencia.entidadSugerida = decision.entidadSugerida;
    sugerencia.proyectoSugerido = decision.proyectoSugerido;
    sugerencia.explicacion = DecisionRouting::explicacionSenal(
        senal, modelo.isString() ? std::optional(modelo.toString()) : std::nullopt);
    sugerencia.aviso = decision.aviso();
    sugerencia.actaTruncada = decision.actaTruncada;
    sugerencia.preseleccionadaPideConfirmar =
        DecisionRouting::necesitaConfirmacion(decision.seleccion, decision.seleccion, senal);
    return sugerencia;
}

QCoro::Task<DestinoCerebro::Entrega> DestinoCerebro::encolar(QUuid id, std::optional<QString> entidad,
                                                             bool confirmada, Olvidada olvidada) {
    const QList<Entity> lista = entidadesOFallo();
    const QString nombre = base(id);
    const Rutas ficheros = rutas(nombre);

    // Notes edited on the server since preparation reach the job; offline, the prepared copy
    // serves. A meeting forgotten meanwhile (deleted) stops here, before anything of it is written.
    std::optional<ActaLista> actual;
    try {
        auto respuesta = co_await traer(id);
        actual = std::move(respuesta.first);
    } catch (...) {
    }
    comprobar(olvidada);
    if (actual && !Acta::esSinVoz(actual->markdown)) {
        // A failed write leaves the prepared copy, if any, to serve; no folder is made for it.
        FicheroPrivado::escribir(ficheros.acta, actual->markdown.toUtf8());
    }

    const std::optional<QString> cuerpo = FicheroPrivado::leerTexto(ficheros.acta);
    if (!cuerpo) throw ErrorDestinoCerebro(Tipo::sinPreparar);
    const ObjetoRouting routing = leerRouting(ficheros.routing);
    const DecisionRouting decision = DecisionRouting::decidir(routing, lista);
    const SenalDura senal = DecisionRouting::senalDura(routing);

    // Without a choice the routing decision alone decides, and nothing counts as confirmed.
    Entity elegida = decision.seleccion;
    if (entidad) {
        elegida = DecisionRouting::entidadAuto(lista);
        for (const Entity& candidata : lista) {
            if (candidata.id == *entidad) {
                elegida = candidata;
                break;
            }
        }
    }
    const bool confirmadaDeVerdad =
        entidad && confirmada && DecisionRouting::necesitaConfirmacion(elegida, decision.seleccion, senal);
    const QJsonValue confianza = routing ? routing->value(QStringLiteral("confidence")) : QJsonValue();
    const QJsonObject job = JobArchivo::campos({
        .id = nombre,
        .seleccion = elegida,
        .entidades = lista,
        .preseleccionada = decision.seleccion,
        .confirmada = confirmadaDeVerdad,
        .entidadSugerida = decision.entidadSugerida,
        .proyectoSugerido = decision.proyectoSugerido,
        .routingFallido = decision.routingFallido,
        .actaTruncada = decision.actaTruncada,
        .titulo = JobArchivo::titulo(*cuerpo).value_or(QString()),
        .creado = ahora(),
        .editado = ficheros.acta,
        .actaSola = true,
        .atribucion = AtribucionRouting::leer(routing),
        .confianza = confianza.isString() ? Acta::confianzaValida(confianza.toString()) : std::nullopt,
        .senalDura = senal,
    });

    const QString rutaJob = config.outbox + u'/' + Acta::nombreFicheroJob(nombre);
    crearCarpetaOFallar(config.outbox);
    QByteArray bytes = QJsonDocument(job).toJson(QJsonDocument::Indented);
    if (bytes.endsWith('\n')) bytes.chop(1);
    // A record of an earlier save that the worker finished would read as this save's: it goes
    // aside before the new job stands, and comes back when the job cannot be written.
    const std::optional<QString> hechoAparte = apartarHecho(nombre, config.outbox, ahora());
    try {
        escribirOFallar(rutaJob, bytes);
    } catch (...) {
        if (hechoAparte) QFile::rename(*hechoAparte, config.outbox + QStringLiteral("/done/") + Acta::nombreFicheroJob(nombre));
        throw;
    }
    // Only once the new job stands: a failed write must leave the parked job parked.
    reabrirAparcada(nombre, config.outbox, ahora());
    const bool lanzado = lanzar(config);

    const QJsonValue nombreEntidad = job.value(QStringLiteral("entity_hint_name"));
    co_return Entrega{rutaJob, ficheros.acta, ficheros.transcripcion,
                      nombreEntidad.isString() ? nombreEntidad.toString() : QString(), lanzado};
}

std::optional<QString> DestinoCerebro::apartarHecho(const QString& base, const QString& outbox, const QDateTime& ahora) {
    const QString dir = outbox + QStringLiteral("/done/");
    QFile hecho(dir + Acta::nombreFicheroJob(base));
    if (!hecho.exists()) return std::nullopt;
    const QString aparte = dir + base + QStringLiteral(".reabierto-") + QString::number(ahora.toMSecsSinceEpoch()) +
                           QStringLiteral(".json");
    if (!hecho.rename(aparte)) throw ErrorDestinoCerebro(Tipo::escritura, hecho.errorString());
    return aparte;
}

void DestinoCerebro::reabrirAparcada(const QString& base, const QString& outbox, const QDateTime& ahora) {
    const QString dir = outbox + QStringLiteral("/failed/");
    const QString marca = QStringLiteral(".reabierto-") + QString::number(ahora.toMSecsSinceEpoch()) +
                          QStringLiteral(".json");
    for (const QString& nombre : {base + QStringLiteral(".needs-confirmation.json"),
                                  base + QStringLiteral(".needs-confirmation.reason.json")}) {
        QFile fichero(dir + nombre);
        if (!fichero.exists()) continue;
        QString nuevo = nombre;
        nuevo.replace(QStringLiteral(".json"), marca);
        if (!fichero.rename(dir + nuevo)) throw ErrorDestinoCerebro(Tipo::escritura, fichero.errorString());
    }
}

QStringList DestinoCerebro::argumentosEnrutado(const Config& config, const QString& base,
                                               const MaterialCerebro& material) {
    const Atribucion& atribucion = material.atribucion;
    QStringList argumentos{QStringLiteral("--dir"), config.carpeta, QStringLiteral("--base"), base,
                           QStringLiteral("--atribucion-metodo"), texto(atribucion.metodo)};
    if (!atribucion.pista.isEmpty()) argumentos << QStringLiteral("--atribucion-pista") << atribucion.pista;
    if (atribucion.trozos >= 1) argumentos << QStringLiteral("--atribucion-trozos") << QString::number(atribucion.trozos);
    if (atribucion.hablantes >= 1) {
        argumentos << QStringLiteral("--atribucion-hablantes") << QString::number(atribucion.hablantes);
    }
    if (material.truncada) argumentos << QStringLiteral("--truncada");
    return argumentos;
}

QCoro::Task<bool> DestinoCerebro::enrutarConNode(Config config, QString base, MaterialCerebro material,
                                                 std::chrono::milliseconds limite) {
    const QString guion = config.guionEnrutado();
    if (!QFileInfo::exists(guion) || !GuionUsuario::esSeguro(guion)) co_return false;
    // The command text is fixed; the script and every value reach node as arguments of their own.
    QStringList argumentos{QStringLiteral("-lc"), QStringLiteral("exec node \"$0\" \"$@\""), guion};
    argumentos += argumentosEnrutado(config, base, material);
    const bool bien = co_await GuionUsuario::ejecutar(QStringLiteral("/bin/zsh"), argumentos, limite);
    co_return bien;
}

DestinoCerebro::Enrutar DestinoCerebro::enrutarPorDefecto() {
    return [](Config config, QString base, MaterialCerebro material) {
        return enrutarConNode(std::move(config), std::move(base), std::move(material));
    };
}

bool DestinoCerebro::lanzarArchivador(const Config& config) {
    const QString guion = config.archivador();
    if (!QFileInfo(guion).isExecutable() || !GuionUsuario::esSeguro(guion)) return false;
    return GuionUsuario::lanzarDesligado(QStringLiteral("/bin/zsh"),
                                         {QStringLiteral("-lc"), QStringLiteral("nohup \"$0\" >/dev/null 2>&1 &"), guion});
}

}  // namespace corro
