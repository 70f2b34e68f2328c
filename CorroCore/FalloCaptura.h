#pragma once

#include "CorroCore/Casos.h"
#include "CorroCore/Permiso.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <type_traits>

namespace corro {

namespace fallo_captura {
struct SinPermiso {
    Permiso permiso{};
    bool operator==(const SinPermiso&) const = default;
};
// A technical failure: a Spanish operation text, often followed by its status code
// ("crear el tap", "escribir el trozo: -5").
struct Interno {
    QString texto;
    bool operator==(const Interno&) const = default;
};
// There is no input device.
struct SinDispositivo {
    bool operator==(const SinDispositivo&) const = default;
};
}  // namespace fallo_captura

// Why capture failed. Thrown by the capture side and also held as a value in states and results.
class FalloCaptura : public std::exception {
public:
    using SinPermiso = fallo_captura::SinPermiso;
    using Interno = fallo_captura::Interno;
    using SinDispositivo = fallo_captura::SinDispositivo;
    using Caso = Casos<SinPermiso, Interno, SinDispositivo>;

    FalloCaptura() : FalloCaptura(SinDispositivo{}) {}
    template <class C, std::enable_if_t<std::is_constructible_v<Caso, C>, bool> = true>
    FalloCaptura(C&& caso) : caso_(std::forward<C>(caso)), descripcion_(describir(caso_)) {}

    const Caso& caso() const { return caso_; }
    template <class C>
    const C* como() const {
        return caso_.como<C>();
    }
    const char* what() const noexcept override { return descripcion_.constData(); }

    bool operator==(const FalloCaptura& o) const { return caso_ == o.caso_; }

private:
    static QByteArray describir(const Caso& caso);

    Caso caso_;
    QByteArray descripcion_;
};

}  // namespace corro
