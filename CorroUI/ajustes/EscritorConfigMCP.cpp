#include "CorroUI/ajustes/EscritorConfigMCP.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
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

// The key spelled by a JSON string literal (quotes included), unescaped.
QString claveDe(const QByteArray& literal) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + literal + "]", &error);
    if (error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1 &&
        doc.array().at(0).isString()) {
        return doc.array().at(0).toString();
    }
    return QString::fromUtf8(literal);
}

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

std::optional<EscritorConfigMCP::Leido> EscritorConfigMCP::leer(const QString& ruta) const {
    struct stat st{};
    if (::lstat(nativa(ruta).constData(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw ErrorConfig::sinAcceso(errorDelSistema("lstat"));
    }
    // A folder, a pipe or a device is never read: a pipe would hold the interface still.
    if (!S_ISREG(st.st_mode)) throw ErrorConfig::sinAcceso(QStringLiteral("no es un fichero normal"));
    Descriptor f{::open(nativa(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) throw ErrorConfig::sinAcceso(errorDelSistema("open"));
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) throw ErrorConfig::sinAcceso(QStringLiteral("no es un fichero normal"));

    Leido leido;
    leido.modo = st.st_mode & 0777U;
    char bloque[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, bloque, sizeof bloque);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ErrorConfig::sinAcceso(errorDelSistema("read"));
        if (n == 0) break;
        leido.datos.append(bloque, n);
    }

    if (QString::fromUtf8(leido.datos).trimmed().isEmpty()) return leido;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(leido.datos, &error);
    if (error.error != QJsonParseError::NoError || tieneClavesRepetidas(leido.datos)) {
        throw ErrorConfig(ErrorConfig::Tipo::ilegible);
    }
    if (!doc.isObject()) throw ErrorConfig(ErrorConfig::Tipo::formatoInesperado);
    leido.raiz = doc.object();
    const QJsonValue servidores = leido.raiz.value(claveServidores);
    if (servidores.isObject()) {
        leido.servidores = servidores.toObject();
    } else if (!servidores.isUndefined() && !servidores.isNull()) {
        throw ErrorConfig(ErrorConfig::Tipo::formatoInesperado);
    }
    return leido;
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
}

ResultadoConfig EscritorConfigMCP::poner(const QString& nombre, const QJsonObject& entrada) const {
    const QString ruta = destino();
    const std::optional<Leido> leido = leer(ruta);
    if (!leido) {
        comprobarQueSePuedeCambiar(ruta);
        escribir(ruta, {{claveServidores, QJsonObject{{nombre, entrada}}}}, modoNuevo);
        return {ResultadoConfig::Tipo::creada, {}};
    }
    const QJsonValue actual = leido->servidores.value(nombre);
    if (actual.isObject() && actual.toObject() == entrada) return {ResultadoConfig::Tipo::yaEstaba, {}};

    comprobarQueSePuedeCambiar(ruta);
    QJsonObject servidores = leido->servidores;
    servidores.insert(nombre, entrada);
    QJsonObject raiz = leido->raiz;
    raiz.insert(claveServidores, servidores);
    const QString copia = copiar(ruta, leido->datos, leido->modo);
    escribir(ruta, raiz, leido->modo);
    return {actual.isObject() ? ResultadoConfig::Tipo::actualizada : ResultadoConfig::Tipo::anadida, copia};
}

std::optional<QString> EscritorConfigMCP::quitar(const QString& nombre) const {
    const QString ruta = destino();
    const std::optional<Leido> leido = leer(ruta);
    if (!leido || !leido->servidores.contains(nombre)) return std::nullopt;
    comprobarQueSePuedeCambiar(ruta);
    QJsonObject servidores = leido->servidores;
    servidores.remove(nombre);
    QJsonObject raiz = leido->raiz;
    raiz.insert(claveServidores, servidores);
    const QString copia = copiar(ruta, leido->datos, leido->modo);
    escribir(ruta, raiz, leido->modo);
    return copia;
}

bool EscritorConfigMCP::estaPuesta(const QString& nombre, const QJsonObject& entrada) const {
    try {
        const std::optional<Leido> leido = leer(destino());
        if (!leido) return false;
        const QJsonValue actual = leido->servidores.value(nombre);
        return actual.isObject() && actual.toObject() == entrada;
    } catch (const ErrorConfig&) {
        return false;
    }
}

void EscritorConfigMCP::escribir(const QString& ruta, const QJsonObject& raiz, unsigned modo) const {
    const QFileInfo info(ruta);
    if (!QDir().mkpath(info.absolutePath())) throw ErrorConfig::sinAcceso(QStringLiteral("no se pudo crear la carpeta"));
    // QJsonObject keeps its keys sorted, and the indented form ends with one line feed.
    const QByteArray datos = QJsonDocument(raiz).toJson(QJsonDocument::Indented);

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
    ::close(std::exchange(f.fd, -1));
    if (::rename(plantilla.constData(), nativa(ruta).constData()) != 0) fallar("rename");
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
                const QString clave = claveDe(datos.mid(i, fin - i + 1));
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
