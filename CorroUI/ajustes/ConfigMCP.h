#pragma once

#include <QJsonObject>
#include <QString>

namespace corro {

// What Tertulio puts into an AI assistant's MCP configuration, and where the code editor keeps it.
struct ConfigMCP {
    // The name of Tertulio's entry under "mcpServers".
    static QString nombre() { return QStringLiteral("tertulio"); }
    // The MCP endpoint's address as text; empty when this build names no service site.
    static QString direccion();
    // {"url": <direccion>}.
    static QJsonObject entradaCursor(const QString& direccion = ConfigMCP::direccion());
    // The whole configuration holding only Tertulio's entry, pretty-printed with sorted keys and
    // no final line feed, for the user to paste by hand.
    static QString bloqueCursor(const QString& direccion = ConfigMCP::direccion());
    // The command that connects Claude Code.
    static QString comandoClaudeCode(const QString& direccion = ConfigMCP::direccion());
    // <home>/.cursor/mcp.json.
    static QString ficheroCursor(const QString& home);
    // The user's home folder as the session gives it ($HOME): where the editor, started from the
    // same session, looks for its configuration.
    static QString homeReal();
};

}  // namespace corro
