#include "Tertulio/actualizador/ListaActualizaciones.h"

#include "CorroUI/puerta/ErrorActualizacion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace tertulio {

using corro::ErrorActualizacion;

int ListaActualizaciones::compararBuilds(const QString& a, const QString& b) {
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qint64 na = i < pa.size() ? pa[i].toLongLong() : 0;
        const qint64 nb = i < pb.size() ? pb[i].toLongLong() : 0;
        if (na != nb) return na < nb ? -1 : 1;
    }
    return 0;
}

QList<ElementoActualizacion> ListaActualizaciones::leer(const QByteArray& json, const ClavePublica& clave) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    const QJsonValue items = doc.object().value(QLatin1String("items"));
    if (error.error != QJsonParseError::NoError || !items.isArray())
        throw ErrorActualizacion(ErrorActualizacion::Tipo::listaIlegible, QStringLiteral("lista sin items"));
    QList<ElementoActualizacion> lista;
    for (const QJsonValue& v : items.toArray()) {
        const std::optional<ElementoActualizacion> e = ElementoActualizacion::leer(v.toObject());
        if (!e) throw ErrorActualizacion(ErrorActualizacion::Tipo::listaIlegible, QStringLiteral("entrada mal formada"));
        if (!clave.verifica(e->mensajeFirmado(), e->firma))
            throw ErrorActualizacion(ErrorActualizacion::Tipo::sinFirma, QStringLiteral("firma de ") + e->build);
        lista << *e;
    }
    return lista;
}

std::optional<ElementoActualizacion> ListaActualizaciones::mejor(const QList<ElementoActualizacion>& lista,
                                                                 const QString& instalada) {
    std::optional<ElementoActualizacion> elegida;
    for (const ElementoActualizacion& e : lista) {
        if (compararBuilds(e.build, instalada) <= 0) continue;
        if (!elegida || compararBuilds(e.build, elegida->build) > 0) elegida = e;
    }
    return elegida;
}

}  // namespace tertulio
