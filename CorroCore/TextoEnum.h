#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace corro {

// The text values of an enumeration whose cases are written as their names (in JSON, in the
// server's answers, in preferences). Each such enum specialises NombresEnum with `valores`: every
// case with its text, in declared order (which is also the order of listing all cases).
template <class E>
struct NombresEnum;

template <class E>
using ParNombre = std::pair<E, std::u16string_view>;

// Every case of `E`, in declared order.
template <class E>
constexpr auto todos() {
    std::array<E, NombresEnum<E>::valores.size()> casos{};
    std::transform(NombresEnum<E>::valores.begin(), NombresEnum<E>::valores.end(), casos.begin(),
                   [](const ParNombre<E>& par) { return par.first; });
    return casos;
}

template <class E>
QString texto(E valor) {
    for (const auto& [caso, nombre] : NombresEnum<E>::valores) {
        if (caso == valor) return QStringView(nombre.data(), qsizetype(nombre.size())).toString();
    }
    return {};
}

// The case whose text is exactly `t` (letter case included), or none.
template <class E>
std::optional<E> desdeTexto(QStringView t) {
    for (const auto& [caso, nombre] : NombresEnum<E>::valores) {
        if (t == QStringView(nombre.data(), qsizetype(nombre.size()))) return caso;
    }
    return std::nullopt;
}

}  // namespace corro
