#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

// The stored forms of the program's own records: dates as seconds since 2001-01-01 00:00:00 UTC,
// UUIDs as upper-case text, URLs as absolute text. Every reader throws ErrorJson on anything else.
namespace corro::json {

double segundosDesde2001(const QDateTime& fecha);
QDateTime fechaDesde2001(double segundos);

QString textoUuid(const QUuid& uuid);
QString textoUrl(const QUrl& url);

QJsonObject objeto(const QJsonValue& valor);
// The value under `clave`; throws when the key is missing.
QJsonValue requerido(const QJsonObject& obj, const QString& clave);

QString texto(const QJsonValue& valor);
// Absent and null both read as none.
std::optional<QString> textoOpcional(const QJsonObject& obj, const QString& clave);
bool logico(const QJsonValue& valor);
double numero(const QJsonValue& valor);
qint64 entero(const QJsonValue& valor);
QJsonArray lista(const QJsonValue& valor);
QStringList textos(const QJsonValue& valor);
// A canonical 36-character UUID, either letter case.
QUuid uuid(const QJsonValue& valor);
// An absolute URL.
QUrl url(const QJsonValue& valor);
QDateTime fecha2001(const QJsonValue& valor);

// The one case key of an enumeration object among `casos`, and the object it holds; throws with
// "Invalid number of keys found, expected one." when not exactly one key is a case name.
struct CasoJson {
    QString nombre;
    QJsonObject contenido;
};
CasoJson casoUnico(const QJsonValue& valor, const QStringList& casos);
QJsonObject enCaso(const QString& nombre, const QJsonObject& contenido = {});

}  // namespace corro::json
