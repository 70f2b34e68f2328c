#include "CorroUI/tema/TextosQml.h"

#include "CorroUI/tema/Fechas.h"
#include "CorroUI/tema/Iniciales.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

TextosQml* TextosQml::create(QQmlEngine*, QJSEngine*) { return new TextosQml; }

QString TextosQml::loc(const QString& literal) const { return corro::loc(literal.toUtf8().constData()); }

QString TextosQml::locf(const QString& formato, const QVariantList& argumentos) const {
    return corro::locf(formato.toUtf8().constData(), argumentos);
}

QString TextosQml::dia(const QDateTime& fecha) const { return Fechas::dia(fecha, QDateTime::currentDateTime()); }
QString TextosQml::diaYHora(const QDateTime& fecha) const { return Fechas::diaYHora(fecha); }
QString TextosQml::duracion(double segundos) const { return Fechas::duracion(segundos); }
QString TextosQml::reloj(double segundos) const { return Fechas::reloj(segundos); }
QString TextosQml::iniciales(const QString& titulo) const { return Iniciales::de(titulo); }

}  // namespace corro
