#pragma once

#include "CorroAnselmo/DecisionRouting.h"
#include "CorroCore/MaterialCerebro.h"

#include <QMap>
#include <QString>

namespace corro {

// How speakers were attributed, as the routing verdict and the job file carry it.
class AtribucionRouting {
public:
    // The attribution the verdict states; speakers separated by track ("pistas", no track, no
    // counts) unless its "atribucion_metodo" is one of the three known methods.
    static Atribucion leer(const ObjetoRouting& routing);

    // The job's keys for an attribution: none for "pistas"; otherwise the method and the track
    // (also when empty). The counts never reach the job.
    static QMap<QString, QString> camposDelJob(const Atribucion& atribucion);
};

}  // namespace corro
