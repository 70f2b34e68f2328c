#pragma once

#include <QString>

namespace corro {

// The nonce rules of Sign in with Apple, which the Google sign-in shares. The Apple sign-in
// itself needs a redirect to a registered web domain, which a desktop client cannot receive,
// so no Apple provider is built on this platform.
class AppleNativo {
public:
    AppleNativo() = delete;

    // 32 bytes from the system's secure generator as unpadded URL-safe Base64: 43 characters.
    static QString nonceAleatorio();
    // SHA-256 of the text's UTF-8 bytes as 64 lower-case hexadecimal digits.
    static QString sha256(const QString& texto);
};

}  // namespace corro
