#include "CorroCapture/almacen/Rescate.h"

#include "CorroCapture/almacen/ErrorAlmacen.h"
#include "CorroCapture/almacen/LectorAdts.h"
#include "CorroCapture/almacen/NombreTrozo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <set>

namespace corro {

namespace {

QStringList nombresOrdenados(const QString& carpeta) {
    QStringList nombres =
        QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

// An empty marker file, replaced atomically and private to the user.
void escribirMarca(const QString& ruta) {
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) throw ErrorAlmacen(ruta, archivo.errorString());
    archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!archivo.commit()) throw ErrorAlmacen(ruta, archivo.errorString());
}

void quitar(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.remove()) throw ErrorAlmacen(ruta, archivo.errorString());
}

bool soloMarcas(const QStringList& nombres) {
    return std::all_of(nombres.begin(), nombres.end(), [](const QString& n) {
        return n == NombreTrozo::marcaGrabando || n == NombreTrozo::marcaCerrada || n == NombreTrozo::marcaLista;
    });
}

}  // namespace

std::optional<double> Rescate::duracion(const QString& ruta) {
    const auto contenido = LectorAdts::leer(ruta);
    if (!contenido || contenido->frecuencia <= 0) return std::nullopt;
    return contenido->segundos();
}

std::vector<ContenidoReunion> Rescate::reuniones(const QString& raiz) {
    std::vector<ContenidoReunion> resultado;
    for (const QString& nombre : nombresOrdenados(raiz)) {
        const QUuid reunion = QUuid::fromString(nombre);
        if (nombre.size() != 36 || reunion.isNull()) continue;
        resultado.push_back(ContenidoReunion{reunion, nombresOrdenados(raiz + QLatin1Char('/') + nombre)});
    }
    return resultado;
}

std::vector<Trozo> Rescate::trozosDe(const ContenidoReunion& contenido, const QString& raiz) {
    const QString carpeta = NombreTrozo::carpeta(contenido.reunion, raiz);
    quitarVacios(contenido, carpeta);
    return contenido.trozos(carpeta, &Rescate::duracion);
}

void Rescate::quitarVacios(const ContenidoReunion& contenido, const QString& carpeta) {
    for (const QString& nombre : contenido.ficheros) {
        if (!NombreTrozo::leer(nombre)) continue;
        const QFileInfo archivo(carpeta + QLatin1Char('/') + nombre);
        // One that cannot be removed now is left out of the listing all the same and tried again
        // at the next reading.
        if (archivo.isFile() && !archivo.isSymLink() && archivo.size() == 0) QFile::remove(archivo.filePath());
    }
}

std::vector<Trozo> Rescate::pendientes(const QString& raiz, std::optional<QUuid> excepto) {
    std::vector<Trozo> resultado;
    for (const auto& contenido : reuniones(raiz)) {
        if (excepto && contenido.reunion == *excepto) continue;
        for (auto& trozo : trozosDe(contenido, raiz)) {
            if (!trozo.subido) resultado.push_back(std::move(trozo));
        }
    }
    return resultado;
}

Rescate::PorReunion Rescate::sinCerrar(const QString& raiz, std::optional<QUuid> excepto) {
    PorReunion resultado;
    for (const auto& contenido : reuniones(raiz)) {
        if ((excepto && contenido.reunion == *excepto) || contenido.cerrada()) continue;
        auto trozos = trozosDe(contenido, raiz);
        if (!trozos.empty()) resultado.emplace(contenido.reunion, std::move(trozos));
    }
    return resultado;
}

Rescate::PorReunion Rescate::cerradasSinActa(const QString& raiz, std::optional<QUuid> excepto) {
    PorReunion resultado;
    for (const auto& contenido : reuniones(raiz)) {
        if ((excepto && contenido.reunion == *excepto) || !contenido.cerrada() || contenido.lista()) continue;
        auto trozos = trozosDe(contenido, raiz);
        if (!trozos.empty()) resultado.emplace(contenido.reunion, std::move(trozos));
    }
    return resultado;
}

void Rescate::marcarSubido(const Trozo& trozo) {
    // The marker goes beside the chunk in its meeting's folder, never wherever a bad URL points.
    const QFileInfo archivo(trozo.archivo.toLocalFile());
    const auto leido = NombreTrozo::leer(archivo.fileName());
    if (!trozo.archivo.isLocalFile() || !archivo.isAbsolute() || !leido || leido->pista != trozo.pista ||
        leido->indice != trozo.indice || archivo.dir().dirName() != NombreTrozo::textoReunion(trozo.reunion)) {
        throw ErrorAlmacen(trozo.archivo.toString(), QStringLiteral("no es un trozo de su reunión"));
    }
    escribirMarca(archivo.filePath() + QLatin1Char('.') + NombreTrozo::marcaSubido.toString());
}

void Rescate::marcarCerrada(const QUuid& reunion, const QString& raiz) { marcar(reunion, NombreTrozo::marcaCerrada, raiz); }
void Rescate::marcarLista(const QUuid& reunion, const QString& raiz) { marcar(reunion, NombreTrozo::marcaLista, raiz); }

void Rescate::marcar(const QUuid& reunion, QStringView marca, const QString& raiz) {
    const QString carpeta = NombreTrozo::carpeta(reunion, raiz);
    if (!QFileInfo::exists(carpeta)) return;
    escribirMarca(carpeta + QLatin1Char('/') + marca.toString());
}

void Rescate::borrar(const std::vector<Trozo>& trozos, const QString& raiz) {
    std::set<QString> carpetas;
    for (const Trozo& trozo : trozos) {
        const QString esperada = QDir::cleanPath(NombreTrozo::carpeta(trozo.reunion, raiz));
        const QFileInfo archivo(trozo.archivo.toLocalFile());
        if (!trozo.archivo.isLocalFile() || QDir::cleanPath(archivo.path()) != esperada) continue;
        if (!NombreTrozo::leer(archivo.fileName())) continue;
        const QString ruta = esperada + QLatin1Char('/') + archivo.fileName();
        if (QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink()) quitar(ruta);
        const QString subido = ruta + QLatin1Char('.') + NombreTrozo::marcaSubido.toString();
        if (QFileInfo::exists(subido) || QFileInfo(subido).isSymLink()) quitar(subido);
        carpetas.insert(esperada);
    }
    for (const QString& carpeta : carpetas) {
        QDir dir(carpeta);
        // A folder that cannot be listed is left alone.
        if (!dir.exists() || !QFileInfo(carpeta).isReadable()) continue;
        const QStringList nombres = nombresOrdenados(carpeta);
        if (!soloMarcas(nombres)) continue;
        for (const QString& marca : nombres) quitar(carpeta + QLatin1Char('/') + marca);
        if (!dir.rmdir(carpeta)) throw ErrorAlmacen(carpeta, QStringLiteral("no se pudo borrar la carpeta"));
    }
}

void Rescate::borrarReunion(const QUuid& reunion, const QString& raiz) {
    const QString carpeta = NombreTrozo::carpeta(reunion, raiz);
    const QFileInfo info(carpeta);
    // A link in place of the folder goes alone; what it points to is not the store's.
    if (info.isSymLink()) {
        if (!QFile::remove(carpeta)) throw ErrorAlmacen(carpeta, QStringLiteral("no se pudo borrar el enlace"));
        return;
    }
    if (!info.exists()) return;
    QDir(carpeta).removeRecursively();
    if (QFileInfo::exists(carpeta)) throw ErrorAlmacen(carpeta, QStringLiteral("no se pudo borrar la carpeta"));
}

}  // namespace corro
