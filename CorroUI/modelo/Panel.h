#pragma once

namespace corro {

// What the application model asks of the floating panel: the orb's presence and the orb's
// gestures. The panel controller implements it. Main thread only.
class Panel {
public:
    virtual ~Panel() = default;

    // Whether the orb shows while the panel is collapsed. A change shows or hides it at once.
    virtual bool conOrbe() const = 0;
    virtual void setConOrbe(bool con) = 0;
    // Opens the expanded panel; returns at once.
    virtual void expand() = 0;
    // Closes the expanded panel back into the orb or the menu-bar item.
    virtual void collapse() = 0;
    // One step of an orb drag, then its end, which settles the orb on a screen edge.
    virtual void dragChanged() = 0;
    virtual void dragEnded() = 0;
};

}  // namespace corro
