#include "Plataforma/Sesion/IconoUsuario.h"

#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace plataforma {

QString IconoUsuario::ruta() {
    // The data folder's parent is $XDG_DATA_HOME, with the same fallback and checks.
    return QFileInfo(CarpetasXdg::datos()).path() + QStringLiteral("/icons/hicolor/scalable/apps/") +
           QLatin1String(nombre) + QStringLiteral(".svg");
}

bool IconoUsuario::poner(const QString& origen, QString* motivo) {
    const auto fallo = [motivo](const QString& que) {
        if (motivo) *motivo = que;
        return false;
    };
    QFile fuente(origen);
    if (!fuente.open(QIODevice::ReadOnly)) return fallo(QStringLiteral("no se lee ") + origen);
    const QByteArray svg = fuente.readAll();
    const QString destino = ruta();
    QFile puesto(destino);
    // Every start of the copy comes here: the same icon is left as it is, an update's new one
    // replaces it.
    if (puesto.open(QIODevice::ReadOnly) && puesto.readAll() == svg) return true;
    if (!QDir().mkpath(QFileInfo(destino).path())) return fallo(QStringLiteral("no se crea la carpeta de ") + destino);
    QSaveFile escrito(destino);
    if (!escrito.open(QIODevice::WriteOnly) || escrito.write(svg) != svg.size() || !escrito.commit())
        return fallo(QStringLiteral("no se escribe ") + destino);
    return true;
}

}  // namespace plataforma
