#pragma once

#include "CorroCore/ConexionIA.h"

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace corro {

// One connection of an AI assistant as the server lists it. `ia` and `estado` are kept as the
// server wrote them: values this program does not know stay in the list and count for nothing.
struct ConexionIA {
    struct Cliente {
        std::optional<QString> name;
        std::optional<QString> version;
        bool operator==(const Cliente&) const = default;
    };

    QString id;
    QString ia;
    std::optional<QString> nombre;
    std::optional<Cliente> cliente;
    std::optional<QDateTime> desde;
    std::optional<QDateTime> ultimoUso;
    std::optional<QDateTime> primeraHerramienta;
    QString estado;  // "conectadaSinUso" or "yaVeReuniones"

    bool operator==(const ConexionIA&) const = default;

    // Each assistant's strongest state among its valid connections; assistants without one are
    // absent (they read as sinConectar). The order of the list does not matter.
    static QHash<IAConectable, EstadoConexionIA> estados(const QList<ConexionIA>& conexiones);
};

// The answer of "conexiones".
struct ListaConexiones {
    QList<ConexionIA> conexiones;
};

template <class T>
T desdeJson(const QJsonValue& valor);
template <> ConexionIA desdeJson<ConexionIA>(const QJsonValue&);
template <> ListaConexiones desdeJson<ListaConexiones>(const QJsonValue&);

}  // namespace corro
