#include "CorroAnselmo/FicheroPrivado.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace corro {

QString FicheroPrivado::escribir(const QString& ruta, const QByteArray& datos) {
    QSaveFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly)) return fichero.errorString();
    // On the temporary file, so the content is never readable by others, not even briefly.
    fichero.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (fichero.write(datos) != datos.size()) {
        const QString causa = fichero.errorString();
        fichero.cancelWriting();
        return causa;
    }
    if (!fichero.commit()) return fichero.errorString();
    return {};
}

std::optional<QByteArray> FicheroPrivado::leer(const QString& ruta) {
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) return std::nullopt;
    return fichero.readAll();
}

std::optional<QString> FicheroPrivado::leerTexto(const QString& ruta) {
    const std::optional<QByteArray> datos = leer(ruta);
    if (!datos) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(*datos);
    if (utf8.hasError()) return std::nullopt;
    return texto;
}

}  // namespace corro
