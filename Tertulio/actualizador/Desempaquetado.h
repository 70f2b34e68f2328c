#pragma once

#include <QString>

namespace tertulio {

// Unpacks a downloaded update archive (tar, compressed or not) into a new folder, only when every
// entry stays inside it: no absolute path, no "..", no device or pipe, nothing written through a
// link, and every link judged by where it really leads once the archive's other links are
// followed (a chain of links, each harmless alone, may still end outside). The unpacked size is
// capped as well, each entry counted with what it takes on disk besides its bytes (an empty
// folder costs a block), and so is the number of entries. The archive is read whole and judged before anything is written. Blocking: run
// it away from the interface thread.
class Desempaquetado {
public:
    Desempaquetado() = delete;

    // What an entry takes on disk besides its bytes, at least: a folder's block, an inode.
    static constexpr qint64 costeEntrada = 4096;
    // A build of the program holds a few thousand entries; this many is a bomb, not a build.
    static constexpr qsizetype maximoEntradas = 100'000;

    // Throws ErrorActualizacion paqueteInseguro for an archive that breaks the rule, takes more
    // than `limite` bytes or holds more than `maximoEntradas` entries (nothing is left written), paqueteIlegible for one that cannot be read,
    // disco when `destino` exists already or cannot be written.
    static void desempaquetar(const QString& archivo, const QString& destino, qint64 limite);
    // Throws as desempaquetar() does, without writing anything.
    static void revisar(const QString& archivo, qint64 limite);
};

}  // namespace tertulio
