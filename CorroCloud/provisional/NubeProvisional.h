#pragma once

#include "CorroCore/CorroLanguage.h"
#include "CorroCore/servicios/Nube.h"

#include <map>
#include <mutex>
#include <optional>

namespace corro {

// The meeting server when the build talks to no server: everything lives in memory for this
// process, each progress request moves the processing one step, and the notes are sample notes
// that say so.
class NubeProvisional final : public Nube {
public:
    QCoro::Task<void> crearReunion(Reunion reunion, Cancelacion cancelacion = {}) override;
    // Counts the chunk when its file exists; nothing is read or sent.
    QCoro::Task<void> subir(Trozo trozo) override;
    // Closing again restarts the simulated processing.
    QCoro::Task<void> cerrarReunion(QUuid reunion, double segundos) override;
    QCoro::Task<ProgresoProcesado> progreso(QUuid reunion, Cancelacion cancelacion = {}) override;
    QCoro::Task<ActaLista> acta(QUuid reunion, Cancelacion cancelacion = {}) override;
    QCoro::Task<void> guardarActa(ActaLista acta) override;
    QCoro::Task<void> borrarReunion(QUuid reunion) override;

    static ActaLista actaDeEjemplo(QUuid id, const QString& titulo, const QDateTime& fecha, double segundos,
                                   qint64 trozos, bool enEspanol = CorroLanguage::isSpanish());

private:
    ProgresoProcesado avanzar(QUuid reunion);
    ActaLista actaDe(QUuid reunion);

    std::mutex cerrojo_;
    std::map<QUuid, Reunion> reuniones_;
    std::map<QUuid, double> segundos_;
    std::map<QUuid, qint64> subidos_;
    std::map<QUuid, int> preguntas_;
    std::map<QUuid, ActaLista> actas_;
};

}  // namespace corro
