#pragma once

#include "CorroAnselmo/DecisionRouting.h"
#include "CorroCore/MaterialCerebro.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace corro {

// The job that the archiving worker reads from the outbox: the whole contract with the worker,
// so its keys and values are fixed. Built in memory only.
class JobArchivo {
public:
    static inline const QString tituloPorDefecto = QStringLiteral("Nota de voz");

    struct Datos {
        QString id;  // the meeting's base name
        Entity seleccion;  // the user's choice
        QList<Entity> entidades;
        std::optional<Entity> preseleccionada;
        bool confirmada = false;
        QString entidadSugerida;
        QString proyectoSugerido;
        bool routingFallido = false;
        bool actaTruncada = false;
        QString titulo;  // empty when the note has none
        QDateTime creado;
        QString editado;  // path of the prepared note
        bool actaSola = true;
        Atribucion atribucion{Atribucion::Metodo::pistas, {}, 0, 0};
        std::optional<QString> confianza;
        SenalDura senalDura;
    };

    static QJsonObject campos(const Datos& datos);

    // The text after "# " of the first line that begins with it; none when no line does.
    static std::optional<QString> titulo(const QString& markdown);
};

}  // namespace corro
