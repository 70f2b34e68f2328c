#pragma once

#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace tertulio {

// A reply of the update's server, deleted through its event loop.
using RespuestaActualizacion = std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)>;

// A GET of the list or the archive: only over https or to this machine, every redirect held to the
// same rule, never from a cache, ended after a minute without data. Throws ErrorActualizacion
// listaIlegible for an address that breaks the rule.
RespuestaActualizacion pedirActualizacion(QNetworkAccessManager* red, const QUrl& url);

// Throws ErrorActualizacion sinRed unless the finished reply is a 200 reached without a refused
// redirect.
void comprobarRespuestaActualizacion(QNetworkReply& r);

}  // namespace tertulio
