#pragma once

#include "CorroCore/Pista.h"

#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace corro {

// Names in the recording store: a meeting's folder, its chunk files and its marker files.
class NombreTrozo {
public:
    static constexpr QStringView sufijo = u"aac";
    static constexpr QStringView marcaGrabando = u"grabando";  // a recording is (or was, if cut) in progress
    static constexpr QStringView marcaSubido = u"subido";      // added to a chunk's name once uploaded
    static constexpr QStringView marcaCerrada = u"cerrada";    // the server closed the meeting
    static constexpr QStringView marcaLista = u"lista";        // the meeting's notes arrived

    struct Leido {
        Pista pista{};
        qint64 indice = 0;
        bool operator==(const Leido&) const = default;
    };

    // The meeting's folder inside the chunk root: the UUID's upper-case text.
    static QString carpeta(const QUuid& reunion, const QString& raiz);
    static QString textoReunion(const QUuid& reunion);
    // "mic-0007.aac": the track, a hyphen, the index with at least four digits.
    static QString archivo(Pista pista, qint64 indice);
    // The track and index of a chunk file name, or nothing for any other name. Only the exact
    // form `archivo` writes is accepted, so an index of 10000 or more is read too.
    static std::optional<Leido> leer(QStringView nombre);
};

}  // namespace corro
