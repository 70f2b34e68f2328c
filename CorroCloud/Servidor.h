#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <optional>

namespace plataforma {
class Preferencias;
}

namespace corro {

// Where the server client talks to. The site comes from the build (empty: the build runs offline);
// the API address may be replaced by the user's environment or preferences.
class Servidor {
public:
    Servidor() = delete;

    // The service's site, without a path; empty when the build names none.
    static const QUrl& web();
    // The one endpoint of the JSON action protocol; empty when there is no site.
    static const QUrl& api();
    // The version-policy document; empty when there is no site.
    static const QUrl& politicaVersion();

    static inline const QString servicioLlavero = QStringLiteral("ai.brumaria.tertulio");
    static inline const QString claveEntorno = QStringLiteral("TERTULIO_API");
    static inline const QString clavePreferencia = QStringLiteral("TertulioServidor");

    // The address that replaces api(), or none. A present but unusable environment value wins
    // over the preference: the user asked for that one, and it stays unused.
    static std::optional<QUrl> apiConfigurada(const QProcessEnvironment& entorno,
                                              const plataforma::Preferencias& preferencias);
    // Whether the client may send the session token or a file to `direccion`: https with a host,
    // or plain http only to this machine.
    static bool esSegura(const QUrl& direccion);
};

}  // namespace corro
