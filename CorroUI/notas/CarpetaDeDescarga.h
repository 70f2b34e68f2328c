#pragma once

#include <QString>

namespace corro {

// Where the notes' save dialog opens: the folder the user last saved notes into while the program
// runs, else the user's documents folder, else the home folder; never the folder the program
// happened to be started from, which the user did not choose and may not even see.
class CarpetaDeDescarga {
public:
    static QString inicial();
    // The notes were saved at `ruta`: the next dialog opens in its folder.
    static void recordar(const QString& ruta);
};

}  // namespace corro
