#include "CorroCloud/NubeTertulio.h"

#include "CorroCloud/RespuestaSinComprobar.h"
#include "CorroCore/json/FechaISO.h"
#include "CorroCore/json/FormasJson.h"
#include "CorroCore/json/Primitivas.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QJsonDocument>

#include <algorithm>

#include <openssl/evp.h>

namespace corro {

namespace {

QJsonObject conReunion(const QUuid& reunion, QJsonObject parametros = {}) {
    parametros.insert(QStringLiteral("reunionId"), json::textoUuid(reunion));
    return parametros;
}

}  // namespace

NubeTertulio::NubeTertulio(ClienteAPI& cliente, QString carpetaDiario, QString raizTrozos)
    : cliente_(cliente),
      diario_(carpetaDiario.isEmpty() ? DiarioSubidas::carpetaPorDefecto() : std::move(carpetaDiario),
              raizTrozos.isEmpty() ? plataforma::CarpetasXdg::trozos() : std::move(raizTrozos)) {}

QString NubeTertulio::sha256(const QByteArray& datos) {
    unsigned char resumen[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    if (EVP_Digest(datos.constData(), size_t(datos.size()), resumen, &largo, EVP_sha256(), nullptr) != 1) {
        throw ErrorNube(ErrorNube::Servidor{QStringLiteral("sha256")});
    }
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(resumen), int(largo)).toHex());
}

QCoro::Task<void> NubeTertulio::crearReunion(Reunion reunion, Cancelacion cancelacion) {
    const QJsonObject parametros = conReunion(reunion.id(), {{QStringLiteral("titulo"), reunion.titulo},
                                                             {QStringLiteral("inicio"), json::textoFechaISO(reunion.inicio)},
                                                             {QStringLiteral("borrarAudio"), reunion.borrarAudio},
                                                             {QStringLiteral("variante"), cliente_.identidad().variante}});
    co_await ClienteAPI::traducido(
        cliente_.llamarEnBruto(QStringLiteral("reunion_crear"), parametros, true, std::nullopt, std::move(cancelacion)));
}

QCoro::Task<ActaLista> NubeTertulio::acta(QUuid reunion, Cancelacion cancelacion) {
    const RespuestaActa respuesta =
        co_await llamar<RespuestaActa>(QStringLiteral("acta"), conReunion(reunion), std::move(cancelacion));
    co_return respuesta.acta;
}

QCoro::Task<std::pair<ActaLista, MaterialCerebro>> NubeTertulio::actaConMaterial(QUuid reunion) {
    // (Parameters are built outside the co_await: GCC 12 miscompiles initializer lists there.)
    const QJsonObject parametros = conReunion(reunion, {{QStringLiteral("material"), true}});
    const RespuestaActaMaterial respuesta = co_await llamar<RespuestaActaMaterial>(QStringLiteral("acta"), parametros);
    co_return std::pair(respuesta.acta, respuesta.material.cerebro());
}

QCoro::Task<void> NubeTertulio::guardarActa(ActaLista notas) {
    // The notes' own JSON form, dates in ISO 8601 without fractions, sent as an object.
    const QJsonObject forma = aJson(notas);
    const QJsonObject parametros{{QStringLiteral("acta"), forma}};
    co_await llamar<RespuestaActa>(QStringLiteral("acta_guardar"), parametros);
}

QCoro::Task<ActaLista> NubeTertulio::responder(QString pregunta, QUuid reunion, QString respuesta, qint64 vez, qint64 veces) {
    // Sent twice, an answer would go to two questions. Whether one whose reply was lost arrived
    // shows in the open questions, so they are read before it goes out; and its place among them
    // is taken from that read, since an earlier answer may have moved it.
    const QStringList abiertas = (co_await acta(reunion)).preguntas;
    if (abiertas.count(pregunta) < std::max(veces, vez + 1)) throw ErrorNube(ErrorNube::Estado{});
    qint64 indice = -1;
    for (qint64 vista = 0; vista <= vez; ++vista) indice = abiertas.indexOf(pregunta, indice + 1);
    const QJsonObject parametros =
        conReunion(reunion, {{QStringLiteral("indice"), indice}, {QStringLiteral("respuesta"), respuesta}});
    const RespuestaSinComprobar::Comprobar comprobar = [this, reunion, abiertas, indice](Cancelacion cancelacion) {
        return respuestaEnNotas(reunion, abiertas, indice, std::move(cancelacion));
    };
    const Cancelacion sinCancelar;
    for (int intento = 1;; ++intento) {
        try {
            const RespuestaActa refinada = co_await llamar<RespuestaActa>(QStringLiteral("pregunta_responder"), parametros);
            co_return refinada.acta;
        } catch (const SinRespuesta&) {
            // The server may hold the answer: it is failed only once a read of the notes says it
            // is not there, never while the reads fail.
            if (intento >= cliente_.reintentos().intentos) throw RespuestaSinComprobar(comprobar);
        }
        std::optional<ActaLista> entregada;
        try {
            entregada = co_await comprobar(sinCancelar);
        } catch (const ErrorNube&) {
            throw RespuestaSinComprobar(comprobar);
        }
        if (entregada) co_return *entregada;
    }
}

QCoro::Task<std::optional<ActaLista>> NubeTertulio::respuestaEnNotas(QUuid reunion, QStringList antes, qint64 pregunta,
                                                                      Cancelacion cancelacion) {
    ActaLista notas = co_await acta(reunion, std::move(cancelacion));
    if (respuestaEntregada(antes, notas.preguntas, pregunta)) co_return notas;
    co_return std::nullopt;
}

bool NubeTertulio::respuestaEntregada(const QStringList& antes, const QStringList& ahora, qint64 pregunta) {
    if (pregunta < 0 || pregunta >= antes.size()) return false;
    const QString& cual = antes.at(pregunta);
    // Counted, not looked for: the same question asked twice keeps one copy open once answered.
    return ahora.count(cual) < antes.count(cual);
}

QCoro::Task<std::optional<QString>> NubeTertulio::transcripcion(QUuid reunion) {
    QString texto;
    qint64 desde = 0;
    for (;;) {
        const QJsonObject parametros = conReunion(reunion, {{QStringLiteral("desde"), desde}});
        const Tramo tramo = co_await llamar<Tramo>(QStringLiteral("transcripcion"), parametros);
        if (!tramo.texto) co_return std::nullopt;
        texto += *tramo.texto;
        // A page that does not move forward ends the paging, so a server stuck on one page
        // cannot keep the client asking forever.
        if (!(desde < tramo.hasta && tramo.hasta < tramo.total)) co_return texto;
        desde = tramo.hasta;
    }
}

QCoro::Task<void> NubeTertulio::borrarReunion(QUuid reunion) {
    co_await ClienteAPI::traducido(cliente_.llamarEnBruto(QStringLiteral("reunion_borrar"), conReunion(reunion), true));
    diario_.olvidar(reunion);
}

QCoro::Task<void> NubeTertulio::reintentar(QUuid reunion) {
    co_await ClienteAPI::traducido(pedirReintento(conReunion(reunion)));
}

bool NubeTertulio::pasoDelTope(const QUuid& reunion) const {
    const auto rechazados = diario_.leer(reunion).fueraDelTope;
    return rechazados && !rechazados->isEmpty();
}

bool NubeTertulio::fueraDelTope(const Trozo& trozo) const {
    const auto rechazados = diario_.leer(trozo.reunion).fueraDelTope;
    return rechazados && rechazados->contains(trozo.id());
}

}  // namespace corro
