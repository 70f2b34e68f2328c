#pragma once

#include "CorroCore/FaseReunion.h"
#include "CorroCore/Trozo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <exception>

namespace corro {

// What is done with a meeting's audio at its end.
enum class AccionFinal { guardar, descartar };

// A refused phase change: from `desde` to `a` is not allowed. It carries no text of its own.
class ErrorDeFase : public std::exception {
public:
    ErrorDeFase(FaseReunion::Tipo desde_, FaseReunion::Tipo a_) : desde(desde_), a(a_) {}
    const char* what() const noexcept override { return "cambio de fase no permitido"; }
    bool operator==(const ErrorDeFase& o) const { return desde == o.desde && a == o.a; }

    FaseReunion::Tipo desde;
    FaseReunion::Tipo a;
};

// One meeting as the whole program keeps it. `fase` changes only through pasar() and `trozos`
// only through apuntar(); the other fields except `id` may be changed freely.
class Reunion {
public:
    using ErrorDeFase = corro::ErrorDeFase;

    Reunion(QUuid id, QString titulo, QDateTime inicio, double duracion, FaseReunion fase,
            QList<Trozo> trozos, bool borrarAudio);

    QUuid id() const { return id_; }
    const FaseReunion& fase() const { return fase_; }
    // The chunks of both tracks in the order in which they were first added.
    const QList<Trozo>& trozos() const { return trozos_; }

    // Moves to `nueva` when its type may follow the current phase; otherwise throws ErrorDeFase
    // and leaves the meeting unchanged.
    void pasar(FaseReunion nueva);
    // The same where a refused move only means there is nothing to do: answers whether it moved.
    bool pasarSiSePuede(FaseReunion nueva);
    // Records a chunk of this meeting: replaces the stored chunk with the same id in place, or
    // appends. A chunk of another meeting is a caller's error and is not recorded.
    void apuntar(const Trozo& trozo);
    // The chunks not yet uploaded, in stored order.
    QList<Trozo> pendientesDeSubir() const;
    // The chunks whose audio files may now be deleted: all of them when discarding; when keeping,
    // the uploaded ones only if the user asked to delete audio and the notes are ready.
    QList<Trozo> trozosABorrar(AccionFinal accion) const;

    QString titulo;
    QDateTime inicio;
    // Recorded length in seconds.
    double duracion = 0;
    // Delete the uploaded audio once the notes are ready.
    bool borrarAudio = false;

    bool operator==(const Reunion&) const = default;

private:
    QUuid id_;
    FaseReunion fase_;
    QList<Trozo> trozos_;
};

}  // namespace corro
