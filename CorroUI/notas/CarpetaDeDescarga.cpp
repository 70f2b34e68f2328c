#include "CorroUI/notas/CarpetaDeDescarga.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace corro {

namespace {

// Used on the main thread only, as the dialogs are.
QString& ultima() {
    static QString carpeta;
    return carpeta;
}

}  // namespace

QString CarpetaDeDescarga::inicial() {
    for (const QString& carpeta : {ultima(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
        if (!carpeta.isEmpty() && QFileInfo(carpeta).isDir()) return carpeta;
    }
    return QDir::homePath();
}

void CarpetaDeDescarga::recordar(const QString& ruta) { ultima() = QFileInfo(ruta).absolutePath(); }

}  // namespace corro
