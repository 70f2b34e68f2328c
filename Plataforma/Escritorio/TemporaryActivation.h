#pragma once

#include <QtGlobal>

#include <optional>

class QWindow;

namespace plataforma {

// Brings this program to the front around a modal moment (a question, a file dialog, a gate
// window) and gives the front back afterwards to the window that had it, through the window
// manager's _NET_ACTIVE_WINDOW. Only on X11; elsewhere both ends do nothing.
class TemporaryActivation {
public:
    // The window that was in front, or nothing when there was none or it is one of ours;
    // `ventana`, when given, is asked to take the front.
    static std::optional<quint32> begin(QWindow* ventana = nullptr);
    // Gives the front back to `anterior`, unless it is gone.
    static void end(std::optional<quint32> anterior);
};

}  // namespace plataforma
