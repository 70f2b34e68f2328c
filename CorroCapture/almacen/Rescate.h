#pragma once

#include "CorroCapture/almacen/ContenidoReunion.h"
#include "CorroCore/Trozo.h"

#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace corro {

// Reads and marks the recording store as a whole. Everything comes from the folder listings at
// the moment of the call; nothing is kept. `raiz` is the chunk root (one folder per meeting);
// `excepto` is the meeting being recorded, whose folder is being written at the same time.
// Listings never fail: unreadable folders count as empty and unknown files are ignored. The chunk
// listings delete the empty chunk files of every meeting but `excepto`.
class Rescate {
public:
    using PorReunion = std::map<QUuid, std::vector<Trozo>>;

    static std::vector<ContenidoReunion> reuniones(const QString& raiz);
    // Chunks without their ".subido" marker, meetings in folder-name order.
    static std::vector<Trozo> pendientes(const QString& raiz, std::optional<QUuid> excepto);
    // Meetings never closed on the server, with all their chunks.
    static PorReunion sinCerrar(const QString& raiz, std::optional<QUuid> excepto);
    // Meetings closed on the server whose notes never arrived, with all their chunks.
    static PorReunion cerradasSinActa(const QString& raiz, std::optional<QUuid> excepto);

    // These throw ErrorAlmacen when the marker cannot be written.
    static void marcarSubido(const Trozo& trozo);
    // Nothing happens when the meeting's folder is gone.
    static void marcarCerrada(const QUuid& reunion, const QString& raiz);
    static void marcarLista(const QUuid& reunion, const QString& raiz);

    // Deletes chunk files with their markers, then every folder left holding only markers.
    // Chunks outside their meeting's folder in `raiz`, or not named as chunks, are skipped.
    // Throws ErrorAlmacen at the first deletion that fails.
    static void borrar(const std::vector<Trozo>& trozos, const QString& raiz);
    // Deletes a meeting's whole folder in `raiz`: chunks, markers and screenshots. Nothing
    // happens when it is gone already; throws ErrorAlmacen when anything of it is left.
    static void borrarReunion(const QUuid& reunion, const QString& raiz);

    // Seconds of audio in a chunk file, counted from its ADTS frames; nothing when the file is
    // not an ADTS stream.
    static std::optional<double> duracion(const QString& ruta);

private:
    static void marcar(const QUuid& reunion, QStringView marca, const QString& raiz);
    // Reads a meeting other than the one being recorded: its empty chunk files go first.
    static std::vector<Trozo> trozosDe(const ContenidoReunion& contenido, const QString& raiz);
    // A chunk file a kill left empty, right as it was created, holds no audio and never will: it
    // is deleted, so it is never offered nor uploaded, and does not keep its meeting's folder
    // once the rest is deleted.
    static void quitarVacios(const ContenidoReunion& contenido, const QString& carpeta);
};

}  // namespace corro
