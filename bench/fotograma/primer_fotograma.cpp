// primer_fotograma PID MIN_WIDTH MARGIN [SECONDS]
//
// Watches the screen of the display DISPLAY names for the first window of process PID (its
// _NET_WM_PID) at least MIN_WIDTH pixels wide, and prints, in milliseconds of the real-time clock
// (what `date +%s%3N` prints):
//   ventana MS     when the window was first seen mapped;
//   contenido MS   when the screen first showed something of it: inside its MARGIN, at least 1 %
//                  of the pixels differ both from the desktop as it was before the window came and
//                  from the window's plainest colour. A window that shows the desktop through (a
//                  transparent frame) or only a plain fill (a cleared frame) shows nothing yet.
// The screen is read from the root window, as a compositor or else the stacked windows leave it.
// Exits 1 when nothing was shown within SECONDS (default 30).
#include "bench/fotograma/PantallaX.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using pantalla_x::buscar;
using pantalla_x::leer;
using pantalla_x::Zona;

long long ahoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool distinto(uint32_t a, uint32_t b) {
    for (int desplazamiento : {0, 8, 16}) {
        if (std::abs(int((a >> desplazamiento) & 0xFF) - int((b >> desplazamiento) & 0xFF)) > 24) return true;
    }
    return false;
}

// The share of the pixels that differ from the desktop before and from the plainest colour now.
double mostrado(const std::vector<uint32_t>& ahora, const std::vector<uint32_t>& antes) {
    std::unordered_map<uint32_t, int> cuenta;
    for (size_t i = 0; i < ahora.size(); i += 7) ++cuenta[ahora[i]];
    uint32_t llano = 0;
    int mas = -1;
    for (const auto& [color, n] : cuenta) {
        if (n > mas) {
            mas = n;
            llano = color;
        }
    }
    size_t distintos = 0;
    for (size_t i = 0; i < ahora.size(); ++i) distintos += distinto(ahora[i], antes[i]) && distinto(ahora[i], llano);
    return ahora.empty() ? 0 : double(distintos) / double(ahora.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "uso: primer_fotograma PID ANCHO_MINIMO MARGEN [SEGUNDOS]\n");
        return 2;
    }
    const auto pid = uint32_t(std::strtoul(argv[1], nullptr, 10));
    const int anchoMinimo = std::atoi(argv[2]);
    const int margen = std::atoi(argv[3]);
    const long long limite = ahoraMs() + 1000LL * (argc > 4 ? std::atoi(argv[4]) : 30);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "primer_fotograma: no display\n");
        xcb_disconnect(c);
        return 2;
    }
    const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t raiz = pantalla->root;
    const xcb_atom_t atomo = pantalla_x::atomoPid(c);
    if (atomo == XCB_ATOM_NONE) {
        xcb_disconnect(c);
        return 2;
    }
    // The desktop before the window comes.
    const Zona todo{0, 0, pantalla->width_in_pixels, pantalla->height_in_pixels};
    const std::vector<uint32_t> escritorio = leer(c, raiz, todo);

    std::optional<Zona> ventana;
    while (ahoraMs() < limite) {
        if (!ventana) {
            ventana = buscar(c, raiz, atomo, pid, anchoMinimo);
            if (ventana) {
                std::printf("ventana %lld\n", ahoraMs());
                std::fflush(stdout);
            }
        }
        if (ventana) {
            Zona z{ventana->x + margen, ventana->y + margen, ventana->ancho - 2 * margen, ventana->alto - 2 * margen};
            // Only what lies on the screen.
            z.ancho = std::min(z.ancho, todo.ancho - z.x);
            z.alto = std::min(z.alto, todo.alto - z.y);
            const std::vector<uint32_t> ahora = leer(c, raiz, z);
            if (!ahora.empty()) {
                std::vector<uint32_t> antes(ahora.size());
                for (int y = 0; y < z.alto; ++y) {
                    std::memcpy(&antes[size_t(y) * size_t(z.ancho)],
                                &escritorio[size_t(z.y + y) * size_t(todo.ancho) + size_t(z.x)], size_t(z.ancho) * 4);
                }
                if (mostrado(ahora, antes) >= 0.01) {
                    std::printf("contenido %lld\n", ahoraMs());
                    xcb_disconnect(c);
                    return 0;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::fprintf(stderr, "primer_fotograma: %s\n", ventana ? "nothing shown" : "no window");
    xcb_disconnect(c);
    return 1;
}
