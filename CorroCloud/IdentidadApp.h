#pragma once

#include <QString>

namespace corro {

// Who is calling the server; sent with every request.
struct IdentidadApp {
    QString variante;  // the distribution variant ("web")
    QString version;   // the user-facing version
    QString build;     // the build number
    QString aparato;   // this computer's name, sent by the sign-in actions

    // "Tertulio/<version> (<build>; Linux <major>.<minor>; <variante>)" with the running kernel.
    QString userAgent() const;
    // The same with a given kernel version text ("6.1.0-13-amd64").
    QString userAgent(const QString& nucleo) const;

    // This computer's identity: the build's version and number (the builder knows them) and the
    // host name.
    static IdentidadApp deEsteOrdenador(const QString& variante, const QString& version, const QString& build);

    bool operator==(const IdentidadApp&) const = default;
};

}  // namespace corro
