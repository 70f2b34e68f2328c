#pragma once

#include "CorroUI/ajustes/ErrorConfig.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace corro {

// What poner() did.
struct ResultadoConfig {
    enum class Tipo {
        anadida,      // the entry was added; `copia` is the backup written first
        actualizada,  // an entry of that name that differed was replaced; `copia` is the backup
        creada,       // there was no file: a new one holds only the entry
        yaEstaba,     // the file already held an equal entry; nothing was written
    };
    Tipo tipo;
    QString copia;
    bool operator==(const ResultadoConfig&) const = default;
};

// Merges one entry into an editor's MCP configuration file ("mcpServers" of a JSON object)
// without losing what the user already has there: it refuses anything it cannot read exactly,
// edits only the bytes of that one entry (every other member stays as written, numbers too),
// copies the file aside before every change and replaces it atomically with its own mode.
// A link is followed to the real file, which is changed only when it is a regular, writable file
// of this user with one name. Another program may rewrite the file at the same time: a read is
// taken only once the file holds still, and a file that changed between reading and replacing is
// read again. Writers of this program take turns on the file's folder. Synchronous and blocking:
// callers on the interface thread run it aside.
class EscritorConfigMCP {
public:
    using Reloj = std::function<QDateTime()>;

    // `ahora` names the backups; the system clock by default.
    explicit EscritorConfigMCP(QString fichero, Reloj ahora = {});

    // Makes "mcpServers" hold `entrada` under `nombre`. Throws ErrorConfig.
    ResultadoConfig poner(const QString& nombre, const QJsonObject& entrada) const;
    // Removes `nombre` from "mcpServers"; the backup's path, or none when nothing changed.
    // Throws ErrorConfig.
    std::optional<QString> quitar(const QString& nombre) const;
    // Whether the file holds an object equal to `entrada` under `nombre`; false on any failure.
    bool estaPuesta(const QString& nombre, const QJsonObject& entrada) const;

    // The real file behind the configured path: links followed (eight at most) and the folders
    // resolved.
    QString destino() const;
    // Whether some object in the JSON text repeats a key (compared after unescaping).
    static bool tieneClavesRepetidas(const QByteArray& datos);

    // What identifies one state of the file: a rewrite in place or a replacement changes it.
    struct Huella {
        bool existe = false;
        quint64 dispositivo = 0, nodo = 0;
        qint64 tamano = 0, modificado = 0, cambiado = 0;
        bool operator==(const Huella&) const = default;
    };

private:
    struct Leido {
        QJsonObject servidores;
        QByteArray datos;
        unsigned modo = 0;
    };
    // One steady reading: none when there is no file.
    struct Lectura {
        std::optional<Leido> leido;
        Huella huella;
    };
    // The new bytes for what was read, or none when nothing is to be written.
    using Transformar = std::function<std::optional<QByteArray>(const std::optional<Leido>&)>;
    struct Cambio {
        std::optional<Leido> leido;  // what the change was made on
        bool escrito = false;
        QString copia;  // the backup; empty when there was no file before
    };

    Cambio cambiar(const Transformar& transformar) const;
    Lectura leerQuieto(const QString& ruta) const;
    // Refuses a path that Tertulio may not change: a link that leads nowhere, or a file that is
    // not a regular, writable file of this user with a single name.
    void comprobarQueSePuedeCambiar(const QString& ruta) const;
    // Writes `datos` beside `ruta` with `modo`; the temporary file's path.
    QByteArray escribirAparte(const QString& ruta, const QByteArray& datos, unsigned modo) const;
    QString copiar(const QString& ruta, const QByteArray& datos, unsigned modo) const;

    QString fichero_;
    Reloj ahora_;
};

}  // namespace corro
