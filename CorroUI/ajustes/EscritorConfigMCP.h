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
// copies the file aside before every change and replaces it atomically with its own mode.
// A link is followed to the real file, which is changed only when it is a regular file of this
// user. Synchronous; every operation reads the file afresh.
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

private:
    struct Leido {
        QJsonObject raiz;
        QJsonObject servidores;
        QByteArray datos;
        unsigned modo = 0;
    };

    // None when there is no file at the real path.
    std::optional<Leido> leer(const QString& ruta) const;
    // Refuses a path that Tertulio may not change: a link that leads nowhere, or a file that is
    // not a regular file of this user.
    void comprobarQueSePuedeCambiar(const QString& ruta) const;
    void escribir(const QString& ruta, const QJsonObject& raiz, unsigned modo) const;
    QString copiar(const QString& ruta, const QByteArray& datos, unsigned modo) const;

    QString fichero_;
    Reloj ahora_;
};

}  // namespace corro
