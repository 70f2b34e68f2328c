#pragma once

#include "CorroCore/Casos.h"
#include "CorroCore/TextoEnum.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>

// The knowledge-base archive as the application model and the archive panel see it: the archive
// states, what the entity chooser shows, and the ten operations of the archive.
namespace corro {

namespace estado_cerebro {
// The archiving worker parked the job until the user confirms its entity; `motivo` is its reason.
struct Aparcada {
    QString motivo;
    bool operator==(const Aparcada&) const = default;
};
// Archiving is switched off, or the meeting was forgotten while it was being prepared.
struct Apagado {
    bool operator==(const Apagado&) const = default;
};
// Being prepared and routed right now (shown by the application model only).
struct Preparando {
    bool operator==(const Preparando&) const = default;
};
// Prepared; waits for the user to choose its entity and save it.
struct PorGuardar {
    bool operator==(const PorGuardar&) const = default;
};
// Its job waits in the outbox for the archiving worker.
struct EnCola {
    bool operator==(const EnCola&) const = default;
};
// Archived by the worker, or by the user through other means.
struct Archivada {
    bool operator==(const Archivada&) const = default;
};
// Not prepared (failed or not yet done; retried at the next launch), or queueing just failed.
struct Pendiente {
    bool operator==(const Pendiente&) const = default;
};
// The meeting had no recognisable voice: nothing to archive.
struct SinVoz {
    bool operator==(const SinVoz&) const = default;
};
}  // namespace estado_cerebro

// The archive state of one meeting. Two parked states are equal only with equal reasons.
class EstadoCerebro
    : public Casos<estado_cerebro::Aparcada, estado_cerebro::Apagado, estado_cerebro::Preparando,
                   estado_cerebro::PorGuardar, estado_cerebro::EnCola, estado_cerebro::Archivada,
                   estado_cerebro::Pendiente, estado_cerebro::SinVoz> {
public:
    using Aparcada = estado_cerebro::Aparcada;
    using Apagado = estado_cerebro::Apagado;
    using Preparando = estado_cerebro::Preparando;
    using PorGuardar = estado_cerebro::PorGuardar;
    using EnCola = estado_cerebro::EnCola;
    using Archivada = estado_cerebro::Archivada;
    using Pendiente = estado_cerebro::Pendiente;
    using SinVoz = estado_cerebro::SinVoz;
    using Casos::Casos;

    // The state without its payload, in the same order as the cases.
    enum class Tipo { aparcada, apagado, preparando, porGuardar, enCola, archivada, pendiente, sinVoz };
    Tipo tipo() const { return static_cast<Tipo>(indice()); }

    bool operator==(const EstadoCerebro&) const = default;
};

// One choice of the entity chooser.
struct EntidadCerebro {
    QString id;
    QString nombre;

    // Lets the archiving agent decide; a note saved with it never counts as confirmed.
    static inline const QString automatico = QStringLiteral("auto");

    bool operator==(const EntidadCerebro&) const = default;
};

// What the archive panel shows for a note that waits for the user's choice.
struct SugerenciaCerebro {
    // In the order of the entity list, the automatic entity first when the list lacks one.
    QList<EntidadCerebro> entidades;
    // The id the chooser starts on ("auto" when nothing was preselected).
    QString preseleccionada;
    // What the routing script proposed; empty when routing failed.
    QString entidadSugerida;
    QString proyectoSugerido;
    // Why the names heard in the meeting confirm or changed the proposal.
    std::optional<QString> explicacion;
    std::optional<QString> aviso;
    bool actaTruncada = false;
    // The preselection still needs the user's explicit confirmation.
    bool preseleccionadaPideConfirmar = false;

    // The name of the entity with this id (the first of that id), or the id itself.
    QString nombre(const QString& idEntidad) const {
        for (const EntidadCerebro& entidad : entidades) {
            if (entidad.id == idEntidad) return entidad.nombre;
        }
        return idEntidad;
    }

    bool operator==(const SugerenciaCerebro&) const = default;
};

// A prepared note found in the knowledge-base folder.
struct ActaSinGuardar {
    QUuid id;
    QString titulo;
    QDateTime fecha;

    bool operator==(const ActaSinGuardar&) const = default;
};

// Why the last preparation of a meeting failed. Kept by the archive until the meeting is prepared,
// turns out to have no voice, or is forgotten, so the user can be told what to put right.
struct FalloCerebro {
    enum class Causa {
        faltanEntidades,     // the entity list is not there; `detalle` is its path
        entidadesIlegibles,  // the entity list is there but unreadable, no list or empty; `detalle` is its path
        escritura,           // the working folder or a file in it could not be written; `detalle` is the cause
        sinTranscripcion,    // the server sent the notes without their transcript
        sinMaterial,         // the server parts cannot fetch notes with their transcript
        servidor,            // fetching the notes failed; `detalle` is the failure for the log
    };

    QUuid reunion;
    Causa causa = Causa::servidor;
    QString detalle;
    QDateTime fecha;

    // The same failure again, whenever it happened.
    bool mismoQue(const FalloCerebro& otro) const {
        return reunion == otro.reunion && causa == otro.causa && detalle == otro.detalle;
    }
    bool operator==(const FalloCerebro&) const = default;
};

template <>
struct NombresEnum<FalloCerebro::Causa> {
    using C = FalloCerebro::Causa;
    static constexpr std::array valores{
        ParNombre<C>{C::faltanEntidades, u"faltanEntidades"}, ParNombre<C>{C::entidadesIlegibles, u"entidadesIlegibles"},
        ParNombre<C>{C::escritura, u"escritura"},             ParNombre<C>{C::sinTranscripcion, u"sinTranscripcion"},
        ParNombre<C>{C::sinMaterial, u"sinMaterial"},         ParNombre<C>{C::servidor, u"servidor"}};
};

// The archive's operations, bound by the entry point to the one archive queue. The first seven
// are always present; an empty `marcarGuardada`, `olvidar` or `preparadas` is a feature that is
// off. Every function may be called from any task on the main thread.
struct CerebroAutomatico {
    // The notes of this meeting are ready: prepare them for the archive.
    std::function<QCoro::Task<EstadoCerebro>(QUuid)> actaLista;
    // Prepares every pending meeting again; answers their new states.
    std::function<QCoro::Task<std::map<QUuid, EstadoCerebro>>()> reintentar;
    // The state of a meeting, read from the archive's files.
    std::function<EstadoCerebro(QUuid)> estado;
    // How many notes the worker parked for the user's choice.
    std::function<int()> aparcadas;
    std::function<std::optional<SugerenciaCerebro>(QUuid)> sugerencia;
    // Queues the meeting under the chosen entity id (none: automatic), confirmed or not.
    std::function<QCoro::Task<EstadoCerebro>(QUuid, std::optional<QString>, bool)> guardar;
    // Prepared notes still waiting for a choice, newest first.
    std::function<QList<ActaSinGuardar>()> sinGuardar;
    // Records that the note was archived by hand, now.
    std::function<EstadoCerebro(QUuid)> marcarGuardada;
    // Forgets a deleted meeting: it leaves the pending list and its prepared files go.
    std::function<QCoro::Task<void>(QUuid)> olvidar;
    // Prepared notes, waiting or archived, newest first.
    std::function<QList<ActaSinGuardar>()> preparadas;
    // The knowledge base's folder while it is missing, when the archive is not set up and
    // nothing is prepared for it; none once the folder is there.
    std::function<std::optional<QString>()> carpetaQueFalta;
    // Why the preparations of the meetings still to be prepared failed last, newest first.
    std::function<QList<FalloCerebro>()> fallos;
};

}  // namespace corro
