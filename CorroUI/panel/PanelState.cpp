#include "CorroUI/panel/PanelState.h"

namespace corro {

void PanelState::setMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Q_EMIT modeChanged();
}

void PanelState::setIsOpen(bool abierto) {
    if (abierto == isOpen_) return;
    isOpen_ = abierto;
    Q_EMIT isOpenChanged();
}

void PanelState::setAnchor(QPointF anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    Q_EMIT anchorChanged();
}

void PanelState::setIsDragging(bool arrastrando) {
    if (arrastrando == isDragging_) return;
    isDragging_ = arrastrando;
    Q_EMIT isDraggingChanged();
}

}  // namespace corro
