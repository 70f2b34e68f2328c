#pragma once

#include "CorroCore/asincronia/Cancelacion.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace tertulio {

// The download of an update's archive on the calling thread, blocking, with a network manager and
// an event loop of its own: an archive of hundreds of megabytes is read, hashed and written there,
// never on the interface thread. Run it on a thread of its own.
class DescargaAparte {
public:
    struct Resultado {
        qint64 recibidos = 0;
        QByteArray sha256;  // hexadecimal, lower case
    };

    // Downloads `url` into the file `ruta` (created or emptied), stopping as soon as more than
    // `longitud` bytes arrive. `alRecibir` hears each block's size, on this thread. Cancelling
    // `cancelacion`, from any thread, ends the transfer at once, also while the server sends
    // nothing. Throws ErrorActualizacion: alterada for more bytes than `longitud`, sinRed for a
    // failed or refused transfer, disco when the file cannot be written, descargaIncompleta when
    // cancelled or for fewer bytes than `longitud`. A download that throws leaves no file at `ruta`.
    static Resultado bajar(const QUrl& url, const QString& ruta, qint64 longitud,
                           const std::function<void(qint64)>& alRecibir, const corro::Cancelacion& cancelacion);
};

}  // namespace tertulio
