#pragma once

#include "CorroCore/ConexionIA.h"
#include "CorroCore/Usuario.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The account's records as the server sends them. Keys not listed are ignored; a missing
// required key or a value of the wrong kind makes the whole answer unreadable (null counts as
// absent).
namespace corro {

// The server's description of the user.
struct UsuarioServidor {
    QString id;
    QString correo;
    std::optional<QString> nombre;
    std::optional<QString> idioma;
    std::optional<bool> guardarTranscripcion;

    Usuario usuario() const { return Usuario{id, correo, nombre}; }
    bool operator==(const UsuarioServidor&) const = default;
};

// One computer signed in to the account.
struct AparatoCuenta {
    QString id;  // that computer's session id
    QString aparato;
    std::optional<QString> variante;
    std::optional<QDateTime> creada;
    std::optional<QDateTime> vista;
    bool operator==(const AparatoCuenta&) const = default;
};

// The answer of every sign-in action.
struct RespuestaEntrar {
    QString licencia;
    UsuarioServidor usuario;
};

// The answer of "yo".
struct RespuestaYo {
    UsuarioServidor usuario;
    std::optional<QString> licenciaId;
    std::optional<QList<AparatoCuenta>> aparatos;
};

// The answer of "ajustes_cambiar".
struct RespuestaAjustes {
    UsuarioServidor usuario;
};

QJsonObject aJson(const UsuarioServidor& u);

template <class T>
T desdeJson(const QJsonValue& valor);
template <> UsuarioServidor desdeJson<UsuarioServidor>(const QJsonValue&);
template <> AparatoCuenta desdeJson<AparatoCuenta>(const QJsonValue&);
template <> RespuestaEntrar desdeJson<RespuestaEntrar>(const QJsonValue&);
template <> RespuestaYo desdeJson<RespuestaYo>(const QJsonValue&);
template <> RespuestaAjustes desdeJson<RespuestaAjustes>(const QJsonValue&);
// "codigo_web": {"correo", "codigo" (optional)}.
template <> CodigoWeb desdeJson<CodigoWeb>(const QJsonValue&);

}  // namespace corro
