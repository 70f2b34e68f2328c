#pragma once

#include "CorroCore/MotivoFallo.h"
#include "CorroCore/ProgresoProcesado.h"
#include "CorroCore/Reunion.h"
#include "CorroUI/modelo/AppModel.h"

#include <QString>

#include <optional>

namespace corro {

// The rules of the processing screen: the bar, the upload row and the five step rows.
struct Procesado {
    enum class EstadoFila { hecho, enCurso, pendiente, fallo };

    struct Fila {
        QString titulo;
        EstadoFila estado = EstadoFila::pendiente;
        bool operator==(const Fila&) const = default;
    };

    // The failure reason when the meeting under way failed.
    static std::optional<MotivoFallo> fallo(const std::optional<Reunion>& enCurso);
    // Uploading, or failed with chunks still to upload.
    static bool subiendo(const std::optional<Reunion>& enCurso);
    // One unit for the upload and one per step: 0 to 1.
    static double avance(bool subiendo, const std::optional<Subida>& subida, const ProgresoProcesado& progreso);
    // "58 %": the bar's value for assistive technology, without locale.
    static QString porcentaje(double avance);
    static QString tituloSubida(const std::optional<Subida>& subida);
    static Fila filaSubida(bool subiendo, bool conFallo, const std::optional<Subida>& subida);
    static EstadoFila estado(PasoProcesado paso, const ProgresoProcesado& progreso, bool conFallo);
    static QString titulo(PasoProcesado paso);
    static QString valor(EstadoFila estado);
};

}  // namespace corro
