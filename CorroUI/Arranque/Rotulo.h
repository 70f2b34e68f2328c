#pragma once

#include <QString>

namespace corro {

// Which of the theme's colours a label of the onboarding is drawn in.
enum class Tono { secundario, positivo, precaucion, peligro, acento };

// A short state text with its symbol and colour, as the onboarding's steps show them.
struct Rotulo {
    QString texto;
    // The name of the symbol; empty for none.
    QString simbolo;
    Tono tono = Tono::secundario;

    bool operator==(const Rotulo&) const = default;
};

}  // namespace corro
