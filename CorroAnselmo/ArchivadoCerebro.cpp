#include "CorroAnselmo/ArchivadoCerebro.h"

#include "CorroAnselmo/Acta.h"
#include "CorroAnselmo/ArchivarEnCerebro.h"
#include "CorroAnselmo/ErrorDestinoCerebro.h"
#include "CorroAnselmo/FicheroPrivado.h"
#include "CorroAnselmo/JobArchivo.h"
#include "CorroCore/json/FechaISO.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace corro {

namespace {

// A UUID in its 36-character text form, either case.
std::optional<QUuid> uuidDeTexto(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    if (!forma.match(texto).hasMatch()) return std::nullopt;
    return QUuid::fromString(texto);
}

QStringList nombresEn(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

QCoro::Task<EstadoCerebro> actaListaDe(std::shared_ptr<ArchivadoCerebro> archivo, QUuid id) {
    const EstadoCerebro estado = co_await archivo->actaLista(id);
    co_return estado;
}

QCoro::Task<std::map<QUuid, EstadoCerebro>> reintentarDe(std::shared_ptr<ArchivadoCerebro> archivo) {
    std::map<QUuid, EstadoCerebro> estados = co_await archivo->reintentar();
    co_return estados;
}

QCoro::Task<EstadoCerebro> guardarDe(std::shared_ptr<ArchivadoCerebro> archivo, QUuid id,
                                     std::optional<QString> entidad, bool confirmada) {
    const EstadoCerebro estado = co_await archivo->guardar(id, std::move(entidad), confirmada);
    co_return estado;
}

QCoro::Task<void> olvidarDe(std::shared_ptr<ArchivadoCerebro> archivo, QUuid id) {
    archivo->olvidar(id);
    co_return;
}

}  // namespace

ArchivadoCerebro::ArchivadoCerebro(DestinoCerebro destino)
    : destino_(std::move(destino)),
      config_(destino_.config),
      pendientes_(config_.carpeta, config_.reserva, QStringLiteral("pendientes.json")),
      fallos_(config_.carpeta, config_.reserva) {}

QCoro::Task<EstadoCerebro> ArchivadoCerebro::actaLista(QUuid id) {
    // Awaited apart: g++ 12 miscompiles a co_await in a condition next to a later co_await.
    const bool activo = co_await destino_.activo();
    if (!activo) co_return EstadoCerebro::Apagado{};
    apuntar(id);
    const EstadoCerebro resultado = co_await intentar(id);
    co_return resultado;
}

QCoro::Task<std::map<QUuid, EstadoCerebro>> ArchivadoCerebro::reintentar() {
    std::map<QUuid, EstadoCerebro> estados;
    const QList<QUuid> ids = pendientes();
    if (ids.isEmpty()) co_return estados;
    const bool activo = co_await destino_.activo();
    if (!activo) co_return estados;
    for (const QUuid& id : ids) {
        EstadoCerebro estadoDe = co_await intentar(id);
        estados.insert_or_assign(id, std::move(estadoDe));
    }
    co_return estados;
}

QCoro::Task<EstadoCerebro> ArchivadoCerebro::intentar(QUuid id) {
    std::optional<SugerenciaCerebro> sugerencia;
    bool sinVoz = false;
    std::exception_ptr fallo;
    try {
        sugerencia = co_await destino_.preparar(id, [this, id] { return olvidada(id); });
    } catch (const ErrorDestinoCerebro& error) {
        sinVoz = error.tipo() == ErrorDestinoCerebro::Tipo::sinVoz;
        if (!sinVoz) fallo = std::current_exception();
    } catch (...) {
        fallo = std::current_exception();
    }
    // Deleted while it was being prepared: whatever the preparation left goes again.
    if (olvidada(id)) {
        olvidar(id);
        co_return EstadoCerebro::Apagado{};
    }
    if (sinVoz) {
        quitar(id);
        co_return EstadoCerebro::SinVoz{};
    }
    if (fallo) {
        // Stays pending for the next launch, with the reason until then.
        fallos_.apuntar(FallosPreparacion::de(id, fallo, config_.entidades(), destino_.ahora()));
        co_return EstadoCerebro::Pendiente{};
    }
    if (!sugerencia) co_return EstadoCerebro::Apagado{};
    quitar(id);
    co_return estado(id);
}

QCoro::Task<EstadoCerebro> ArchivadoCerebro::guardar(QUuid id, std::optional<QString> entidad, bool confirmada) {
    bool hecho = false;
    try {
        co_await destino_.encolar(id, std::move(entidad), confirmada, [this, id] { return olvidada(id); });
        hecho = true;
    } catch (...) {
    }
    if (olvidada(id)) co_return EstadoCerebro::Apagado{};
    if (!hecho) co_return EstadoCerebro::Pendiente{};
    co_return estado(id);
}

void ArchivadoCerebro::olvidar(QUuid id) {
    olvidadas_.insert(id);
    quitar(id);
    const QString base = DestinoCerebro::base(id);
    const DestinoCerebro::Rutas rutas = destino_.rutas(base);
    for (const QString& ruta : {rutas.acta, rutas.transcripcion, rutas.routing, destino_.rutaGuardada(base)}) {
        QFile::remove(ruta);
    }
}

EstadoCerebro ArchivadoCerebro::estado(QUuid id) const {
    const QString base = DestinoCerebro::base(id);
    const QString job = Acta::nombreFicheroJob(base);
    // The queue is looked at first: the worker moves a job out of it while this runs, and a job
    // gone from the queue before the other looks is found where it went, never missed in between.
    const bool enCola = QFileInfo::exists(config_.outbox + u'/' + job);
    if (QFileInfo::exists(config_.outbox + QStringLiteral("/done/") + job)) return EstadoCerebro::Archivada{};
    if (QFileInfo::exists(destino_.rutaGuardada(base))) return EstadoCerebro::Archivada{};
    for (const Aparcada& aparcada : aparcadas()) {
        if (aparcada.id == base) return EstadoCerebro::Aparcada{aparcada.motivo};
    }
    if (enCola) return EstadoCerebro::EnCola{};
    if (QFileInfo::exists(destino_.rutas(base).acta)) return EstadoCerebro::PorGuardar{};
    return EstadoCerebro::Pendiente{};
}

std::optional<SugerenciaCerebro> ArchivadoCerebro::sugerencia(QUuid id) const { return destino_.sugerencia(id); }

EstadoCerebro ArchivadoCerebro::marcarGuardada(QUuid id, const QDateTime& fecha) {
    if (plataforma::CarpetasXdg::crearPrivada(config_.carpeta)) {
        const QJsonObject marca{{QStringLiteral("guardada"), json::textoFechaISO(fecha)},
                                {QStringLiteral("como"), QStringLiteral("a mano")}};
        FicheroPrivado::escribir(destino_.rutaGuardada(DestinoCerebro::base(id)),
                                 QJsonDocument(marca).toJson(QJsonDocument::Compact));
    }
    return estado(id);
}

QList<ActaSinGuardar> ArchivadoCerebro::sinGuardar() const { return preparadas({EstadoCerebro::PorGuardar{}}); }

QList<ActaSinGuardar> ArchivadoCerebro::preparadas() const {
    return preparadas({EstadoCerebro::PorGuardar{}, EstadoCerebro::Archivada{}});
}

QList<ActaSinGuardar> ArchivadoCerebro::preparadas(const QList<EstadoCerebro>& estados) const {
    static const QString prefijo = QStringLiteral("corro-");
    static const QString sufijo = QStringLiteral(".acta.md");
    QList<ActaSinGuardar> actas;
    for (const QString& nombre : nombresEn(config_.carpeta)) {
        if (!nombre.startsWith(prefijo) || !nombre.endsWith(sufijo)) continue;
        const std::optional<QUuid> id = uuidDeTexto(nombre.mid(prefijo.size(), nombre.size() - prefijo.size() - sufijo.size()));
        if (!id || !estados.contains(estado(*id))) continue;
        const QString ruta = config_.carpeta + u'/' + nombre;
        const QString texto = FicheroPrivado::leerTexto(ruta).value_or(QString());
        const QDateTime creada = QFileInfo(ruta).birthTime();
        actas.append(ActaSinGuardar{*id, JobArchivo::titulo(texto).value_or(JobArchivo::tituloPorDefecto),
                                    creada.isValid() ? creada.toUTC() : destino_.ahora()});
    }
    std::stable_sort(actas.begin(), actas.end(),
                     [](const ActaSinGuardar& a, const ActaSinGuardar& b) { return a.fecha > b.fecha; });
    return actas;
}

QList<Aparcada> ArchivadoCerebro::aparcadas() const {
    const QString dir = config_.outbox + QStringLiteral("/failed");
    QStringList nombres;
    for (const QString& nombre : nombresEn(dir)) {
        if (nombre.startsWith(QStringLiteral("corro-"))) nombres.append(nombre);
    }
    return Aparcada::enDisco(nombres, dir, &FicheroPrivado::leerTexto);
}

QString ArchivadoCerebro::rutaPendientes() const { return pendientes_.ruta(); }

QList<QUuid> ArchivadoCerebro::pendientes() const {
    QList<QUuid> ids;
    const std::optional<QByteArray> datos = pendientes_.leer();
    if (!datos) return ids;
    const QJsonDocument doc = QJsonDocument::fromJson(*datos);
    for (const QJsonValue& valor : doc.array()) {
        if (const auto id = uuidDeTexto(valor.toString())) ids.append(*id);
    }
    return ids;
}

void ArchivadoCerebro::apuntar(QUuid id) {
    QList<QUuid> ids = pendientes();
    if (ids.contains(id)) return;
    ids.append(id);
    escribir(ids);
}

void ArchivadoCerebro::quitar(QUuid id) {
    QList<QUuid> ids = pendientes();
    ids.removeAll(id);
    escribir(ids);
    // No longer to be prepared: its last failure explains nothing any more.
    fallos_.quitar(id);
}

QList<FalloCerebro> ArchivadoCerebro::fallos() const {
    const QList<QUuid> ids = pendientes();
    QList<FalloCerebro> lista = fallos_.leer();
    lista.removeIf([&](const FalloCerebro& f) { return !ids.contains(f.reunion); });
    return lista;
}

void ArchivadoCerebro::escribir(const QList<QUuid>& ids) {
    QJsonArray textos;
    for (const QUuid& id : ids) textos.append(id.toString(QUuid::WithoutBraces).toUpper());
    pendientes_.escribir(QJsonDocument(textos).toJson(QJsonDocument::Compact));
}

CerebroAutomatico ArchivadoCerebro::automatico(std::shared_ptr<ArchivadoCerebro> archivo) {
    CerebroAutomatico cerebro;
    cerebro.actaLista = [archivo](QUuid id) { return actaListaDe(archivo, id); };
    cerebro.reintentar = [archivo] { return reintentarDe(archivo); };
    cerebro.estado = [archivo](QUuid id) { return archivo->estado(id); };
    cerebro.aparcadas = [archivo] { return static_cast<int>(archivo->aparcadas().size()); };
    cerebro.sugerencia = [archivo](QUuid id) { return archivo->sugerencia(id); };
    cerebro.guardar = [archivo](QUuid id, std::optional<QString> entidad, bool confirmada) {
        return guardarDe(archivo, id, std::move(entidad), confirmada);
    };
    cerebro.sinGuardar = [archivo] { return archivo->sinGuardar(); };
    cerebro.marcarGuardada = [archivo](QUuid id) { return archivo->marcarGuardada(id, archivo->destino_.ahora()); };
    cerebro.olvidar = [archivo](QUuid id) { return olvidarDe(archivo, id); };
    cerebro.preparadas = [archivo] { return archivo->preparadas(); };
    cerebro.fallos = [archivo] { return archivo->fallos(); };
    cerebro.carpetaQueFalta = [carpeta = archivo->config_.grabadora]() -> std::optional<QString> {
        if (ArchivarEnCerebro::hayCerebro(carpeta)) return std::nullopt;
        return carpeta;
    };
    return cerebro;
}

}  // namespace corro
