#pragma once

#include "CorroAnselmo/Aparcada.h"
#include "CorroAnselmo/DestinoCerebro.h"
#include "CorroAnselmo/FallosPreparacion.h"
#include "CorroAnselmo/FicheroConReserva.h"
#include "CorroCore/servicios/CerebroAutomatico.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>

namespace corro {

// The one way into the knowledge-base archive. Keeps the meetings whose notes still have to be
// prepared ("pendientes.json", in the reserve while the working folder cannot be written),
// prepares and queues them, and derives every meeting's archive
// state from the files of the working folder and the outbox: all its state is files, but for the
// meetings deleted during this run.
//
// Main thread only. Its asynchronous operations interleave only where they wait (the server,
// the routing script), so a deletion may arrive in the middle of a preparation or a save; they
// look again after each wait.
class ArchivadoCerebro {
public:
    explicit ArchivadoCerebro(DestinoCerebro destino);

    // The notes of a meeting are ready: note it as pending and prepare it.
    QCoro::Task<EstadoCerebro> actaLista(QUuid id);
    // Prepares every pending meeting again, in the order they were noted.
    QCoro::Task<std::map<QUuid, EstadoCerebro>> reintentar();
    // Queues the meeting's job with the user's choice; `pendiente` when that fails.
    QCoro::Task<EstadoCerebro> guardar(QUuid id, std::optional<QString> entidad, bool confirmada);
    // The meeting was deleted: it leaves the pending list and its prepared files go; a
    // preparation or save of it that is still under way is undone or stopped.
    void olvidar(QUuid id);

    EstadoCerebro estado(QUuid id) const;
    std::optional<SugerenciaCerebro> sugerencia(QUuid id) const;
    // Records that the meeting was archived by other means.
    EstadoCerebro marcarGuardada(QUuid id, const QDateTime& fecha);
    QList<ActaSinGuardar> sinGuardar() const;
    QList<ActaSinGuardar> preparadas() const;
    // Prepared notes whose state is one of `estados`, newest first.
    QList<ActaSinGuardar> preparadas(const QList<EstadoCerebro>& estados) const;
    QList<Aparcada> aparcadas() const;
    QList<QUuid> pendientes() const;
    // Why the preparations of the pending meetings failed last, newest first.
    QList<FalloCerebro> fallos() const;

    QString rutaPendientes() const;

    // The archive's ten operations over `archivo`, which they keep alive.
    static CerebroAutomatico automatico(std::shared_ptr<ArchivadoCerebro> archivo);

private:
    QCoro::Task<EstadoCerebro> intentar(QUuid id);
    bool olvidada(QUuid id) const { return olvidadas_.contains(id); }
    void apuntar(QUuid id);
    void quitar(QUuid id);
    void escribir(const QList<QUuid>& ids);

    DestinoCerebro destino_;
    DestinoCerebro::Config config_;
    QSet<QUuid> olvidadas_;
    FicheroConReserva pendientes_;
    FallosPreparacion fallos_;
};

}  // namespace corro
