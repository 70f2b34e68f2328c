#pragma once

#include <QString>

#include <optional>

namespace corro {

// A version as (major, minor, patch); missing parts are 0.
struct TrioVersion {
    int mayor = 0;
    int menor = 0;
    int parche = 0;
    bool operator==(const TrioVersion&) const = default;
};

// Version texts: an optional lower-case "v", one to three dot-separated numbers of one to nine
// digits, and an optional "-" or "+" suffix that never counts. A text that is no version never
// blocks anything.
class VersionMinima {
public:
    VersionMinima() = delete;

    static std::optional<TrioVersion> partir(const QString& texto);
    // -1, 0 or 1; nothing when either text is no version.
    static std::optional<int> comparar(const QString& a, const QString& b);
    // True when `instalada` lies below `minima`; an absent or empty minimum never blocks.
    static bool estaPorDebajo(const QString& instalada, const std::optional<QString>& minima);
};

}  // namespace corro
