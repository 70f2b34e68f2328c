#pragma once

#include "CorroCore/Trozo.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <utility>

namespace corro {

// One meeting's recording folder as the server client reads it: which files in it are chunks,
// which of those reached the server, and whether the server closed the meeting. Paths that come
// back from disk are used only when they name a chunk file inside this folder.
class CarpetaReunion {
public:
    // `raizTrozos` is the folder holding one folder per meeting, named by its upper-case UUID.
    CarpetaReunion(const QString& raizTrozos, const QUuid& reunion);

    const QString& ruta() const { return ruta_; }

    // True when `archivo` is a file directly inside this folder (links resolved) whose name is a
    // chunk name.
    bool contiene(const QUrl& archivo) const;
    // The chunk files with a readable length, marked uploaded when their ".subido" marker is
    // there; microphone before system audio, by index.
    QList<Trozo> trozos() const;
    // The server accepted the meeting's close ("cerrada" marker).
    bool cerrada() const;

    // "mic-0007.aac" is (mic, 7): a track, a hyphen, four ASCII digits, ".aac".
    static std::optional<std::pair<Pista, qint64>> leerNombre(const QString& nombre);
    // Seconds of audio in an ADTS file, counted frame by frame; none when it holds no whole
    // frame or cannot be read.
    static std::optional<double> duracionAdts(const QString& ruta);

private:
    QUuid reunion_;
    QString ruta_;
};

}  // namespace corro
