#include "CorroAnselmo/JobArchivo.h"

#include "CorroAnselmo/Acta.h"
#include "CorroAnselmo/AtribucionRouting.h"
#include "CorroCore/json/FechaISO.h"

namespace corro {

QJsonObject JobArchivo::campos(const Datos& datos) {
    const Entity entidad = DecisionRouting::entidadParaJob(datos.seleccion, datos.entidades);
    QJsonObject job{
        {QStringLiteral("id"), datos.id},
        {QStringLiteral("entity_hint_id"), entidad.id},
        {QStringLiteral("entity_hint_name"), entidad.name},
        {QStringLiteral("auto_route"), entidad.id == DecisionRouting::idAuto},
        {QStringLiteral("suggested_project"), datos.proyectoSugerido},
        {QStringLiteral("suggested_entity"), datos.entidadSugerida},
        {QStringLiteral("routing_failed"), datos.routingFallido},
        {QStringLiteral("acta_truncada"), datos.actaTruncada},
        {QStringLiteral("title"), datos.titulo.isEmpty() ? tituloPorDefecto : datos.titulo},
        {QStringLiteral("source_type"), QStringLiteral("meeting")},
        {QStringLiteral("created_at"), json::textoFechaISO(datos.creado)},
    };
    const auto rutas = Acta::rutasJob(datos.editado, datos.actaSola);
    for (auto it = rutas.begin(); it != rutas.end(); ++it) job.insert(it.key(), it.value());
    const auto atribucion = AtribucionRouting::camposDelJob(datos.atribucion);
    for (auto it = atribucion.begin(); it != atribucion.end(); ++it) job.insert(it.key(), it.value());
    if (const auto confianza = Acta::confianzaValida(datos.confianza)) job.insert(QStringLiteral("confidence"), *confianza);
    const Entity preseleccionada = datos.preseleccionada.value_or(DecisionRouting::entidadAuto(datos.entidades));
    job.insert(QStringLiteral("entidad_origen"),
               DecisionRouting::origenEntidad(entidad, preseleccionada, datos.confirmada));
    if (datos.senalDura) {
        QJsonObject senal;
        for (auto it = datos.senalDura->begin(); it != datos.senalDura->end(); ++it) senal.insert(it.key(), it.value());
        job.insert(QStringLiteral("senal_dura"), senal);
    }
    return job;
}

std::optional<QString> JobArchivo::titulo(const QString& markdown) {
    for (QString linea : markdown.split(u'\n', Qt::SkipEmptyParts)) {
        // Notes edited on another system may end their lines with CR LF.
        if (linea.endsWith(u'\r')) linea.chop(1);
        if (linea.startsWith(QStringLiteral("# "))) return linea.mid(2);
    }
    return std::nullopt;
}

}  // namespace corro
