#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace corro {

// What the server says about versions: the lowest still allowed, the latest, the store page and
// a message for the gate window.
struct PoliticaVersion {
    struct Mensaje {
        QString es;
        QString en;
        bool operator==(const Mensaje&) const = default;
    };

    std::optional<QString> minima;  // as sent, blanks included; only when it is a version
    std::optional<QString> ultima;  // as sent, never checked
    std::optional<QUrl> urlTienda;  // only an absolute https address
    std::optional<Mensaje> mensaje;

    bool operator==(const PoliticaVersion&) const = default;

    // The server's document ("min_version", "latest_version", "store_url", "message").
    // Throws ErrorJson (not JSON, not an object, a known key of the wrong type, a message without
    // both texts); a rejected minimum or store address is dropped silently.
    static PoliticaVersion leer(const QByteArray& json);

    // The cached form kept by the version gate: "minima", "ultima", "urlTienda", "mensaje",
    // absent fields without a key.
    QByteArray aJson() const;
    static PoliticaVersion desdeJson(const QByteArray& json);
};

}  // namespace corro
