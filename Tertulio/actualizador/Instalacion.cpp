#include "Tertulio/actualizador/Instalacion.h"

#include "CorroUI/puerta/ErrorActualizacion.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace tertulio {

using corro::ErrorActualizacion;

Instalacion::Instalacion(QString versiones) : versiones_(std::move(versiones)) {}

Instalacion Instalacion::deUsuario() { return Instalacion(plataforma::CarpetasXdg::versiones()); }

QString Instalacion::preparacion() const { return QFileInfo(versiones_).path() + QStringLiteral("/actualizacion"); }

std::optional<QString> Instalacion::buildDe(const QString& ejecutable) const {
    const QString raiz = QFileInfo(versiones_).canonicalFilePath();
    const QString propio = QFileInfo(ejecutable).canonicalFilePath();
    if (raiz.isEmpty() || propio.isEmpty() || !propio.startsWith(raiz + QLatin1Char('/'))) return std::nullopt;
    const QString dentro = propio.mid(raiz.size() + 1);
    const QString build = dentro.section(QLatin1Char('/'), 0, 0);
    if (build.isEmpty() || build == QLatin1String("actual") || dentro != build + QStringLiteral("/bin/tertulio"))
        return std::nullopt;
    return build;
}

QString Instalacion::clave(const QString& build) const {
    QFile f(carpeta(build) + QStringLiteral("/clave-actualizacion"));
    // A key is 44 characters of base64; anything much larger is not one.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024) return {};
    return QString::fromLatin1(f.readAll()).trimmed();
}

std::optional<QString> Instalacion::buildActual() const {
    const QString destino = QFile::symLinkTarget(actual());
    if (destino.isEmpty()) return std::nullopt;
    return QFileInfo(destino).fileName();
}

void Instalacion::colocar(const QString& desempaquetada, const QString& build) const {
    const QString destino = carpeta(build);
    if (QFileInfo::exists(destino)) {
        // A folder of this build that is not the running one is a leftover of an earlier try.
        if (buildActual() == build || !QDir(destino).removeRecursively())
            throw ErrorActualizacion(ErrorActualizacion::Tipo::disco, QStringLiteral("ya existe ") + destino);
    }
    if (!QDir().mkpath(versiones_) || std::rename(QFile::encodeName(desempaquetada).constData(),
                                                  QFile::encodeName(destino).constData()) != 0)
        throw ErrorActualizacion(ErrorActualizacion::Tipo::disco, QStringLiteral("no se mueve a ") + destino);
}

void Instalacion::cambiarActual(const QString& build) const {
    const QByteArray nuevo = QFile::encodeName(versiones_ + QStringLiteral("/.actual-nuevo"));
    ::unlink(nuevo.constData());
    if (::symlink(QFile::encodeName(build).constData(), nuevo.constData()) != 0 ||
        std::rename(nuevo.constData(), QFile::encodeName(actual()).constData()) != 0) {
        ::unlink(nuevo.constData());
        throw ErrorActualizacion(ErrorActualizacion::Tipo::disco, QStringLiteral("no se cambia actual a ") + build);
    }
}

}  // namespace tertulio

namespace tertulio {

void Instalacion::quitarViejas(const std::optional<QString>& anterior) const {
    const std::optional<QString> actual = buildActual();
    if (!actual) return;
    const QDir dir(versiones_);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString build = info.fileName();
        if (build == *actual || build == anterior) continue;
        QDir(info.filePath()).removeRecursively();
    }
}

}  // namespace tertulio
