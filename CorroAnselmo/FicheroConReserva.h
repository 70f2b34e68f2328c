#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corro {

// A bookkeeping file of the archive's working folder (the pending list, the failures) that must
// outlive a working folder that cannot be written: a folder that cannot be written is itself a
// failure to tell and to retry, so what it should hold waits in a reserve folder elsewhere, and
// the first write that reaches the working folder again ends it.
//
// The newer copy is read. The working folder's file keeps its own plain form; the reserve's copy
// starts with a line naming the working folder's file as it was when the reserve was written
// (which file it was, its size and time of change, or that there was none). While the working
// folder's file is still that one, nothing has reached the folder since and the reserve is newer;
// once it is another, the working folder was written after the reserve, which is then stale: left
// behind by a program that died between the two writes, or one that cannot be removed. A reserve
// written while the working folder could not be looked into at all names no file of it (the folder
// may come back with the file it had), nor does one in the older plain form: of those, the later
// written of the two copies is read.
class FicheroConReserva {
public:
    // The file `nombre` in `carpeta`, with its reserve in `reserva` (none when empty).
    FicheroConReserva(QString carpeta, QString reserva, QString nombre);

    // In the working folder.
    QString ruta() const { return carpeta_ + u'/' + nombre_; }
    // In the reserve; empty without one.
    QString rutaReserva() const { return reserva_.isEmpty() ? QString() : reserva_ + u'/' + nombre_; }

    // The newer copy's content; none when neither can be read.
    std::optional<QByteArray> leer() const;
    // Into the working folder (made when missing), then the reserve goes; when the folder cannot
    // be written, into the reserve. The empty text when it was written somewhere, else why not. A
    // reserve that stays after the working folder took the data is said in the log: it is never
    // read again over that data.
    QString escribir(const QByteArray& datos) const;

private:
    QString carpeta_;
    QString reserva_;
    QString nombre_;
};

}  // namespace corro
