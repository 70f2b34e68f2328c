#pragma once
// The screen as the X server shows it, read over xcb: the start-up watcher's and the first-launch
// test's one way to find a program's window and read what lies on screen there, fast enough to
// see every frame a start-up shows.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace pantalla_x {

struct Liberar {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Respuesta = std::unique_ptr<T, Liberar>;

struct Zona {
    int x = 0, y = 0, ancho = 0, alto = 0;
};

// The pixels of the root window in `z`, 0xRRGGBB each, row by row; empty when unreadable.
inline std::vector<uint32_t> leer(xcb_connection_t* c, xcb_window_t raiz, const Zona& z) {
    Respuesta<xcb_get_image_reply_t> r(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, raiz, int16_t(z.x), int16_t(z.y), uint16_t(z.ancho),
                      uint16_t(z.alto), ~0U),
        nullptr));
    if (!r || xcb_get_image_data_length(r.get()) < z.ancho * z.alto * 4) return {};
    std::vector<uint32_t> p(size_t(z.ancho) * size_t(z.alto));
    std::memcpy(p.data(), xcb_get_image_data(r.get()), p.size() * 4);
    for (uint32_t& v : p) v &= 0xFFFFFF;
    return p;
}

inline std::optional<uint32_t> pidDe(xcb_connection_t* c, xcb_window_t w, xcb_atom_t atomoPid) {
    Respuesta<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atomoPid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!r || xcb_get_property_value_length(r.get()) != 4) return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
}

inline xcb_atom_t atomoPid(xcb_connection_t* c) {
    Respuesta<xcb_intern_atom_reply_t> a(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), nullptr));
    return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The process's mapped window at least `anchoMinimo` wide, as a child of the root or of a window
// manager's frame there, in root coordinates.
inline std::optional<Zona> buscar(xcb_connection_t* c, xcb_window_t raiz, xcb_atom_t atomoPid, uint32_t pid,
                                  int anchoMinimo) {
    Respuesta<xcb_query_tree_reply_t> arbol(xcb_query_tree_reply(c, xcb_query_tree(c, raiz), nullptr));
    if (!arbol) return std::nullopt;
    std::vector<xcb_window_t> candidatas;
    const xcb_window_t* hijos = xcb_query_tree_children(arbol.get());
    for (int i = 0; i < xcb_query_tree_children_length(arbol.get()); ++i) {
        candidatas.push_back(hijos[i]);
        Respuesta<xcb_query_tree_reply_t> marco(xcb_query_tree_reply(c, xcb_query_tree(c, hijos[i]), nullptr));
        if (!marco) continue;
        const xcb_window_t* nietos = xcb_query_tree_children(marco.get());
        candidatas.insert(candidatas.end(), nietos, nietos + xcb_query_tree_children_length(marco.get()));
    }
    for (const xcb_window_t w : candidatas) {
        if (pidDe(c, w, atomoPid) != pid) continue;
        Respuesta<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        Respuesta<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        if (!g || g->width < anchoMinimo) continue;
        Respuesta<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, raiz, 0, 0), nullptr));
        if (!t) continue;
        return Zona{t->dst_x, t->dst_y, g->width, g->height};
    }
    return std::nullopt;
}

}  // namespace pantalla_x
