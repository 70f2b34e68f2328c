#pragma once

#include "CorroCore/CorroLanguage.h"
#include "CorroCore/servicios/Nube.h"

#include <QSet>

#include <map>
#include <mutex>
#include <optional>

namespace corro {

// The meeting server when the build talks to no server: each progress request moves the
// processing one step, and the notes are sample notes that say so. Given a folder, it keeps what
// it makes there, one small JSON file per meeting, so past meetings and their notes reopen after
// a restart; without one, everything lives in memory for this process.
class NubeProvisional final : public Nube {
public:
    explicit NubeProvisional(QString carpeta = {});

    QCoro::Task<void> crearReunion(Reunion reunion, Cancelacion cancelacion = {}) override;
    // Counts the chunk when its file exists, once per file however often it is sent; nothing is
    // read or sent.
    QCoro::Task<void> subir(Trozo trozo) override;
    // Closing again restarts the simulated processing.
    QCoro::Task<void> cerrarReunion(QUuid reunion, double segundos) override;
    QCoro::Task<ProgresoProcesado> progreso(QUuid reunion, Cancelacion cancelacion = {}) override;
    QCoro::Task<ActaLista> acta(QUuid reunion, Cancelacion cancelacion = {}) override;
    QCoro::Task<void> guardarActa(ActaLista acta) override;
    QCoro::Task<void> borrarReunion(QUuid reunion) override;

    // `guardado`: the chunks are still on this computer, and the summary says so.
    static ActaLista actaDeEjemplo(QUuid id, const QString& titulo, const QDateTime& fecha, double segundos,
                                   qint64 trozos, bool enEspanol = CorroLanguage::isSpanish(), bool guardado = true);

private:
    // What is kept of one meeting.
    struct Guardada {
        std::optional<QString> titulo;  // none: never created
        QDateTime inicio;
        QSet<QString> trozos;  // the chunk files accepted
        bool borrarAudio = false;  // the audio goes once the notes are ready
        std::optional<double> segundos;  // none: never closed
        int preguntas = 0;
        std::optional<ActaLista> acta;
    };

    ProgresoProcesado avanzar(QUuid reunion);
    ActaLista actaDe(QUuid reunion);
    // Writes the meeting's file (or removes it when nothing is left); in memory only without a
    // folder. A failure to write is no failure of the call: the meeting goes on in memory.
    void guardar(QUuid reunion) const;
    void cargar();

    QString carpeta_;
    std::mutex cerrojo_;
    std::map<QUuid, Guardada> reuniones_;
};

}  // namespace corro
