#include "CorroCloud/Servidor.h"

#include "CorroCore/SitioServicio.h"
#include "Plataforma/Preferencias/Preferencias.h"

namespace corro {

namespace {

QUrl conRuta(const QString& ruta) {
    QUrl direccion = Servidor::web();
    if (direccion.isEmpty()) return {};
    direccion.setPath(ruta);
    return direccion;
}

}  // namespace

const QUrl& Servidor::web() {
    static const QUrl direccion = sitioServicio();
    return direccion;
}

const QUrl& Servidor::api() {
    static const QUrl direccion = conRuta(QStringLiteral("/api/app"));
    return direccion;
}

const QUrl& Servidor::politicaVersion() {
    static const QUrl direccion = conRuta(QStringLiteral("/version.json"));
    return direccion;
}

std::optional<QUrl> Servidor::apiConfigurada(const QProcessEnvironment& entorno,
                                             const plataforma::Preferencias& preferencias) {
    QString candidato;
    if (entorno.contains(claveEntorno)) {
        candidato = entorno.value(claveEntorno);
    } else if (auto guardado = preferencias.texto(clavePreferencia)) {
        candidato = *guardado;
    } else {
        return std::nullopt;
    }
    candidato = candidato.trimmed();
    if (candidato.isEmpty()) return std::nullopt;
    const QUrl direccion(candidato, QUrl::StrictMode);
    if (!direccion.isValid() || !esSegura(direccion)) return std::nullopt;
    return direccion;
}

bool Servidor::esSegura(const QUrl& direccion) {
    const QString esquema = direccion.scheme().toLower();
    const QString anfitrion = direccion.host().toLower();
    if (esquema == QLatin1String("https")) return !anfitrion.isEmpty();
    if (esquema == QLatin1String("http")) {
        return anfitrion == QLatin1String("localhost") || anfitrion == QLatin1String("127.0.0.1") ||
               anfitrion == QLatin1String("::1");
    }
    return false;
}

}  // namespace corro
