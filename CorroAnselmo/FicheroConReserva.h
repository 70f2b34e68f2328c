#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corro {

// A bookkeeping file of the archive's working folder (the pending list, the failures) that must
// outlive a working folder that cannot be written: a folder that cannot be written is itself a
// failure to tell and to retry, so what it should hold waits in a reserve folder elsewhere. The
// reserve's copy, while there, is the newer one; the first write that reaches the working folder
// again ends it. Both copies have the same name and content, so either reads as the other.
class FicheroConReserva {
public:
    // The file `nombre` in `carpeta`, with its reserve in `reserva` (none when empty).
    FicheroConReserva(QString carpeta, QString reserva, QString nombre);

    // In the working folder.
    QString ruta() const { return carpeta_ + u'/' + nombre_; }
    // In the reserve; empty without one.
    QString rutaReserva() const { return reserva_.isEmpty() ? QString() : reserva_ + u'/' + nombre_; }

    // The reserve's copy when it can be read, else the working folder's; none when neither can.
    std::optional<QByteArray> leer() const;
    // Into the working folder (made when missing); when that fails, into the reserve. The empty
    // text when it was written somewhere, else why not.
    QString escribir(const QByteArray& datos) const;

private:
    QString carpeta_;
    QString reserva_;
    QString nombre_;
};

}  // namespace corro
