#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plataforma {

namespace {

// XDG base directories must be absolute: a relative value falls back to the default under $HOME.
QString base(const char* variable, const QString& pordefecto) {
    const QString valor = qEnvironmentVariable(variable);
    if (!valor.isEmpty() && QDir::isAbsolutePath(valor)) return QDir::cleanPath(valor);
    return CarpetasXdg::inicio() + pordefecto;
}

}  // namespace

QString CarpetasXdg::inicio() {
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QDir::homePath() : QDir::cleanPath(home);
}

QString CarpetasXdg::datos() {
    return base("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/Tertulio");
}

QString CarpetasXdg::estado() {
    return base("XDG_STATE_HOME", QStringLiteral("/.local/state")) + QStringLiteral("/Tertulio");
}

QString CarpetasXdg::configuracion() {
    return base("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/Tertulio");
}

bool CarpetasXdg::crearPrivada(const QString& ruta) {
    const QString limpia = QDir::cleanPath(ruta);
    if (QFileInfo(limpia).isDir()) return true;
    const QString padre = QFileInfo(limpia).path();
    if (padre != limpia && !crearPrivada(padre)) return false;
    if (!QDir().mkdir(limpia)) return QFileInfo(limpia).isDir();
    return QFile::setPermissions(limpia, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
}

}  // namespace plataforma
