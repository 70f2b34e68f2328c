#pragma once

#include "CorroAnselmo/FicheroConReserva.h"
#include "CorroCore/servicios/CerebroAutomatico.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <exception>

namespace corro {

// Why the preparations of meetings failed, kept in the archive's working folder ("fallos.json":
// one entry per meeting, its last failure), or in its reserve while the working folder cannot be
// written, so the settings and the banner can say what to put right, also after a restart.
// Bookkeeping like the pending list: a file that cannot be read counts as empty, and a write that
// fails loses only the explanation, never a note.
class FallosPreparacion {
public:
    FallosPreparacion(QString carpeta, QString reserva);

    // Newest first.
    QList<FalloCerebro> leer() const;
    // Replaces the meeting's entry.
    void apuntar(const FalloCerebro& fallo);
    void quitar(QUuid id);
    QString ruta() const;

    // The failure a preparation of `id` ended with: the archive's own errors by their kind (the
    // entity list at `entidades` missing or unusable, a write, a transcript or material the
    // server did not give), anything else as the fetch of the notes failing.
    static FalloCerebro de(QUuid id, std::exception_ptr error, const QString& entidades, const QDateTime& fecha);

private:
    void escribir(const QList<FalloCerebro>& fallos);

    FicheroConReserva fichero_;
};

}  // namespace corro
