#include "CorroCore/ConexionIA.h"

#include "CorroCore/SitioServicio.h"

namespace corro {

QUrl ServidorMCP::url() {
    static const QUrl mcp = [] {
        const QUrl sitio = sitioServicio();
        if (sitio.isEmpty()) return QUrl();
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(sitio.host());
        url.setPort(sitio.port());
        url.setPath(QStringLiteral("/mcp"));
        return url;
    }();
    return mcp;
}

}  // namespace corro
