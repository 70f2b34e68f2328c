#pragma once

#include "CorroCloud/AlmacenLicencia.h"

#include <mutex>

namespace corro {

// A token store held in memory, for the offline build and for tests.
class LicenciaEnMemoria final : public AlmacenLicencia {
public:
    // Empty, or holding a token. Two constructors rather than a defaulted optional argument:
    // g++ 12 takes the moved-from empty optional for uninitialised once inlined.
    LicenciaEnMemoria() = default;
    explicit LicenciaEnMemoria(QString valor) : valor_(std::move(valor)) {}

    std::optional<QString> leer() const override {
        std::lock_guard bloqueo(cerrojo_);
        return valor_;
    }
    void guardar(const QString& token) override {
        std::lock_guard bloqueo(cerrojo_);
        valor_ = token;
    }
    void borrar() override {
        std::lock_guard bloqueo(cerrojo_);
        valor_.reset();
    }

private:
    mutable std::mutex cerrojo_;
    std::optional<QString> valor_;
};

}  // namespace corro
