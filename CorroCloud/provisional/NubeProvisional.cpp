#include "CorroCloud/provisional/NubeProvisional.h"

#include "CorroCloud/ErrorNube.h"
#include "CorroCore/json/FechaISO.h"
#include "CorroCore/json/FormasJson.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace corro {

namespace {

// "3 minutos" / "3 minutes"; a length of at most one minute, or one that is not a number,
// reads as one minute.
QString textoDuracion(double segundos, bool enEspanol) {
    const double minutos = std::round(segundos / 60.0);
    if (std::isfinite(minutos) && minutos > 1) {
        const QString n = QString::number(minutos, 'f', 0);
        return enEspanol ? n + QStringLiteral(" minutos") : n + QStringLiteral(" minutes");
    }
    return enEspanol ? QStringLiteral("1 minuto") : QStringLiteral("1 minute");
}

// The sample summary; it says the audio is on this computer only while it is.
QString resumenDeEjemplo(double segundos, qint64 trozos, bool enEspanol, bool guardado) {
    const QString duracion = textoDuracion(segundos, enEspanol);
    const QString cuantos = QString::number(trozos);
    if (enEspanol) {
        return QStringLiteral("Acta de ejemplo: el servidor que saca el acta todavía no está hecho. Se han grabado ") +
               duracion + QStringLiteral(" en ") + cuantos +
               (guardado ? QStringLiteral(" trozos de audio, guardados en este ordenador.") : QStringLiteral(" trozos de audio."));
    }
    return QStringLiteral("Sample notes: the server that writes the notes isn't built yet. ") + duracion +
           QStringLiteral(" were recorded in ") + cuantos +
           (guardado ? QStringLiteral(" audio chunks, saved on this computer.") : QStringLiteral(" audio chunks."));
}

QString nombreFichero(QUuid id) { return id.toString(QUuid::WithoutBraces) + QStringLiteral(".json"); }

}  // namespace

NubeProvisional::NubeProvisional(QString carpeta) : carpeta_(std::move(carpeta)) { cargar(); }

