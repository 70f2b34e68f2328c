#include "Tertulio/actualizador/ClavePublica.h"

#include <sodium.h>

namespace tertulio {

std::optional<ClavePublica> ClavePublica::desdeTexto(const QString& base64) {
    const QByteArray::FromBase64Result r =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.size() != crypto_sign_PUBLICKEYBYTES) return std::nullopt;
    return ClavePublica(r.decoded);
}

bool ClavePublica::verifica(const QByteArray& mensaje, const QByteArray& firma) const {
    static const bool listo = sodium_init() >= 0;
    if (!listo || firma.size() != crypto_sign_BYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(firma.constData()),
                                       reinterpret_cast<const unsigned char*>(mensaje.constData()),
                                       quint64(mensaje.size()),
                                       reinterpret_cast<const unsigned char*>(bytes_.constData())) == 0;
}

}  // namespace tertulio
