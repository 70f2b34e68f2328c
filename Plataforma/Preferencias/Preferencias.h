#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace plataforma {

// The user's preferences: one JSON object in a file, each value keeping its JSON type, so a
// value of another type than the one asked for reads as absent. Written atomically, private.
// A file that is not a JSON object is moved aside (kept) and the store starts empty.
class Preferencias {
public:
    explicit Preferencias(const QString& ruta);
    ~Preferencias();

    // Undefined when the key is absent.
    QJsonValue valor(const QString& clave) const;
    std::optional<bool> booleano(const QString& clave) const;
    std::optional<double> numero(const QString& clave) const;
    std::optional<QString> texto(const QString& clave) const;
    std::optional<QJsonArray> lista(const QString& clave) const;
    std::optional<QJsonObject> objeto(const QString& clave) const;

    // Undefined or null removes the key.
    void poner(const QString& clave, const QJsonValue& valor);
    void quitar(const QString& clave);
    // Writes pending changes now; false when the file could not be written.
    bool sincronizar();

    // One value of the file at `ruta` as it stands on disk, without opening a store (nothing is
    // created, moved or written); undefined when the key, the file or its JSON is missing.
    static QJsonValue leer(const QString& ruta, const QString& clave);

    // Where a damaged file was moved at start-up; empty when none was.
    QString apartado() const { return apartado_; }

private:
    QString ruta_;
    QString apartado_;
    std::unique_ptr<QSettings> ajustes_;
};

}  // namespace plataforma
