#pragma once

#include <QString>

namespace corro {

// Where recordings live. Neither call creates anything: a meeting's folder (and any missing
// parent) is created when a recording of it starts.
class Carpetas {
public:
    static QString base();    // $XDG_DATA_HOME/Tertulio
    static QString trozos();  // base + "/Trozos": one folder per meeting
};

}  // namespace corro
