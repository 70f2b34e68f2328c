#include "CorroCore/json/FechaISO.h"

#include "CorroCore/json/ErrorJson.h"
#include "CorroCore/json/Primitivas.h"

#include <QRegularExpression>

#include <cmath>

namespace corro::json {

namespace {

[[noreturn]] void fechaInvalida(const QString& texto) {
    throw ErrorJson(QStringLiteral("fecha ") + texto);
}

}  // namespace

QDateTime leerFechaISO(const QString& texto) {
    // Internet date-time: the date, "T", the time with or without a fraction, then the zone.
    static const QRegularExpression forma(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch()) fechaInvalida(texto);
    auto parte = [&](int i) { return m.captured(i).toInt(); };
    const QDate dia(parte(1), parte(2), parte(3));
    const QTime hora(parte(4), parte(5), parte(6));
    if (!dia.isValid() || !hora.isValid() || parte(10) > 23 || parte(11) > 59) fechaInvalida(texto);

    QDateTime fecha(dia, hora, Qt::UTC);
    if (m.hasCaptured(7)) {
        const double fraccion = ("0" + m.captured(7)).toDouble();
        fecha = fecha.addMSecs(qint64(std::llround(fraccion * 1000.0)));
    }
    if (!m.hasCaptured(8)) {
        const qint64 desfase = (qint64(parte(10)) * 60 + parte(11)) * 60;
        fecha = fecha.addSecs(m.captured(9) == QLatin1String("+") ? -desfase : desfase);
    }
    return fecha;
}

QDateTime leerFechaISO(const QJsonValue& valor) {
    return leerFechaISO(json::texto(valor));
}

QString textoFechaISO(const QDateTime& fecha) {
    return fecha.toUTC().toString(Qt::ISODate);
}

}  // namespace corro::json
