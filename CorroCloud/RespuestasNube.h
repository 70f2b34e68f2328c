#pragma once

#include "CorroCore/ActaLista.h"
#include "CorroCore/MaterialCerebro.h"
#include "CorroCore/MotivoFallo.h"
#include "CorroCore/ProgresoProcesado.h"

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The answers of the meeting actions. Keys not listed are ignored; a missing required key or a
// value of the wrong kind makes the whole answer unreadable (null counts as absent).
namespace corro {

// "trozo_url", "captura_url": where and how to send the file.
struct RespuestaSubida {
    std::optional<QString> url;
    std::optional<QString> metodo;  // "PUT" when absent
    std::optional<QMap<QString, QString>> cabeceras;
    std::optional<bool> yaSubido;  // the server already holds the file
};

// "reunion_cerrar", "reunion_reintentar", "reunion_estado": the meeting's state on the server.
struct RespuestaEstado {
    struct Fallo {
        QString motivo;                 // "pista_muda" is acted on
        std::optional<QString> texto;   // the server's explanation, for the log only
        std::optional<QString> pista;   // "mic" or "sistema"
    };

    QString estado;  // "lista" and "fallida" are acted on
    std::optional<QStringList> hechos;
    std::optional<QString> enCurso;
    std::optional<Fallo> fallo;
    std::optional<bool> actaLista;

    ProgresoProcesado progreso() const;
    // Why processing failed, in words for the user; the server's own text is never shown.
    static MotivoFallo motivo(const std::optional<Fallo>& fallo);
};

// "acta", "acta_guardar", "pregunta_responder".
struct RespuestaActa {
    ActaLista acta;
};

// "acta" with material: the notes and what the knowledge-base archive keeps of the meeting.
struct RespuestaActaMaterial {
    struct Material {
        struct Atrib {
            std::optional<QString> metodo;
            std::optional<QString> pista;
            std::optional<qint64> trozos;
            std::optional<qint64> hablantes;
        };
        std::optional<QString> transcripcion;
        std::optional<Atrib> atribucion;
        std::optional<bool> truncada;

        MaterialCerebro cerebro() const;
    };

    ActaLista acta;
    Material material;
};

// One page of the transcript; `total` and `hasta` count in the unit of the request's `desde`.
struct Tramo {
    std::optional<QString> texto;
    qint64 total = 0;
    qint64 hasta = 0;
};

template <class T>
T desdeJson(const QJsonValue& valor);
template <> RespuestaSubida desdeJson<RespuestaSubida>(const QJsonValue&);
template <> RespuestaEstado desdeJson<RespuestaEstado>(const QJsonValue&);
template <> RespuestaActa desdeJson<RespuestaActa>(const QJsonValue&);
template <> RespuestaActaMaterial desdeJson<RespuestaActaMaterial>(const QJsonValue&);
template <> Tramo desdeJson<Tramo>(const QJsonValue&);

}  // namespace corro
