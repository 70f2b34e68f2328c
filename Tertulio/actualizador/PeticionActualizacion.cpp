#include "Tertulio/actualizador/PeticionActualizacion.h"

#include "CorroCloud/Servidor.h"
#include "CorroUI/puerta/ErrorActualizacion.h"
#include "Tertulio/actualizador/MotorActualizacion.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace tertulio {

using corro::ErrorActualizacion;
using Tipo = ErrorActualizacion::Tipo;

namespace {

// Set on a reply whose redirect was refused.
constexpr char kRedireccionRechazada[] = "tertulio_redireccion_rechazada";

}  // namespace

RespuestaActualizacion pedirActualizacion(QNetworkAccessManager* red, const QUrl& url) {
    // Only over https (or to this machine): the signature protects the bytes, this their privacy.
    if (!corro::Servidor::esSegura(url)) throw ErrorActualizacion(Tipo::listaIlegible, QStringLiteral("dirección insegura"));
    QNetworkRequest peticion(url);
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    peticion.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Every hop is held to the same rule as the first address.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    peticion.setTransferTimeout(int(MotorActualizacion::esperaRed.count()));
    QNetworkReply* r = red->get(peticion);
    QObject::connect(r, &QNetworkReply::redirected, r, [r](const QUrl& destino) {
        if (corro::Servidor::esSegura(destino)) {
            Q_EMIT r->redirectAllowed();
            return;
        }
        r->setProperty(kRedireccionRechazada, destino.toString());
        r->abort();
    });
    return RespuestaActualizacion(r, [](QNetworkReply* x) { x->deleteLater(); });
}

void comprobarRespuestaActualizacion(QNetworkReply& r) {
    const QVariant rechazada = r.property(kRedireccionRechazada);
    if (rechazada.isValid())
        throw ErrorActualizacion(Tipo::sinRed, r.url().toString() + QStringLiteral(": redirige a una dirección insegura, ") +
                                                   rechazada.toString());
    const int status = r.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (r.error() != QNetworkReply::NoError || status != 200)
        throw ErrorActualizacion(Tipo::sinRed, r.url().toString() + QStringLiteral(": ") + r.errorString());
}

}  // namespace tertulio
