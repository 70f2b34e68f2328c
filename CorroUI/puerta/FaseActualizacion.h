#pragma once

#include <QString>

#include <optional>

namespace corro {

// What the update gate shows: looking for the new version, downloading it (with a share from 0
// to 1 once the size is known), installing it, or why it failed.
struct FaseActualizacion {
    enum class Tipo { comprobando, descargando, instalando, fallida };
    Tipo tipo = Tipo::comprobando;
    std::optional<double> progreso;  // descargando only
    QString motivo;                  // fallida only

    static FaseActualizacion comprobando() { return {}; }
    static FaseActualizacion descargando(std::optional<double> p = std::nullopt) { return {Tipo::descargando, p, {}}; }
    static FaseActualizacion instalando() { return {Tipo::instalando, {}, {}}; }
    static FaseActualizacion fallida(QString motivo) { return {Tipo::fallida, {}, std::move(motivo)}; }
    bool operator==(const FaseActualizacion&) const = default;
};

}  // namespace corro
