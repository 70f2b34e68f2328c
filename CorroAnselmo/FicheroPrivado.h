#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corro {

// Files of the archive: notes, transcripts and jobs are private, so each is written atomically
// (readers see the old or the new file, never half of one) with mode 0600.
class FicheroPrivado {
public:
    // Replaces the file at `ruta` with `datos`; the empty text on success, else the cause.
    static QString escribir(const QString& ruta, const QByteArray& datos);
    // The file's bytes; none when it cannot be read.
    static std::optional<QByteArray> leer(const QString& ruta);
    // The file's text; none when it cannot be read or is not valid UTF-8.
    static std::optional<QString> leerTexto(const QString& ruta);
};

}  // namespace corro
