#pragma once

#include "CorroAnselmo/DecisionRouting.h"
#include "CorroAnselmo/Entity.h"
#include "CorroCore/ActaLista.h"
#include "CorroCore/MaterialCerebro.h"
#include "CorroCore/servicios/CerebroAutomatico.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace corro {

// Where a finished note goes on its way into the knowledge base: the recorder folder (entity
// list, routing script, worker, outbox) and the archive's own working folder. Prepares a note
// for the routing script and queues its job for the archiving worker.
class DestinoCerebro {
public:
    struct Config {
        QString grabadora;  // the knowledge base's recorder folder
        QString carpeta;    // the archive's working folder: prepared notes, pending list, markers
        QString outbox;     // the worker's queue; "done" and "failed" below it are the worker's
        // Where the pending list and the failures wait while `carpeta` cannot be written, so
        // that such a meeting is still tried again and its failure told; none when empty.
        QString reserva = {};

        // The recorder folder "Developer/brumaria-recorder" of the home folder, the archive's
        // folder among the application's data and its reserve among its state. Creates nothing.
        static Config deAnselmo();

        QString entidades() const { return grabadora + QStringLiteral("/entities.json"); }
        QString guionEnrutado() const { return grabadora + QStringLiteral("/pipeline/enrutar-acta.mjs"); }
        QString archivador() const { return grabadora + QStringLiteral("/seso-lab/worker/archivar-solo.sh"); }

        bool operator==(const Config&) const = default;
    };

    // The prepared files of one meeting, all in `carpeta`.
    struct Rutas {
        QString acta;           // <base>.acta.md: the server's Markdown, unchanged
        QString transcripcion;  // <base>.speakers.txt: the speaker-labelled transcript, unchanged
        QString routing;        // <base>.mono.routing.json: written by the routing script

        bool operator==(const Rutas&) const = default;
    };

    // What queueing did.
    struct Entrega {
        QString job;
        QString acta;
        QString transcripcion;
        QString entidad;  // the job's entity name
        bool archivadorLanzado = false;

        bool operator==(const Entrega&) const = default;
    };

    using Activo = std::function<QCoro::Task<bool>()>;
    using Traer = std::function<QCoro::Task<std::pair<ActaLista, MaterialCerebro>>(QUuid)>;
    using Enrutar = std::function<QCoro::Task<bool>(Config, QString base, MaterialCerebro)>;
    using Lanzar = std::function<bool(const Config&)>;
    using Ahora = std::function<QDateTime()>;
    // Asked after each wait: whether the meeting was deleted meanwhile, in which case the work
    // stops with TareaCancelada before it writes anything more.
    using Olvidada = std::function<bool()>;

    // How long the routing script may run before it is stopped.
    static constexpr std::chrono::milliseconds limiteEnrutado = std::chrono::minutes(5);

    DestinoCerebro(Config config, Activo activo, Traer traer, Enrutar enrutar = enrutarPorDefecto(),
                   Lanzar lanzar = lanzarArchivador, Ahora ahora = &QDateTime::currentDateTimeUtc);

    Config config;
    Activo activo;
    Traer traer;
    Enrutar enrutar;
    Lanzar lanzar;
    Ahora ahora;

    // "corro-" and the meeting's UUID in lower case: every archive file of the meeting is named
    // from it.
    static QString base(QUuid id);
    Rutas rutas(const QString& base) const;
    // The user's statement that the meeting was archived by other means.
    QString rutaGuardada(const QString& base) const;

    // Writes the meeting's notes and transcript for the knowledge base, runs the routing script
    // and answers the suggestion; none when archiving is off. Throws ErrorDestinoCerebro, what
    // `traer` throws, or TareaCancelada when `olvidada` turns true.
    QCoro::Task<std::optional<SugerenciaCerebro>> preparar(QUuid id, Olvidada olvidada = {});
    // The suggestion for a prepared meeting; none when it is not prepared or the entity list is
    // unusable.
    std::optional<SugerenciaCerebro> sugerencia(QUuid id) const;

    // Writes the meeting's job into the outbox with the user's choice (an entity id, "auto" for
    // the worker's own choice) and starts the worker. Throws ErrorDestinoCerebro, or
    // TareaCancelada when `olvidada` turns true.
    QCoro::Task<Entrega> encolar(QUuid id, std::optional<QString> entidad, bool confirmada, Olvidada olvidada = {});
    // Takes a job the worker parked out of the parked set, keeping its files under new names.
    // Throws ErrorDestinoCerebro `escritura`.
    static void reabrirAparcada(const QString& base, const QString& outbox, const QDateTime& ahora);
    // Moves the worker's record of an earlier finished job of the meeting aside, keeping it under
    // a new name, which it answers; none when there was none. Throws ErrorDestinoCerebro `escritura`.
    static std::optional<QString> apartarHecho(const QString& base, const QString& outbox, const QDateTime& ahora);

    static QStringList argumentosEnrutado(const Config& config, const QString& base, const MaterialCerebro& material);
    // Runs the routing script with node through the login shell; true when it exited with 0.
    static QCoro::Task<bool> enrutarConNode(Config config, QString base, MaterialCerebro material,
                                            std::chrono::milliseconds limite = limiteEnrutado);
    static Enrutar enrutarPorDefecto();
    // Starts the archiving worker in the background; true when it was started.
    static bool lanzarArchivador(const Config& config);

    // The entity list; none when missing, unreadable, malformed or empty.
    std::optional<QList<Entity>> entidades() const;

private:
    QList<Entity> entidadesOFallo() const;
};

}  // namespace corro
