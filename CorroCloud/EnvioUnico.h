#pragma once

#include <QByteArray>
#include <QNetworkRequest>

class QNetworkAccessManager;
class QNetworkReply;

namespace corro {

// Sends one request with `metodo` and `cuerpo`, exactly once. Qt's HTTP layer sends a request
// again by itself when the connection drops after the request went out and before the answer
// came; a server may then act twice on one call (apply one answer to two questions, take one
// chunk twice). Here the body can be read only once, so Qt fails the reply instead
// (ContentReSendError, no HTTP status), and whether and when to send again is left to the
// caller's own retry rules.
QNetworkReply* enviarUnaVez(QNetworkAccessManager& red, QNetworkRequest peticion, const QByteArray& metodo,
                            QByteArray cuerpo);

}  // namespace corro
