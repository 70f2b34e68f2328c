#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tertulio {

// One build offered by the update list: what to fetch, how to check it, and whether this build
// must be installed. The signature covers every other field, the critical flag included.
struct ElementoActualizacion {
    QString build;     // dot-separated numbers; what builds are compared by
    QString version;   // what the user is shown
    bool critica = false;
    QUrl url;
    qint64 longitud = 0;
    QByteArray sha256;  // lower-case hex, 64 characters
    QByteArray firma;   // Ed25519, 64 bytes

    bool operator==(const ElementoActualizacion&) const = default;

    // The exact bytes the signature is made over: one field a line, after a fixed first line.
    QByteArray mensajeFirmado() const;

    // Reads one entry of the list ("build", "version", "critical", "url", "length", "sha256",
    // "signature" in base64); none when a field is missing, of another type, or holds a line break.
    static std::optional<ElementoActualizacion> leer(const QJsonObject& objeto);
};

}  // namespace tertulio
