#pragma once

#include <QString>

namespace tertulio {

// Unpacks a downloaded update archive (tar, compressed or not) into a new folder, only when every
// entry stays inside it: no absolute path, no "..", no link leading outside, no device or pipe.
// The archive is read whole and judged before anything is written.
class Desempaquetado {
public:
    Desempaquetado() = delete;

    // Throws ErrorActualizacion paqueteInseguro for an archive that breaks the rule (nothing is
    // written), disco when `destino` exists already or cannot be written.
    static void desempaquetar(const QString& archivo, const QString& destino);
    // Throws ErrorActualizacion paqueteInseguro when the archive breaks the rule or cannot be read.
    static void revisar(const QString& archivo);
};

}  // namespace tertulio
