#include "CorroCloud/cuenta/AppleNativo.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace corro {

QString AppleNativo::nonceAleatorio() {
    std::array<quint32, 8> palabras{};
    QRandomGenerator::system()->fillRange(palabras.data(), palabras.size());
    const QByteArray bytes(reinterpret_cast<const char*>(palabras.data()), sizeof(palabras));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString AppleNativo::sha256(const QString& texto) {
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace corro
