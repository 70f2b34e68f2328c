#include "CorroUI/ajustes/ConfigMCP.h"

#include "CorroCore/ConexionIA.h"

#include <QDir>
#include <QJsonDocument>

namespace corro {

QString ConfigMCP::direccion() { return ServidorMCP::url().toString(QUrl::FullyEncoded); }

QJsonObject ConfigMCP::entradaCursor(const QString& direccion) { return {{QStringLiteral("url"), direccion}}; }

QString ConfigMCP::bloqueCursor(const QString& direccion) {
    const QJsonObject raiz{{QStringLiteral("mcpServers"), QJsonObject{{nombre(), entradaCursor(direccion)}}}};
    return QString::fromUtf8(QJsonDocument(raiz).toJson(QJsonDocument::Indented)).chopped(1);
}

QString ConfigMCP::comandoClaudeCode(const QString& direccion) {
    return QStringLiteral("claude mcp add --transport http --scope user tertulio ") + direccion;
}

QString ConfigMCP::ficheroCursor(const QString& home) { return QDir(home).filePath(QStringLiteral(".cursor/mcp.json")); }

QString ConfigMCP::homeReal() { return QDir::homePath(); }

}  // namespace corro
