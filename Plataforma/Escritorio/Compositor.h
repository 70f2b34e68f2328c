#pragma once

namespace plataforma {

// Whether a compositing manager runs on the display (someone owns the _NET_WM_CM_Sn selection of
// the default screen). Without one, a window drawn with alpha shows black where it is clear,
// so translucent windows are drawn opaque instead. False off X11.
bool hayCompositor();

}  // namespace plataforma
