#include "CorroCloud/version/PoliticaVersionServidor.h"

#include "CorroCloud/ErrorNube.h"
#include "CorroCloud/version/ErrorTransporte.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace corro {

QCoro::Task<PoliticaVersion> PoliticaVersionServidor::pedir(QUrl url, QNetworkAccessManager* red) {
    QNetworkRequest peticion(url);
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    peticion.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    peticion.setTransferTimeout(int(std::chrono::milliseconds(kEspera).count()));
    peticion.setRawHeader("Accept", "application/json");

    const auto borrarDespues = [](QNetworkReply* r) { r->deleteLater(); };
    std::unique_ptr<QNetworkReply, decltype(borrarDespues)> respuesta(red->get(peticion), borrarDespues);
    co_await qCoro(respuesta.get()).waitForFinished();

    const QVariant status = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (respuesta->error() != QNetworkReply::NoError)
            throw ErrorTransporte(respuesta->error(), respuesta->errorString());
        throw ErrorNube(ErrorNube::Servidor{QStringLiteral("app-policy 0")});
    }
    if (status.toInt() != 200) throw ErrorNube(ErrorNube::Servidor{QStringLiteral("app-policy ") + status.toString()});
    co_return PoliticaVersion::leer(respuesta->readAll());
}

}  // namespace corro
