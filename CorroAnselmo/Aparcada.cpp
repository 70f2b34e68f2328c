#include "CorroAnselmo/Aparcada.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace corro {

namespace {

QJsonObject objetoDe(const std::optional<QString>& texto) {
    if (!texto) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(texto->toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

QString textoNoVacio(const QJsonObject& objeto, const QString& clave, const QString& siNo) {
    const QJsonValue valor = objeto.value(clave);
    return valor.isString() && !valor.toString().isEmpty() ? valor.toString() : siNo;
}

}  // namespace

QList<Aparcada> Aparcada::enDisco(const QStringList& ficheros, const QString& dir, const Lector& leer) {
    QStringList nombres;
    for (const QString& nombre : ficheros) {
        if (nombre.endsWith(sufijo)) nombres.append(nombre);
    }
    std::sort(nombres.begin(), nombres.end());

    QList<Aparcada> aparcadas;
    for (const QString& nombre : nombres) {
        const QString base = nombre.chopped(sufijo.size());
        const QJsonObject job = objetoDe(leer(dir + u'/' + nombre));
        const QJsonObject razon = objetoDe(leer(dir + u'/' + base + QStringLiteral(".needs-confirmation.reason.json")));

        Aparcada aparcada;
        aparcada.id = textoNoVacio(job, QStringLiteral("id"), base);
        aparcada.titulo = textoNoVacio(job, QStringLiteral("title"), base);
        const QJsonValue motivo = razon.value(QStringLiteral("reason"));
        if (motivo.isString()) {
            aparcada.motivo = motivo.toString();
        } else {
            aparcada.motivo = job.isEmpty() ? QStringLiteral("no se puede leer el fichero del trabajo")
                                            : QStringLiteral("sin motivo apuntado");
        }
        const QJsonValue sugerida = job.value(QStringLiteral("suggested_entity"));
        aparcada.entidadSugerida = sugerida.isString() ? sugerida.toString() : QString();
        const QJsonValue propuesta = job.value(QStringLiteral("entity_hint_id"));
        if (propuesta.isString() && propuesta.toString() != u"auto") aparcada.entidadPropuestaId = propuesta.toString();
        aparcadas.append(aparcada);
    }
    return aparcadas;
}

}  // namespace corro
