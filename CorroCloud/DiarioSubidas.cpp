#include "CorroCloud/DiarioSubidas.h"

#include "CorroCloud/CarpetaReunion.h"
#include "CorroCloud/RegistroNube.h"
#include "CorroCore/json/FormasJson.h"
#include "CorroCore/json/Primitivas.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

namespace corro {

namespace {

QJsonObject aJsonCaptura(const DiarioSubidas::Captura& c) {
    return {{QStringLiteral("indice"), c.indice},
            {QStringLiteral("archivo"), json::textoUrl(c.archivo)},
            {QStringLiteral("segundo"), c.segundo},
            {QStringLiteral("subida"), c.subida}};
}

DiarioSubidas::Captura capturaDesdeJson(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    return {json::entero(json::requerido(o, QStringLiteral("indice"))),
            json::url(json::requerido(o, QStringLiteral("archivo"))),
            json::numero(json::requerido(o, QStringLiteral("segundo"))),
            json::logico(json::requerido(o, QStringLiteral("subida")))};
}

QByteArray codificar(const DiarioSubidas::Entrada& e) {
    QJsonArray trozos;
    for (const Trozo& t : e.trozos) trozos.append(aJson(t));
    QJsonArray capturas;
    for (const auto& c : e.capturas) capturas.append(aJsonCaptura(c));
    QJsonObject o{{QStringLiteral("trozos"), trozos},
                  {QStringLiteral("capturas"), capturas},
                  {QStringLiteral("cerrada"), e.cerrada}};
    if (e.fueraDelTope) o.insert(QStringLiteral("fueraDelTope"), QJsonArray::fromStringList(e.fueraDelTope->values()));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

DiarioSubidas::Entrada decodificar(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument documento = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) throw ErrorJson(QStringLiteral("diario que no es JSON"));
    if (!documento.isObject()) throw ErrorJson(QStringLiteral("diario que no es un objeto"));
    const QJsonObject o = documento.object();
    const QJsonValue trozos = json::requerido(o, QStringLiteral("trozos"));
    const QJsonValue capturas = json::requerido(o, QStringLiteral("capturas"));
    if (!trozos.isArray() || !capturas.isArray()) throw ErrorJson(QStringLiteral("diario sin listas"));
    DiarioSubidas::Entrada e;
    for (const QJsonValue& t : trozos.toArray()) e.trozos.append(desdeJson<Trozo>(t));
    for (const QJsonValue& c : capturas.toArray()) e.capturas.append(capturaDesdeJson(c));
    e.cerrada = json::logico(json::requerido(o, QStringLiteral("cerrada")));
    const QJsonValue tope = o.value(QStringLiteral("fueraDelTope"));
    if (!tope.isUndefined() && !tope.isNull()) {
        const QStringList ids = json::textos(tope);
        e.fueraDelTope = QSet<QString>(ids.begin(), ids.end());
    }
    return e;
}

}  // namespace

DiarioSubidas::DiarioSubidas(QString carpeta, QString raizTrozos)
    : carpeta_(std::move(carpeta)), raizTrozos_(std::move(raizTrozos)) {}

QString DiarioSubidas::carpetaPorDefecto() { return plataforma::CarpetasXdg::nube(); }

QString DiarioSubidas::archivo(const QUuid& reunion) const {
    return QDir(carpeta_).filePath(reunion.toString(QUuid::WithoutBraces).toLower() + QStringLiteral(".json"));
}

DiarioSubidas::Entrada DiarioSubidas::leer(const QUuid& reunion) const {
    std::lock_guard bloqueo(cerrojo_);
    return leerBloqueado(reunion);
}

DiarioSubidas::Entrada DiarioSubidas::leerBloqueado(const QUuid& reunion) const {
    const QString ruta = archivo(reunion);
    QFile fichero(ruta);
    if (!fichero.exists()) return {};
    if (fichero.open(QIODevice::ReadOnly)) {
        try {
            return decodificar(fichero.readAll());
        } catch (const ErrorJson&) {
            // Damaged: handled below.
        }
        fichero.close();
    }
    // Keep the damaged file for inspection under a name that replaces nothing, and rebuild the
    // entry from the recording folder: starting empty would announce too few chunks at the
    // close and leave audio out of the notes.
    const QString apartado = ruta + QStringLiteral(".danado-") +
                             QString::number(QDateTime::currentMSecsSinceEpoch());
    if (!QFile::rename(ruta, apartado)) QFile::remove(ruta);
    qCWarning(registroNube, "diario dañado, apartado y rehecho desde la grabación");
    Entrada entrada = reconstruir(reunion);
    escribirBloqueado(reunion, entrada);
    return entrada;
}

DiarioSubidas::Entrada DiarioSubidas::reconstruir(const QUuid& reunion) const {
    const CarpetaReunion grabacion(raizTrozos_, reunion);
    Entrada entrada;
    entrada.trozos = grabacion.trozos();
    entrada.cerrada = grabacion.cerrada();
    return entrada;
}

void DiarioSubidas::escribirBloqueado(const QUuid& reunion, const Entrada& entrada) const {
    plataforma::CarpetasXdg::crearPrivada(carpeta_);
    // A complete new file renamed over the old one, without waiting for the disk to confirm it:
    // every upload writes the journal, and a flush costs more than the transfer of a chunk on a
    // busy disk. A crash of the program loses nothing; after a power cut the file holds the old
    // state (the server then answers that a chunk is already there) or reads as damaged, and is
    // rebuilt from the recording folder.
    const QString destino = archivo(reunion);
    QTemporaryFile fichero(destino + QStringLiteral(".XXXXXX"));
    if (!fichero.open()) return;
    fichero.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray datos = codificar(entrada);
    if (fichero.write(datos) != datos.size() || !fichero.flush()) return;
    if (std::rename(QFile::encodeName(fichero.fileName()).constData(), QFile::encodeName(destino).constData()) == 0) {
        fichero.setAutoRemove(false);
    }
}

void DiarioSubidas::cambiar(const QUuid& reunion, const std::function<void(Entrada&)>& cambio) {
    std::lock_guard bloqueo(cerrojo_);
    Entrada entrada = leerBloqueado(reunion);
    const Entrada antes = entrada;
    cambio(entrada);
    // Each write waits for the disk; one that would change nothing is left out.
    if (entrada == antes && QFileInfo::exists(archivo(reunion))) return;
    escribirBloqueado(reunion, entrada);
}

void DiarioSubidas::apuntar(const Trozo& trozo) {
    cambiar(trozo.reunion, [&](Entrada& e) {
        const QString id = trozo.id();
        auto it = std::find_if(e.trozos.begin(), e.trozos.end(), [&](const Trozo& t) { return t.id() == id; });
        if (it == e.trozos.end()) {
            e.trozos.append(trozo);
            return;
        }
        const bool yaSubido = it->subido;
        *it = trozo;
        it->subido = it->subido || yaSubido;
    });
}

void DiarioSubidas::apuntar(const Captura& captura, const QUuid& reunion) {
    cambiar(reunion, [&](Entrada& e) {
        auto it = std::find_if(e.capturas.begin(), e.capturas.end(),
                               [&](const Captura& c) { return c.indice == captura.indice; });
        if (it == e.capturas.end()) {
            e.capturas.append(captura);
            return;
        }
        const bool yaSubida = it->subida;
        *it = captura;
        it->subida = it->subida || yaSubida;
    });
}

QMap<QString, qint64> DiarioSubidas::cuentas(const QUuid& reunion) const {
    const Entrada entrada = leer(reunion);
    const bool conRechazos = entrada.fueraDelTope && !entrada.fueraDelTope->isEmpty();
    QMap<QString, qint64> resultado;
    for (const Pista pista : todos<Pista>()) {
        qint64 cuenta = 0;
        if (!conRechazos) {
            // Every index up to the highest recorded, gaps included.
            for (const Trozo& t : entrada.trozos) {
                if (t.pista == pista) cuenta = std::max(cuenta, t.indice + 1);
            }
        } else {
            // Once the cap refused chunks, only the unbroken run of uploaded ones from 0.
            QSet<qint64> subidos;
            for (const Trozo& t : entrada.trozos) {
                if (t.pista == pista && t.subido) subidos.insert(t.indice);
            }
            while (subidos.contains(cuenta)) ++cuenta;
        }
        if (cuenta > 0) resultado.insert(texto(pista), cuenta);
    }
    return resultado;
}

std::optional<Trozo> DiarioSubidas::trozo(const QUuid& reunion, Pista pista, qint64 indice) const {
    const Entrada entrada = leer(reunion);
    for (const Trozo& t : entrada.trozos) {
        if (t.pista == pista && t.indice == indice) return t;
    }
    return std::nullopt;
}

void DiarioSubidas::olvidar(const QUuid& reunion) {
    std::lock_guard bloqueo(cerrojo_);
    QFile::remove(archivo(reunion));
}

}  // namespace corro
