#pragma once

#include "CorroAnselmo/Entity.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace corro {

// The routing script's verdict ("<base>.mono.routing.json"), when the file holds a JSON object.
using ObjetoRouting = std::optional<QJsonObject>;
// The hard name signal of a verdict: at most "resultado", "entidad" and "padron".
using SenalDura = std::optional<QMap<QString, QString>>;
// Short forms of client names (normalized) to the display name of the client's entity.
using TablaAlias = QMap<QString, QString>;

enum class MotivoSinPreseleccion { ninguno, sinCoincidenciaExacta, paredPersonalCliente };

// What the archive does with a routed note: which entity to preselect, which warning to show,
// whether a preselection still needs the user's word. An entity is preselected only when the
// script's name matches exactly one entity of the list, and never when the verdict mixes the
// owner's personal matters with a client's: a wrong filing is avoided by asking.
struct DecisionRouting {
    Entity seleccion;  // the automatic entity when nothing is preselected
    QString entidadSugerida;
    QString proyectoSugerido;
    bool routingFallido = false;
    bool actaTruncada = false;
    MotivoSinPreseleccion motivo = MotivoSinPreseleccion::ninguno;

    bool operator==(const DecisionRouting&) const = default;

    // The warning the archive panel shows for this decision, if any.
    std::optional<QString> aviso() const;

    static inline const QString idAuto = QStringLiteral("auto");
    static inline const QString nombreAuto = QStringLiteral("Automático (decide el agente)");

    static DecisionRouting decidir(const ObjetoRouting& routing, const QList<Entity>& entidades);
    static SenalDura senalDura(const ObjetoRouting& routing);
    static std::optional<QString> explicacionSenal(const SenalDura& senal,
                                                   const std::optional<QString>& entidadModelo);
    static bool necesitaConfirmacion(const Entity& elegida, const std::optional<Entity>& preseleccionada,
                                     const SenalDura& senal);

    // The entity the job names: the choice when the list still holds it unchanged, else the
    // automatic one.
    static Entity entidadParaJob(const Entity& seleccion, const QList<Entity>& entidades);
    // How the job's entity was reached: "auto", "preseleccion" or "manual".
    static QString origenEntidad(const Entity& elegida, const Entity& preseleccionada, bool confirmada);

    // The matching form of a text: folded, every run of non-alphanumerics one space, trimmed.
    static QString normalizar(const QString& texto);
    static Entity entidadAuto(const QList<Entity>& entidades);
    // The clients' short forms of this installation; none are configured.
    static const TablaAlias& alias();
    static std::optional<Entity> emparejarEntidad(const QString& nombre, const QList<Entity>& entidades,
                                                  const TablaAlias& tabla = alias());
    static bool esPersonal(const Entity& entidad);
    static QSet<QString> nombresPersonalesDe(const QList<Entity>& entidades);
    // Every non-empty string of the verdict, at any depth, normalized.
    static QStringList textosNormalizados(const ObjetoRouting& routing);
    static bool hablaDeLoPersonal(const QString& textoNormalizado);
    static bool mencionaLoPersonal(const QStringList& textos, const QList<Entity>& entidades);
    static bool mencionaCliente(const QStringList& textos, const QList<Entity>& entidades,
                                const TablaAlias& tabla = alias());
    static bool cruzaLaPared(const Entity& entidad, const QStringList& textos, const QList<Entity>& entidades,
                             const TablaAlias& tabla = alias());
};

}  // namespace corro
