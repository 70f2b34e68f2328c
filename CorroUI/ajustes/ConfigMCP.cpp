#include "CorroUI/ajustes/ConfigMCP.h"

#include "CorroCore/ConexionIA.h"

#include <QDir>
#include <QJsonDocument>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace corro {

QString ConfigMCP::direccion() { return ServidorMCP::url().toString(QUrl::FullyEncoded); }

QJsonObject ConfigMCP::entradaCursor() { return {{QStringLiteral("url"), direccion()}}; }

QString ConfigMCP::bloqueCursor() {
    const QJsonObject raiz{{QStringLiteral("mcpServers"), QJsonObject{{nombre(), entradaCursor()}}}};
    return QString::fromUtf8(QJsonDocument(raiz).toJson(QJsonDocument::Indented)).chopped(1);
}

QString ConfigMCP::comandoClaudeCode() {
    return QStringLiteral("claude mcp add --transport http --scope user tertulio ") + direccion();
}

QString ConfigMCP::ficheroCursor(const QString& home) { return QDir(home).filePath(QStringLiteral(".cursor/mcp.json")); }

QString ConfigMCP::homeReal() {
    long tam = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> memoria(size_t(tam > 0 ? tam : 16384));
    passwd entrada{};
    passwd* hallada = nullptr;
    if (::getpwuid_r(::getuid(), &entrada, memoria.data(), memoria.size(), &hallada) == 0 && hallada &&
        hallada->pw_dir && *hallada->pw_dir) {
        return QFile::decodeName(hallada->pw_dir);
    }
    return QDir::homePath();
}

}  // namespace corro
