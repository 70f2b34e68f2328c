#include "CorroAnselmo/FicheroConReserva.h"

#include "CorroAnselmo/FicheroPrivado.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sys/stat.h>

#include <cerrno>

namespace corro {

namespace {

Q_LOGGING_CATEGORY(lcReserva, "tertulio.cerebro")

// The first line of a reserve copy; what follows on it names the working folder's file.
constexpr QByteArrayView kCabecera = "tertulio-reserva ";

QString escribirEn(const QString& carpeta, const QString& ruta, const QByteArray& datos) {
    if (!plataforma::CarpetasXdg::crearPrivada(carpeta)) return QStringLiteral("no se puede crear la carpeta ") + carpeta;
    return FicheroPrivado::escribir(ruta, datos);
}

// What a reserve written while the working folder could not be reached names: whatever file the
// folder brings back when it comes back is one nobody wrote since.
constexpr QByteArrayView kFueraDeAlcance = "fuera-de-alcance";

// Which file is at `ruta` now: every write of the working folder's file puts a new file in its
// place (written aside, then renamed over it), so the file that was there before is told apart by
// its identity even when the new one holds the same bytes; size and time of change guard against a
// later file taking the identity of one long gone. "ninguno" when the folder has no such file;
// out of reach when the folder itself cannot be looked into (gone with the disk it is on, a file
// in its place, no permission): the file it holds is unknown, not missing.
QByteArray huella(const QString& ruta) {
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0) {
        const int error = errno;
        struct stat carpeta {};
        const bool alcanzable = error == ENOENT &&
                                ::stat(QFile::encodeName(QFileInfo(ruta).path()).constData(), &carpeta) == 0 &&
                                S_ISDIR(carpeta.st_mode);
        return alcanzable ? QByteArrayLiteral("ninguno") : kFueraDeAlcance.toByteArray();
    }
    return QByteArray::number(quint64(datos.st_dev)) + ':' + QByteArray::number(quint64(datos.st_ino)) + ':' +
           QByteArray::number(qint64(datos.st_size)) + ':' + QByteArray::number(qint64(datos.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(datos.st_mtim.tv_nsec));
}

struct CopiaReserva {
    QByteArray datos;
    std::optional<QByteArray> huellaDelTrabajo;  // none in the older plain form
};

CopiaReserva leerReserva(const QByteArray& bytes) {
    if (!bytes.startsWith(kCabecera)) return {bytes, std::nullopt};
    const qsizetype fin = bytes.indexOf('\n');
    if (fin < 0) return {QByteArray(), bytes.mid(kCabecera.size())};
    return {bytes.mid(fin + 1), bytes.mid(kCabecera.size(), fin - kCabecera.size())};
}

// Whether `una` changed no earlier than `otra`; only for a reserve that names no file: written in
// the plain form, or while the working folder was out of reach.
bool masNueva(const QString& una, const QString& otra) {
    return QFileInfo(una).lastModified() >= QFileInfo(otra).lastModified();
}

}  // namespace

FicheroConReserva::FicheroConReserva(QString carpeta, QString reserva, QString nombre)
    : carpeta_(std::move(carpeta)), reserva_(std::move(reserva)), nombre_(std::move(nombre)) {}

std::optional<QByteArray> FicheroConReserva::leer() const {
    std::optional<QByteArray> trabajo = FicheroPrivado::leer(ruta());
    if (reserva_.isEmpty()) return trabajo;
    const std::optional<QByteArray> bytes = FicheroPrivado::leer(rutaReserva());
    if (!bytes) return trabajo;
    CopiaReserva reserva = leerReserva(*bytes);
    const bool nombraFichero = reserva.huellaDelTrabajo && *reserva.huellaDelTrabajo != kFueraDeAlcance;
    const bool vigente = nombraFichero ? *reserva.huellaDelTrabajo == huella(ruta())
                                       : !trabajo || masNueva(rutaReserva(), ruta());
    // A working folder's file that cannot be read is no newer content to offer.
    if (vigente || !trabajo) return std::move(reserva.datos);
    return trabajo;
}

QString FicheroConReserva::escribir(const QByteArray& datos) const {
    if (reserva_.isEmpty()) return escribirEn(carpeta_, ruta(), datos);
    const QString causa = escribirEn(carpeta_, ruta(), datos);
    const QString reserva = rutaReserva();
    if (causa.isEmpty()) {
        QFile copia(reserva);
        if (!copia.remove() && copia.exists()) {
            qCWarning(lcReserva).noquote() << "la reserva" << reserva << "no se puede quitar (" << copia.errorString()
                                           << "): queda atrás, y se lee" << ruta();
        }
        return {};
    }
    // Named after the failed write: the reserve is newer than whatever file is there now.
    const QString causaReserva = escribirEn(reserva_, reserva, kCabecera.toByteArray() + huella(ruta()) + '\n' + datos);
    return causaReserva.isEmpty() ? QString() : causa + QStringLiteral("; ") + causaReserva;
}

}  // namespace corro
