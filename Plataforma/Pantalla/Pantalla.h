#pragma once

#include <QImage>

#include <cstdint>
#include <optional>

namespace plataforma {

// Pictures of the user's screens. Displays are numbered from 1, the main display first, in the
// order the windowing system lists them.
class Pantalla {
public:
    static constexpr std::uint32_t displayPrincipal = 1;

    virtual ~Pantalla() = default;

    // Whether this session lets the program take pictures of the screen at all; asks nothing
    // of the user.
    virtual bool accesoConcedido() const = 0;
    // The display under the mouse pointer, or the main one when the pointer is on none.
    virtual std::uint32_t displayDelRaton() const = 0;
    // One picture of `display` (of the first display when that one is gone), with the
    // program's own windows painted out and without the pointer. None when no picture can be
    // taken: an empty or black picture would pass for the screen.
    virtual std::optional<QImage> fotografiar(std::uint32_t display) const = 0;
};

}  // namespace plataforma