void NubeProvisional::cargar() {
    if (carpeta_.isEmpty()) return;
    const QDir dir(carpeta_);
    for (const QString& nombre : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QUuid id = QUuid::fromString(QFileInfo(nombre).completeBaseName());
        QFile f(dir.filePath(nombre));
        if (id.isNull() || !f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        // A file that cannot be read back is left where it is, and the meeting's notes read as
        // never made: the same as before this store existed.
        try {
            Guardada g;
            if (o.contains(QStringLiteral("titulo"))) g.titulo = o.value(QStringLiteral("titulo")).toString();
            if (o.contains(QStringLiteral("inicio"))) g.inicio = json::leerFechaISO(o.value(QStringLiteral("inicio")));
            for (const QJsonValue& t : o.value(QStringLiteral("trozos")).toArray()) g.trozos.insert(t.toString());
            g.borrarAudio = o.value(QStringLiteral("borrarAudio")).toBool();
            if (o.contains(QStringLiteral("segundos"))) g.segundos = o.value(QStringLiteral("segundos")).toDouble();
            g.preguntas = o.value(QStringLiteral("preguntas")).toInt();
            if (o.contains(QStringLiteral("acta"))) g.acta = desdeJson<ActaLista>(o.value(QStringLiteral("acta")));
            reuniones_.insert_or_assign(id, std::move(g));
        } catch (const std::exception&) {
        }
    }
}

void NubeProvisional::guardar(QUuid reunion) const {
    if (carpeta_.isEmpty()) return;
    const QString ruta = QDir(carpeta_).filePath(nombreFichero(reunion));
    const auto it = reuniones_.find(reunion);
    if (it == reuniones_.end()) {
        QFile::remove(ruta);
        return;
    }
    const Guardada& g = it->second;
    QJsonObject o;
    if (g.titulo) o.insert(QStringLiteral("titulo"), *g.titulo);
    if (g.inicio.isValid()) o.insert(QStringLiteral("inicio"), json::textoFechaISO(g.inicio));
    QJsonArray trozos;
    for (const QString& t : g.trozos) trozos.append(t);
    o.insert(QStringLiteral("trozos"), trozos);
    o.insert(QStringLiteral("borrarAudio"), g.borrarAudio);
    if (g.segundos) o.insert(QStringLiteral("segundos"), *g.segundos);
    o.insert(QStringLiteral("preguntas"), g.preguntas);
    if (g.acta) o.insert(QStringLiteral("acta"), aJson(*g.acta));
    if (!plataforma::CarpetasXdg::crearPrivada(carpeta_)) return;
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    f.commit();
}

QCoro::Task<void> NubeProvisional::crearReunion(Reunion reunion, Cancelacion) {
    std::lock_guard bloqueo(cerrojo_);
    Guardada& g = reuniones_[reunion.id()];
    g.titulo = reunion.titulo;
    g.inicio = reunion.inicio;
    g.borrarAudio = reunion.borrarAudio;
    guardar(reunion.id());
    co_return;
}

QCoro::Task<void> NubeProvisional::subir(Trozo trozo) {
    const QString ruta = trozo.archivo.toLocalFile();
    if (ruta.isEmpty() || !QFileInfo::exists(ruta)) throw ErrorNube(ErrorNube::SinHacer{});
    std::lock_guard bloqueo(cerrojo_);
    reuniones_[trozo.reunion].trozos.insert(QFileInfo(ruta).absoluteFilePath());
    guardar(trozo.reunion);
    co_return;
}

QCoro::Task<void> NubeProvisional::cerrarReunion(QUuid reunion, double segundos) {
    std::lock_guard bloqueo(cerrojo_);
    Guardada& g = reuniones_[reunion];
    g.segundos = segundos;
    g.preguntas = 0;
    guardar(reunion);
    co_return;
}

QCoro::Task<ProgresoProcesado> NubeProvisional::progreso(QUuid reunion, Cancelacion) { co_return avanzar(reunion); }

QCoro::Task<ActaLista> NubeProvisional::acta(QUuid reunion, Cancelacion) { co_return actaDe(reunion); }

QCoro::Task<void> NubeProvisional::guardarActa(ActaLista acta) {
    std::lock_guard bloqueo(cerrojo_);
    const QUuid id = acta.id;
    reuniones_[id].acta = std::move(acta);
    guardar(id);
    co_return;
}

QCoro::Task<void> NubeProvisional::borrarReunion(QUuid reunion) {
    std::lock_guard bloqueo(cerrojo_);
    reuniones_.erase(reunion);
    guardar(reunion);
    co_return;
}

ProgresoProcesado NubeProvisional::avanzar(QUuid reunion) {
    std::lock_guard bloqueo(cerrojo_);
    const auto it = reuniones_.find(reunion);
    if (it == reuniones_.end() || !it->second.segundos) throw ErrorNube(ErrorNube::SinHacer{});
    constexpr auto pasos = todos<PasoProcesado>();
    const int n = std::min(it->second.preguntas + 1, int(pasos.size()));
    it->second.preguntas = n;
    guardar(reunion);
    ProgresoProcesado progreso;
    for (int i = 0; i < n; ++i) progreso.hechos.insert(pasos[i]);
    if (n < int(pasos.size())) progreso.enCurso = pasos[n];
    return progreso;
}

ActaLista NubeProvisional::actaDe(QUuid reunion) {
    std::lock_guard bloqueo(cerrojo_);
    const auto it = reuniones_.find(reunion);
    if (it == reuniones_.end()) throw ErrorNube(ErrorNube::SinHacer{});
    Guardada& g = it->second;
    // Audio that goes once the notes are ready is not kept, even while its files still exist:
    // the notes made now would say so until they are read again.
    const bool guardado =
        !g.borrarAudio && !g.trozos.isEmpty() && std::all_of(g.trozos.cbegin(), g.trozos.cend(), [](const QString& t) { return QFileInfo::exists(t); });
    if (g.acta) {
        // The sample summary follows the audio: once the chunks are gone it no longer says they
        // are on this computer. A summary the user rewrote is left alone.
        if (g.segundos) {
            for (const bool enEspanol : {true, false}) {
                const QString antes = resumenDeEjemplo(*g.segundos, g.trozos.size(), enEspanol, !guardado);
                if (g.acta->resumen != antes) continue;
                const QString ahora = resumenDeEjemplo(*g.segundos, g.trozos.size(), enEspanol, guardado);
                g.acta->markdown.replace(antes, ahora);
                g.acta->resumen = ahora;
                guardar(reunion);
            }
        }
        return *g.acta;
    }
    if (!g.segundos) throw ErrorNube(ErrorNube::SinHacer{});
    g.acta = actaDeEjemplo(reunion, g.titulo.value_or(QString()), g.titulo ? g.inicio : QDateTime::currentDateTimeUtc(),
                           *g.segundos, g.trozos.size(), CorroLanguage::isSpanish(), guardado);
    guardar(reunion);
    return *g.acta;
}

ActaLista NubeProvisional::actaDeEjemplo(QUuid id, const QString& titulo, const QDateTime& fecha, double segundos,
                                         qint64 trozos, bool enEspanol, bool guardado) {
    const auto elegir = [enEspanol](const QString& es, const QString& en) { return enEspanol ? es : en; };

    ActaLista acta;
    acta.id = id;
    acta.titulo = titulo;
    acta.fecha = fecha;
    acta.resumen = resumenDeEjemplo(segundos, trozos, enEspanol, guardado);
    acta.decisiones = {elegir(QStringLiteral("Probar Tertulio con una reunión de verdad."),
                              QStringLiteral("Try Tertulio with a real meeting."))};
    acta.acciones = {AccionActa{elegir(QStringLiteral("Escuchar los trozos y comprobar que se oyen las dos partes"),
                                       QStringLiteral("Listen to the chunks and check both sides can be heard")),
                                std::nullopt, false}};
    acta.preguntas = {elegir(QStringLiteral("¿Se te oye a ti y a los demás?"),
                             QStringLiteral("Can you and the others be heard?"))};

    QStringList decisiones;
    for (const QString& d : acta.decisiones) decisiones << QStringLiteral("- ") + d;
    QStringList acciones;
    for (const AccionActa& a : acta.acciones) acciones << QStringLiteral("- [ ] ") + a.texto;
    acta.markdown = QStringLiteral("# ") + titulo + QStringLiteral("\n\n") + acta.resumen + QStringLiteral("\n\n## ") +
                    elegir(QStringLiteral("Decisiones"), QStringLiteral("Decisions")) + QStringLiteral("\n\n") +
                    decisiones.join(u'\n') + QStringLiteral("\n\n## ") +
                    elegir(QStringLiteral("Acciones"), QStringLiteral("Actions")) + QStringLiteral("\n\n") +
                    acciones.join(u'\n');
    return acta;
}

}  // namespace corro
