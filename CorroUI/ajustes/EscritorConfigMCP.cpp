#include "CorroUI/ajustes/EscritorConfigMCP.h"

#include "CorroUI/ajustes/EdicionJSON.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <utility>
#include <vector>

namespace corro {

namespace {

const QString claveServidores = QStringLiteral("mcpServers");
// A file created here is private until the user widens it.
constexpr unsigned modoNuevo = 0600;
// How many links are followed before the path is taken as it stands.
constexpr int maximoEnlaces = 8;
// How often a file that keeps changing under us is read again before giving up.
constexpr int maximoIntentos = 100;
// How long a blank or broken text must hold still before it is taken as the file's content:
// another program rewriting the file in place shows it empty or cut for a moment.
constexpr auto quietud = std::chrono::milliseconds(50);

QByteArray nativa(const QString& ruta) { return QFile::encodeName(ruta); }

QString errorDelSistema(const char* que, int numero = errno) {
    return QString::fromUtf8(que) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(numero));
}

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool escribirTodo(int fd, const QByteArray& datos) {
    qsizetype hecho = 0;
    while (hecho < datos.size()) {
        const ssize_t n = ::write(fd, datos.constData() + hecho, size_t(datos.size() - hecho));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hecho += n;
    }
    return true;
}

EscritorConfigMCP::Huella huellaDe(const struct stat& st) {
    return {true,
            quint64(st.st_dev),
            quint64(st.st_ino),
            qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
}

// The state of whatever is at the path now; a missing file has the empty footprint.
EscritorConfigMCP::Huella huellaEn(const QString& ruta) {
    struct stat st{};
    return ::lstat(nativa(ruta).constData(), &st) == 0 ? huellaDe(st) : EscritorConfigMCP::Huella{};
}

// The whole regular file at the path, with its state before and after reading. Never follows a
// link and never waits on a pipe.
struct Bytes {
    QByteArray datos;
    struct stat antes{};
    struct stat despues{};
};

std::optional<Bytes> leerBytes(const QString& ruta) {
    struct stat st{};
    if (::lstat(nativa(ruta).constData(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw ErrorConfig::sinAcceso(errorDelSistema("lstat"));
    }
    // A folder, a pipe or a device is never read: a pipe would hold the reader still.
    if (!S_ISREG(st.st_mode)) throw ErrorConfig::sinAcceso(QStringLiteral("no es un fichero normal"));
    Descriptor f{::open(nativa(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw ErrorConfig::sinAcceso(errorDelSistema("open"));
    }
    Bytes b;
    if (::fstat(f.fd, &b.antes) != 0 || !S_ISREG(b.antes.st_mode)) {
        throw ErrorConfig::sinAcceso(QStringLiteral("no es un fichero normal"));
    }
    char bloque[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, bloque, sizeof bloque);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ErrorConfig::sinAcceso(errorDelSistema("read"));
        if (n == 0) break;
        b.datos.append(bloque, n);
    }
    if (::fstat(f.fd, &b.despues) != 0) throw ErrorConfig::sinAcceso(errorDelSistema("fstat"));
    return b;
}

// Holds the turn on a folder among this program's writers (threads or copies) for as long as it
// lives; other programs do not take part.
class TurnoCarpeta {
public:
    explicit TurnoCarpeta(const QString& carpeta)
        : f_{::open(nativa(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)} {
        if (f_.fd < 0) throw ErrorConfig::sinAcceso(errorDelSistema("open"));
        while (::flock(f_.fd, LOCK_EX) != 0) {
            if (errno != EINTR) throw ErrorConfig::sinAcceso(errorDelSistema("flock"));
        }
    }

private:
    Descriptor f_;
};

QByteArray soloLaEntrada(const QString& nombre, const QJsonObject& entrada) {
    return QJsonDocument(QJsonObject{{claveServidores, QJsonObject{{nombre, entrada}}}}).toJson(QJsonDocument::Indented);
}

bool enBlanco(const QByteArray& datos) { return QString::fromUtf8(datos).trimmed().isEmpty(); }

}  // namespace

EscritorConfigMCP::EscritorConfigMCP(QString fichero, Reloj ahora) : fichero_(std::move(fichero)), ahora_(std::move(ahora)) {
    if (!ahora_) ahora_ = [] { return QDateTime::currentDateTime(); };
}

QString EscritorConfigMCP::destino() const {
    QString actual = fichero_;
    for (int i = 0; i < maximoEnlaces; ++i) {
        char objetivo[PATH_MAX];
        const ssize_t n = ::readlink(nativa(actual).constData(), objetivo, sizeof objetivo);
        if (n < 0) break;
        QString siguiente = QFile::decodeName(QByteArray(objetivo, n));
        if (QDir::isRelativePath(siguiente)) siguiente = QFileInfo(actual).absolutePath() + QLatin1Char('/') + siguiente;
        actual = QDir::cleanPath(siguiente);
    }
    // Links in the folders on the way are resolved too, so the backup lands beside the real file.
    const QFileInfo info(actual);
    const QString carpeta = QFileInfo(info.absolutePath()).canonicalFilePath();
    return carpeta.isEmpty() ? info.absoluteFilePath() : carpeta + QLatin1Char('/') + info.fileName();
}

EscritorConfigMCP::Lectura EscritorConfigMCP::leerQuieto(const QString& ruta) const {
    for (int intento = 1; intento <= maximoIntentos; ++intento) {
        if (intento > 1) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(intento, 20)));
        const std::optional<Bytes> b = leerBytes(ruta);
        if (!b) return {};
        const Huella huella = huellaDe(b->despues);
        // Written to while being read, cut short, or replaced meanwhile: read again.
        if (huellaDe(b->antes) != huella || b->datos.size() != b->despues.st_size || huellaEn(ruta) != huella) continue;

        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(b->datos, &error);
        const bool blanco = enBlanco(b->datos);
        const bool roto = !blanco && (error.error != QJsonParseError::NoError || tieneClavesRepetidas(b->datos));
        if (blanco || roto) {
            // Only a text that holds still is the file's content: an existing file is never
            // taken as empty, nor as broken, from a moment of someone else's rewrite.
            std::this_thread::sleep_for(quietud);
            const std::optional<Bytes> otra = leerBytes(ruta);
            if (!otra || huellaDe(otra->despues) != huella || otra->datos != b->datos) continue;
        }
        Lectura l{Leido{{}, b->datos, unsigned(b->despues.st_mode & 0777U)}, huella};
        if (blanco) return l;
        if (roto) throw ErrorConfig(ErrorConfig::Tipo::ilegible);
        if (!doc.isObject()) throw ErrorConfig(ErrorConfig::Tipo::formatoInesperado);
        const QJsonValue servidores = doc.object().value(claveServidores);
        if (servidores.isObject()) {
            l.leido->servidores = servidores.toObject();
        } else if (!servidores.isUndefined() && !servidores.isNull()) {
            throw ErrorConfig(ErrorConfig::Tipo::formatoInesperado);
        }
        return l;
    }
    throw ErrorConfig::sinAcceso(QStringLiteral("el fichero no deja de cambiar"));
}

void EscritorConfigMCP::comprobarQueSePuedeCambiar(const QString& ruta) const {
    struct stat st{};
    if (::lstat(nativa(ruta).constData(), &st) != 0) {
        if (errno != ENOENT) throw ErrorConfig::sinAcceso(errorDelSistema("lstat"));
        // A link to nowhere: writing would create a file wherever it points.
        struct stat enlace{};
        if (::lstat(nativa(fichero_).constData(), &enlace) == 0 && S_ISLNK(enlace.st_mode)) {
            throw ErrorConfig::sinAcceso(QStringLiteral("el enlace no lleva a ningún fichero"));
        }
        return;
    }
    if (!S_ISREG(st.st_mode)) throw ErrorConfig::sinAcceso(QStringLiteral("no es un fichero normal"));
    if (st.st_uid != ::geteuid()) throw ErrorConfig::sinAcceso(QStringLiteral("el fichero es de otro usuario"));
    // Replacing the file would quietly drop the user's read-only mark, or part this name from
    // the file's other names; both are the user's to decide.
    if ((st.st_mode & S_IWUSR) == 0) throw ErrorConfig(ErrorConfig::Tipo::soloLectura);
    if (st.st_nlink > 1) throw ErrorConfig(ErrorConfig::Tipo::variosEnlaces);
}

EscritorConfigMCP::Cambio EscritorConfigMCP::cambiar(const Transformar& transformar) const {
    const QString ruta = destino();
    std::optional<TurnoCarpeta> turno;
    for (int intento = 1; intento <= maximoIntentos; ++intento) {
        const Lectura l = leerQuieto(ruta);
        const std::optional<QByteArray> nuevo = transformar(l.leido);
        if (!nuevo) return {l.leido, false, {}};
        comprobarQueSePuedeCambiar(ruta);
        if (!turno) {
            const QString carpeta = QFileInfo(ruta).absolutePath();
            if (!QDir().mkpath(carpeta)) throw ErrorConfig::sinAcceso(QStringLiteral("no se pudo crear la carpeta"));
            turno.emplace(carpeta);
            // What another writer of ours did before our turn came is read again.
            continue;
        }

        const unsigned modo = l.leido ? l.leido->modo : modoNuevo;
        const QByteArray aparte = escribirAparte(ruta, *nuevo, modo);
        QString copia;
        try {
            if (l.leido) copia = copiar(ruta, l.leido->datos, modo);
        } catch (const ErrorConfig&) {
            ::unlink(aparte.constData());
            throw;
        }
        // The file must still be the one read; a file that appeared meanwhile is never replaced.
        const std::optional<Bytes> ahora = l.leido ? leerBytes(ruta) : std::nullopt;
        const bool igual = huellaEn(ruta) == l.huella && (!l.leido || (ahora && ahora->datos == l.leido->datos));
        const int hecho = !igual ? -1
                          : l.leido
                              ? ::rename(aparte.constData(), nativa(ruta).constData())
                              : ::renameat2(AT_FDCWD, aparte.constData(), AT_FDCWD, nativa(ruta).constData(), RENAME_NOREPLACE);
        if (hecho == 0) return {l.leido, true, copia};
        const int numero = errno;
        ::unlink(aparte.constData());
        if (!copia.isEmpty()) ::unlink(nativa(copia).constData());
        if (igual && numero != EEXIST) throw ErrorConfig::sinAcceso(errorDelSistema("rename", numero));
    }
    throw ErrorConfig::sinAcceso(QStringLiteral("el fichero no deja de cambiar"));
}

ResultadoConfig EscritorConfigMCP::poner(const QString& nombre, const QJsonObject& entrada) const {
    ResultadoConfig::Tipo tipo = ResultadoConfig::Tipo::yaEstaba;
    const Cambio c = cambiar([&](const std::optional<Leido>& leido) -> std::optional<QByteArray> {
        if (!leido) {
            tipo = ResultadoConfig::Tipo::creada;
            return soloLaEntrada(nombre, entrada);
        }
        const QJsonValue actual = leido->servidores.value(nombre);
        if (actual.isObject() && actual.toObject() == entrada) {
            tipo = ResultadoConfig::Tipo::yaEstaba;
            return std::nullopt;
        }
        tipo = actual.isObject() ? ResultadoConfig::Tipo::actualizada : ResultadoConfig::Tipo::anadida;
        if (enBlanco(leido->datos)) return soloLaEntrada(nombre, entrada);
        EdicionJSON edicion(leido->datos);
        EdicionJSON::Objeto raiz = *edicion.raiz();
        const EdicionJSON::Miembro* servidores = raiz.miembro(claveServidores);
        if (!servidores || edicion.texto().at(servidores->inicioValor) != '{') {
            // Missing or null: an empty object first, then the entry goes in like any other.
            edicion.poner(raiz, claveServidores, QJsonObject{});
            raiz = *edicion.raiz();
            servidores = raiz.miembro(claveServidores);
        }
        edicion.poner(edicion.objeto(servidores->inicioValor), nombre, entrada);
        return edicion.texto();
    });
    return {tipo, c.copia};
}

std::optional<QString> EscritorConfigMCP::quitar(const QString& nombre) const {
    const Cambio c = cambiar([&](const std::optional<Leido>& leido) -> std::optional<QByteArray> {
        if (!leido || !leido->servidores.contains(nombre)) return std::nullopt;
        EdicionJSON edicion(leido->datos);
        const EdicionJSON::Objeto raiz = *edicion.raiz();
        const EdicionJSON::Miembro* servidores = raiz.miembro(claveServidores);
        edicion.quitar(edicion.objeto(servidores->inicioValor), nombre);
        return edicion.texto();
    });
    return c.escrito ? std::optional(c.copia) : std::nullopt;
}

bool EscritorConfigMCP::estaPuesta(const QString& nombre, const QJsonObject& entrada) const {
    try {
        const Lectura l = leerQuieto(destino());
        if (!l.leido) return false;
        const QJsonValue actual = l.leido->servidores.value(nombre);
        return actual.isObject() && actual.toObject() == entrada;
    } catch (const ErrorConfig&) {
        return false;
    }
}

QByteArray EscritorConfigMCP::escribirAparte(const QString& ruta, const QByteArray& datos, unsigned modo) const {
    const QFileInfo info(ruta);
    // The new content is written aside with the file's mode already set, then moved over the
    // file in one step: a failure at any point leaves the old file as it was.
    QByteArray plantilla = nativa(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tertulio-XXXXXX"));
    Descriptor f{::mkostemp(plantilla.data(), O_CLOEXEC)};
    if (f.fd < 0) throw ErrorConfig::sinAcceso(errorDelSistema("mkstemp"));
    const auto fallar = [&](const char* que) {
        const int numero = errno;
        ::unlink(plantilla.constData());
        throw ErrorConfig::sinAcceso(errorDelSistema(que, numero));
    };
    if (!escribirTodo(f.fd, datos)) fallar("write");
    if (::fchmod(f.fd, modo) != 0) fallar("fchmod");
    if (::fsync(f.fd) != 0) fallar("fsync");
    return plantilla;
}

QString EscritorConfigMCP::copiar(const QString& ruta, const QByteArray& datos, unsigned modo) const {
    const QString base = ruta + QStringLiteral(".antes-de-tertulio-") +
                         ahora_().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nombre = base;
    for (int contador = 2;; ++contador) {
        Descriptor f{::open(nativa(nombre).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modoNuevo)};
        if (f.fd < 0) {
            if (errno != EEXIST || contador > 10000) throw ErrorConfig::sinAcceso(errorDelSistema("open"));
            nombre = base + QLatin1Char('-') + QString::number(contador);
            continue;
        }
        if (!escribirTodo(f.fd, datos) || ::fchmod(f.fd, modo) != 0) {
            const int numero = errno;
            ::unlink(nativa(nombre).constData());
            throw ErrorConfig::sinAcceso(errorDelSistema("backup", numero));
        }
        return nombre;
    }
}

bool EscritorConfigMCP::tieneClavesRepetidas(const QByteArray& datos) {
    // One entry per open container: the keys seen so far in an object, none for an array.
    std::vector<std::optional<QSet<QString>>> pila;
    bool tocaClave = false;
    const qsizetype n = datos.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = datos.at(i);
        if (c == '{') {
            pila.emplace_back(QSet<QString>{});
            tocaClave = true;
        } else if (c == '[') {
            pila.emplace_back(std::nullopt);
            tocaClave = false;
        } else if (c == ']' || c == '}') {
            if (!pila.empty()) pila.pop_back();
            tocaClave = false;
        } else if (c == ',') {
            tocaClave = !pila.empty() && pila.back().has_value();
        } else if (c == '"') {
            qsizetype fin = i + 1;
            while (fin < n && datos.at(fin) != '"') fin += datos.at(fin) == '\\' ? 2 : 1;
            fin = std::min(fin, n - 1);
            if (tocaClave && !pila.empty() && pila.back()) {
                const QString clave = EdicionJSON::claveDe(datos.mid(i, fin - i + 1));
                if (pila.back()->contains(clave)) return true;
                pila.back()->insert(clave);
            }
            tocaClave = false;
            i = fin;
        }
    }
    return false;
}

}  // namespace corro
