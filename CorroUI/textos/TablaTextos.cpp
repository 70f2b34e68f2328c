#include "CorroUI/textos/TablaTextos.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTextos, "tertulio.ui")

namespace corro {

TablaTextos TablaTextos::deIdioma(const QString& codigo) {
    const QString ruta = QStringLiteral(":/textos/%1.json").arg(codigo);
    return QFile::exists(ruta) ? desdeArchivo(ruta) : TablaTextos{};
}

TablaTextos TablaTextos::desdeArchivo(const QString& ruta) {
    TablaTextos tabla;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        qCWarning(lcTextos) << "no se pudo abrir la tabla de textos" << ruta;
        return tabla;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(archivo.readAll());
    if (!doc.isObject()) {
        qCWarning(lcTextos) << "la tabla de textos no es un objeto JSON" << ruta;
        return tabla;
    }
    const QJsonObject objeto = doc.object();
    for (auto it = objeto.begin(); it != objeto.end(); ++it) {
        if (it.value().isString()) tabla.textos_.insert(it.key(), it.value().toString());
    }
    return tabla;
}

}  // namespace corro
