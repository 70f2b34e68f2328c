#pragma once

#include <QString>

#include <optional>

namespace corro {

// What Sign in with Apple hands over: the identity token, the raw nonce whose hash went into the
// request, and the user's name when Apple gives it.
struct CredencialApple {
    QString identityToken;
    QString nonce;
    std::optional<QString> nombre;

    bool operator==(const CredencialApple&) const = default;
};

}  // namespace corro
