#pragma once

#include "CorroCloud/ClienteAPI.h"
#include "CorroCloud/DiarioSubidas.h"
#include "CorroCloud/RespuestasNube.h"
#include "CorroCore/MaterialCerebro.h"
#include "CorroCore/servicios/Nube.h"

#include <QList>
#include <QMap>
#include <QUrl>

#include <optional>
#include <utility>

namespace corro {

// The server side of a meeting on the JSON action API: creates it, uploads its chunks and
// screenshots (ask for an address, send the file, confirm), closes it, follows its processing,
// and fetches, saves and refines its notes. What must survive a restart lives in the upload
// journal. Runs on the client's thread; its operations interleave at their network waits. The
// cap queries read the journal and may be called from any thread.
//
// Every failure is an ErrorNube (translated from the server's answer), a TareaCancelada, or,
// for guardarActa, the notes' encoding failure.
class NubeTertulio final : public Nube {
public:
    static constexpr qint64 trozoMaximo = 5'242'880;    // bytes
    static constexpr qint64 capturaMaxima = 3'145'728;  // bytes
    static constexpr int ciclosSubida = 3;
    static constexpr int intentosCierre = 3;

    // The journal lives in `carpetaDiario` (the user's journal folder when empty); chunk files are
    // sent only from the meeting folders under `raizTrozos` (the user's recordings when empty).
    explicit NubeTertulio(ClienteAPI& cliente, QString carpetaDiario = {}, QString raizTrozos = {});

    QCoro::Task<void> crearReunion(Reunion reunion, Cancelacion cancelacion = {}) override;
    QCoro::Task<void> subir(Trozo trozo) override;
    QCoro::Task<void> cerrarReunion(QUuid reunion, double segundos) override;
    QCoro::Task<ProgresoProcesado> progreso(QUuid reunion, Cancelacion cancelacion = {}) override;
    QCoro::Task<ActaLista> acta(QUuid reunion, Cancelacion cancelacion = {}) override;
    QCoro::Task<void> guardarActa(ActaLista acta) override;
    QCoro::Task<void> borrarReunion(QUuid reunion) override;

    QCoro::Task<void> subirCaptura(QUrl archivo, QUuid reunion, qint64 indice, double segundo);
    // The whole transcript, page by page; none when the server has none.
    QCoro::Task<std::optional<QString>> transcripcion(QUuid reunion);
    QCoro::Task<std::pair<ActaLista, MaterialCerebro>> actaConMaterial(QUuid reunion);
    // Answers open question number `vez` (from 0) of those whose text is `pregunta`, given when
    // the notes asked it `veces` times; returns the refined notes. A question the notes ask fewer
    // times than that was answered meanwhile, and is not answered again: ErrorNube estado. An answer
    // that went out without coming back is sent again only when the notes' open questions, read
    // again, show that it did not arrive; when no read says which, it throws
    // RespuestaSinComprobar, whose check reads the notes again later.
    QCoro::Task<ActaLista> responder(QString pregunta, QUuid reunion, QString respuesta, qint64 vez = 0, qint64 veces = 1);
    // One read of the notes: them when the answer to `pregunta` of the open questions `antes`
    // arrived, none when it did not.
    QCoro::Task<std::optional<ActaLista>> respuestaEnNotas(QUuid reunion, QStringList antes, qint64 pregunta,
                                                           Cancelacion cancelacion = {});
    // Whether an answer to open question number `pregunta` of `antes` arrived, judged by the open
    // questions now: that question is open fewer times than it was (it is gone, or its answer
    // stands in its place). Never by the answer's words, which the server may write its own way.
    static bool respuestaEntregada(const QStringList& antes, const QStringList& ahora, qint64 pregunta);
    // Asks the server to process the meeting again.
    QCoro::Task<void> reintentar(QUuid reunion);

    // The per-meeting cap refused a chunk of this meeting that was not uploaded since.
    bool pasoDelTope(const QUuid& reunion) const;
    // The per-meeting cap refused this chunk and it was not uploaded since.
    bool fueraDelTope(const Trozo& trozo) const;

    // SHA-256 of the bytes as 64 lower-case hexadecimal digits.
    static QString sha256(const QByteArray& datos);
    // The chunks a 409 "faltan" answer names, in order; malformed elements are skipped.
    static QList<std::pair<Pista, qint64>> faltan(const RespuestaError& respuesta);

    const DiarioSubidas& diario() const { return diario_; }

private:
    // The meeting's state when it shows the meeting closed (processing, ready or failed); none
    // when it is still open or cannot be read.
    QCoro::Task<std::optional<RespuestaEstado>> yaCerrada(QJsonObject soloReunion);
    // "reunion_reintentar", sent again after a lost reply only when the meeting's state shows the
    // first one did not arrive. Throws the server's answers untranslated, except that reading.
    QCoro::Task<void> pedirReintento(QJsonObject soloReunion);
    QCoro::Task<void> subirFichero(QByteArray datos, QString pedir, QJsonObject campos, QString confirmar,
                                   QJsonObject listo);
    QCoro::Task<void> put(QByteArray datos, QUrl direccion, QString metodo, QMap<QString, QString> cabeceras);
    // One authenticated typed call, its failure translated.
    template <typename T>
    QCoro::Task<T> llamar(QString accion, QJsonObject parametros, Cancelacion cancelacion = {}) {
        return ClienteAPI::traducido(
            cliente_.llamar<T>(std::move(accion), std::move(parametros), true, std::move(cancelacion)));
    }

    ClienteAPI& cliente_;
    DiarioSubidas diario_;
};

}  // namespace corro
