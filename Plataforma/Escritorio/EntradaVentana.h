#pragma once

class QRegion;
class QWindow;

namespace plataforma {

// Lets `ventana` take the pointer only inside `region` (window coordinates): a click elsewhere in
// it goes to whatever lies below, as if the window were not there (its X input shape, through
// XFixes). An empty region gives the whole window its input back. Nothing happens off X11.
void recibirSoloEn(QWindow& ventana, const QRegion& region);

}  // namespace plataforma
