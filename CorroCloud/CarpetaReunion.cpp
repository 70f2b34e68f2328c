#include "CorroCloud/CarpetaReunion.h"

#include "CorroCore/json/Primitivas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace corro {

namespace {

constexpr std::array<int, 13> frecuenciasAdts{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                              22050, 16000, 12000, 11025, 8000,  7350};

}  // namespace

CarpetaReunion::CarpetaReunion(const QString& raizTrozos, const QUuid& reunion)
    : reunion_(reunion), ruta_(QDir(raizTrozos).filePath(json::textoUuid(reunion))) {}

bool CarpetaReunion::contiene(const QUrl& archivo) const {
    if (!archivo.isLocalFile()) return false;
    const QFileInfo fichero(archivo.toLocalFile());
    const QString real = fichero.canonicalFilePath();
    const QString carpeta = QFileInfo(ruta_).canonicalFilePath();
    if (real.isEmpty() || carpeta.isEmpty() || !fichero.isFile()) return false;
    const QFileInfo resuelto(real);
    return resuelto.path() == carpeta && leerNombre(resuelto.fileName()).has_value();
}

QList<Trozo> CarpetaReunion::trozos() const {
    const QDir carpeta(ruta_);
    const QStringList nombres = carpeta.entryList(QDir::Files | QDir::Hidden);
    QList<Trozo> resultado;
    for (const QString& nombre : nombres) {
        const auto partes = leerNombre(nombre);
        if (!partes) continue;
        const QString ruta = carpeta.filePath(nombre);
        const auto segundos = duracionAdts(ruta);
        if (!segundos || *segundos <= 0) continue;
        resultado.append(Trozo{reunion_, partes->first, partes->second, QUrl::fromLocalFile(ruta), *segundos,
                               nombres.contains(nombre + QStringLiteral(".subido"))});
    }
    std::sort(resultado.begin(), resultado.end(), [](const Trozo& a, const Trozo& b) {
        return std::pair(texto(a.pista), a.indice) < std::pair(texto(b.pista), b.indice);
    });
    return resultado;
}

bool CarpetaReunion::cerrada() const { return QFileInfo(QDir(ruta_).filePath(QStringLiteral("cerrada"))).isFile(); }

std::optional<std::pair<Pista, qint64>> CarpetaReunion::leerNombre(const QString& nombre) {
    if (!nombre.endsWith(QLatin1String(".aac"))) return std::nullopt;
    const QString base = nombre.chopped(4);
    const qsizetype guion = base.lastIndexOf(QLatin1Char('-'));
    if (guion < 0) return std::nullopt;
    const auto pista = desdeTexto<Pista>(QStringView(base).left(guion));
    const QStringView cifras = QStringView(base).mid(guion + 1);
    if (!pista || cifras.size() != 4) return std::nullopt;
    qint64 indice = 0;
    for (const QChar c : cifras) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        indice = indice * 10 + (c.unicode() - u'0');
    }
    return std::pair(*pista, indice);
}

std::optional<double> CarpetaReunion::duracionAdts(const QString& ruta) {
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray datos = fichero.readAll();
    const auto* b = reinterpret_cast<const unsigned char*>(datos.constData());
    const qsizetype tamano = datos.size();
    qint64 muestras = 0;
    int frecuencia = 0;
    qsizetype pos = 0;
    // Each ADTS frame starts with a 7-byte header: sync word 0xFFF, the sampling-frequency
    // index, the frame length (13 bits) and the number of raw blocks of 1024 samples, less one.
    while (pos + 7 <= tamano) {
        if (b[pos] != 0xFF || (b[pos + 1] & 0xF0) != 0xF0) break;
        const int indiceFrecuencia = (b[pos + 2] >> 2) & 0x0F;
        const qsizetype largo = ((b[pos + 3] & 0x03) << 11) | (b[pos + 4] << 3) | (b[pos + 5] >> 5);
        if (indiceFrecuencia >= int(frecuenciasAdts.size()) || largo < 7 || pos + largo > tamano) break;
        frecuencia = frecuenciasAdts[std::size_t(indiceFrecuencia)];
        muestras += 1024 * ((b[pos + 6] & 0x03) + 1);
        pos += largo;
    }
    if (frecuencia == 0) return std::nullopt;
    return double(muestras) / frecuencia;
}

}  // namespace corro
