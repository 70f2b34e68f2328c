#include "CorroAnselmo/FicheroConReserva.h"

#include "CorroAnselmo/FicheroPrivado.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QFile>
#include <QFileInfo>

namespace corro {

namespace {

QString escribirEn(const QString& carpeta, const QString& ruta, const QByteArray& datos) {
    if (!plataforma::CarpetasXdg::crearPrivada(carpeta)) return QStringLiteral("no se puede crear la carpeta ") + carpeta;
    return FicheroPrivado::escribir(ruta, datos);
}

}  // namespace

FicheroConReserva::FicheroConReserva(QString carpeta, QString reserva, QString nombre)
    : carpeta_(std::move(carpeta)), reserva_(std::move(reserva)), nombre_(std::move(nombre)) {}

std::optional<QByteArray> FicheroConReserva::leer() const {
    if (!reserva_.isEmpty()) {
        if (std::optional<QByteArray> datos = FicheroPrivado::leer(rutaReserva())) return datos;
    }
    return FicheroPrivado::leer(ruta());
}

QString FicheroConReserva::escribir(const QByteArray& datos) const {
    const QString causa = escribirEn(carpeta_, ruta(), datos);
    if (reserva_.isEmpty()) return causa;
    const QString reserva = rutaReserva();
    if (causa.isEmpty()) {
        // Back in the working folder. A reserve that cannot go must at least not read older.
        if (!QFile::remove(reserva) && QFileInfo::exists(reserva)) FicheroPrivado::escribir(reserva, datos);
        return {};
    }
    const QString causaReserva = escribirEn(reserva_, reserva, datos);
    return causaReserva.isEmpty() ? QString() : causa + QStringLiteral("; ") + causaReserva;
}

}  // namespace corro
