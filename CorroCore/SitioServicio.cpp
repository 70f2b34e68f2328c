#include "CorroCore/SitioServicio.h"

#include <QStringList>

namespace corro {

namespace {

bool esLocal(const QString& host) {
    static const QStringList locales{QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                     QStringLiteral("::1")};
    return locales.contains(host);
}

QUrl leerSitio() {
    const QUrl sitio(QStringLiteral(TERTULIO_SERVIDOR_WEB), QUrl::StrictMode);
    if (!sitio.isValid() || sitio.host().isEmpty()) return {};
    // The session token travels to this host: plain http only to this machine.
    if (sitio.scheme() == QLatin1String("https")) return sitio;
    if (sitio.scheme() == QLatin1String("http") && esLocal(sitio.host())) return sitio;
    return {};
}

}  // namespace

QUrl sitioServicio() {
    static const QUrl sitio = leerSitio();
    return sitio;
}

}  // namespace corro
