#pragma once

#include "CorroCore/TextoEnum.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <optional>

namespace corro {

// An AI assistant that can be connected to the user's meetings. Its text value is its id and
// its JSON form.
enum class IAConectable { claude, chatgpt, cursor, claudeCode };

template <>
struct NombresEnum<IAConectable> {
    using I = IAConectable;
    static constexpr std::array valores{
        ParNombre<I>{I::claude, u"claude"}, ParNombre<I>{I::chatgpt, u"chatgpt"},
        ParNombre<I>{I::cursor, u"cursor"}, ParNombre<I>{I::claudeCode, u"claudeCode"}};
};

inline size_t qHash(IAConectable i, size_t semilla = 0) noexcept {
    return ::qHash(static_cast<int>(i), semilla);
}

enum class EstadoConexionIA {
    sinConectar,
    // Connected, has not read any meeting yet.
    conectadaSinUso,
    yaVeReuniones,
};

// What an assistant's connection may ask the user to type.
struct CodigoWeb {
    // The account's e-mail.
    QString correo;
    // A one-time code, when the server gives one.
    std::optional<QString> codigo;

    bool operator==(const CodigoWeb&) const = default;
};

// The MCP endpoint through which AI assistants read the notes.
struct ServidorMCP {
    // "https://<the service's host>/mcp", built once; empty when this build names no service site.
    static QUrl url();
};

}  // namespace corro
