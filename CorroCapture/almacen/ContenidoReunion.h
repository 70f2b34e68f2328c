#pragma once

#include "CorroCore/Trozo.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace corro {

// What one meeting folder holds, read at one moment: everything about a recording is derived
// from the names in its folder.
struct ContenidoReunion {
    using Segundos = std::function<std::optional<double>(const QString& ruta)>;

    QUuid reunion;
    QStringList ficheros;  // entry names, in the reader's order

    bool interrumpida() const;  // "grabando": the recording was cut if none runs now
    bool cerrada() const;       // the server closed the meeting
    bool lista() const;         // the notes arrived

    // The folder's chunk files whose duration reads as more than 0, each with its uploaded
    // flag: every "mic" chunk before every "sistema" chunk, each track by ascending index.
    std::vector<Trozo> trozos(const QString& carpeta, const Segundos& segundos) const;

    bool operator==(const ContenidoReunion&) const = default;
};

}  // namespace corro
