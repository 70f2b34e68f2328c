#pragma once

#include "CorroCore/CapturasParaSubir.h"
#include "CorroCore/Trozo.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <map>

namespace corro {

// The recordings and screenshots kept on disk, as the application model reaches them. Every
// member is called on the main thread; those that write throw the store's error.
struct AudioGuardado {
    using PorReunion = std::map<QUuid, QList<Trozo>>;

    // Every recording never closed on the server, with its readable chunks; never the one
    // being recorded now.
    std::function<PorReunion()> sinCerrar;
    // The server closed this recording.
    std::function<void(QUuid)> marcarCerrada;
    // Deletes these chunk files, their upload markers and any meeting folder left with markers only.
    std::function<void(QList<Trozo>)> borrar;
    // Deletes a meeting's whole folder: chunks, markers and screenshots. Throws when anything
    // of it stays on disk; refuses the meeting being recorded.
    std::function<void(QUuid)> borrarReunion;
    // Every recording closed on the server whose notes never arrived.
    std::function<PorReunion()> cerradasSinActa;
    // The notes of this recording arrived.
    std::function<void(QUuid)> marcarLista;
    // The screenshots kept for a meeting.
    std::function<QList<CapturaGuardada>(QUuid)> capturas;
};

}  // namespace corro
