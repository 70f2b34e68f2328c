#pragma once

#include <type_traits>
#include <utility>
#include <variant>

namespace corro {

// Base of the enumerations whose cases carry values (phases, failure reasons, states): one
// small struct per case held in a variant. A value converts implicitly from any of its case
// structs, so `FaseReunion f = FaseReunion::Lista{};` reads like the case it is.
template <class... Cs>
class Casos {
public:
    using Variante = std::variant<Cs...>;

    Casos() = default;
    template <class C,
              std::enable_if_t<(std::is_same_v<std::remove_cvref_t<C>, Cs> || ...), bool> = true>
    Casos(C&& caso) : caso_(std::forward<C>(caso)) {}

    template <class C>
    bool es() const {
        return std::holds_alternative<C>(caso_);
    }
    // The payload of case `C`, or nullptr when the value is another case.
    template <class C>
    const C* como() const {
        return std::get_if<C>(&caso_);
    }
    const Variante& caso() const { return caso_; }
    // Position of the case in declared order.
    std::size_t indice() const { return caso_.index(); }
    template <class F>
    decltype(auto) visitar(F&& f) const {
        return std::visit(std::forward<F>(f), caso_);
    }

    bool operator==(const Casos&) const = default;

private:
    Variante caso_;
};

}  // namespace corro
