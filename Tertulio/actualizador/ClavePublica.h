#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tertulio {

// The Ed25519 public key that every offered update must be signed with. It comes with the build;
// a build without a usable key never updates itself.
class ClavePublica {
public:
    // From its base64 text; none unless it decodes to exactly 32 bytes.
    static std::optional<ClavePublica> desdeTexto(const QString& base64);

    // True when `firma` is this key's signature of `mensaje`.
    bool verifica(const QByteArray& mensaje, const QByteArray& firma) const;

private:
    explicit ClavePublica(QByteArray bytes) : bytes_(std::move(bytes)) {}
    QByteArray bytes_;
};

}  // namespace tertulio
