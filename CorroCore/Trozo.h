#pragma once

#include "CorroCore/Pista.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <QUuid>

namespace corro {

// One closed audio chunk of one track.
struct Trozo {
    QUuid reunion;
    Pista pista{};
    // Number of the chunk within its track, counted by the recorder.
    qint64 indice = 0;
    // The encoded audio file on disk (a file URL).
    QUrl archivo;
    double segundos = 0;
    // True once the server has confirmed the upload.
    bool subido = false;

    // The chunk's identity: "<MEETING UUID>-<track>-<index>", the UUID upper case and the index
    // without padding. Two chunks with equal id are the same chunk whatever their other fields.
    QString id() const;

    bool operator==(const Trozo&) const = default;
};

size_t qHash(const Trozo& t, size_t semilla = 0) noexcept;

}  // namespace corro
