#include "CorroAnselmo/AtribucionRouting.h"

#include <cmath>

namespace corro {

namespace {

qint64 entero(const QJsonObject& objeto, const QString& clave) {
    const QJsonValue valor = objeto.value(clave);
    if (!valor.isDouble()) return 0;
    const double numero = valor.toDouble();
    return std::trunc(numero) == numero ? valor.toInteger() : 0;
}

}  // namespace

Atribucion AtribucionRouting::leer(const ObjetoRouting& routing) {
    const Atribucion porDefecto;
    if (!routing || routing->isEmpty()) return porDefecto;
    const QJsonValue valor = routing->value(QStringLiteral("atribucion_metodo"));
    if (!valor.isString()) return porDefecto;
    const std::optional<Atribucion::Metodo> metodo = desdeTexto<Atribucion::Metodo>(valor.toString());
    if (!metodo) return porDefecto;
    const QJsonValue pista = routing->value(QStringLiteral("atribucion_pista"));
    return Atribucion{*metodo, pista.isString() ? pista.toString() : QString(),
                      entero(*routing, QStringLiteral("atribucion_trozos")),
                      entero(*routing, QStringLiteral("atribucion_hablantes"))};
}

QMap<QString, QString> AtribucionRouting::camposDelJob(const Atribucion& atribucion) {
    if (atribucion.metodo == Atribucion::Metodo::pistas) return {};
    return {{QStringLiteral("atribucion_metodo"), texto(atribucion.metodo)},
            {QStringLiteral("atribucion_pista"), atribucion.pista}};
}

}  // namespace corro
