#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace corro {

// What the archive needs to know about a note and its job file; reads no file, keeps no state.
class Acta {
public:
    // Whether the server's notes are the ones it sends for a recording without recognisable
    // speech: their first non-blank line is that heading, whatever its case and accents.
    static bool esSinVoz(const QString& markdown);

    // The file name of a job: every character other than a letter, a number, "-" or "_"
    // becomes "-", so the name never leaves the outbox; "job" when nothing is left.
    static QString nombreFicheroJob(const QString& id);

    // The path keys of a job: "clean_path", and "acta_path" too when the note stands alone.
    static QMap<QString, QString> rutasJob(const QString& editado, bool esActaSola);

    // "high", "medium" or "low" from the routing script's confidence, in any case and with
    // surrounding white space; anything else is no confidence.
    static std::optional<QString> confianzaValida(const std::optional<QString>& confianza);
};

}  // namespace corro
