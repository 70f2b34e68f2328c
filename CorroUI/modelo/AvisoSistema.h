#pragma once

#include "CorroCore/Pista.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace corro {

// One desktop notification. Its id names it: the model sends each id at most once per run.
struct AvisoSistema {
    QString id;
    QString titulo;
    // Empty: a notification with a title only.
    QString cuerpo;
    // The meeting a click on it opens.
    std::optional<QUuid> reunion;
    // It offers the Terminar button of the end-of-meeting question.
    bool conTerminar = false;

    static AvisoSistema reanudada(QUuid reunion, qint64 segundosDesde1970);
    static AvisoSistema actaLista(QUuid reunion, const QString& titulo);
    static AvisoSistema cambioDeMicro(QUuid reunion, qint64 vez);
    static AvisoSistema otrosCallados(QUuid reunion, qint64 vez);
    static AvisoSistema pistaCaida(Pista pista, QUuid reunion, qint64 vez);
    // The archive prepared the meeting's notes and waits for the user's choice of entity.
    static AvisoSistema cerebroElegir(QUuid reunion, const QString& titulo, const QString& entidadSugerida);
    // A save ended archived, in the named entity (none: no name to give).
    static AvisoSistema cerebroGuardada(QUuid reunion, const std::optional<QString>& entidad, const QString& titulo);
    // A save ended with the job parked by the archiving worker.
    static AvisoSistema cerebroAparcada(QUuid reunion, const QString& titulo);

    // The meeting of an end-of-meeting question's id ("fin-<UUID>-<n>"), in either case.
    static std::optional<QUuid> reunionDeFin(const QString& id);
    // The prefix of the end-of-meeting questions' ids.
    static inline const QString prefijoFin = QStringLiteral("fin-");

    bool operator==(const AvisoSistema&) const = default;
};

// A meeting id as the notification ids write it: upper case, without braces.
QString textoId(QUuid id);

}  // namespace corro
