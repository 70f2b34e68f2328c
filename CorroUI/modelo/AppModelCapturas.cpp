// Screenshots taken by hand during a recording, and the count the recording view shows.
#include "CorroUI/modelo/AppModel.h"

#include "CorroUI/textos/Textos.h"

namespace corro {

int AppModel::capturasHechas() const {
    const int automaticas = conCapturas_ && dependencias_.capturas ? dependencias_.capturas->hechas() : 0;
    return automaticas + capturasAMano_;
}

QCoro::Task<ResultadoCapturaManual> AppModel::capturarPantalla() {
    // The recorder decides, not the meeting's phase: a picture needs a recording running.
    std::optional<ResultadoCapturaManual> resultado;
    if (!grabando()) {
        resultado = ResultadoCapturaManual::NoGrabando{};
    } else if (!dependencias_.capturaManual) {
        resultado = ResultadoCapturaManual::Fallida{};
    } else {
        QPointer<AppModel> yo(this);
        const auto capturar = dependencias_.capturaManual;
        try {
            resultado = co_await capturar();
        } catch (...) {
            resultado = ResultadoCapturaManual::Fallida{};
        }
        if (!yo) co_return *resultado;
        if (resultado->es<ResultadoCapturaManual::Hecha>()) setCapturasAMano(capturasAMano_ + 1);
    }
    if (avisoFlotante) avisoFlotante(texto(*resultado), resultado->es<ResultadoCapturaManual::Hecha>());
    if (resultado->es<ResultadoCapturaManual::SinPermiso>()) {
        setAviso(loc("Falta el permiso de grabación de pantalla. Actívalo en Ajustes y vuelve a capturar."));
        if (dependencias_.permisos) dependencias_.permisos->pedir(Permiso::pantalla);
    }
    const ResultadoCapturaManual final = *resultado;
    co_return final;
}

QString AppModel::texto(const ResultadoCapturaManual& resultado) {
    if (const auto* hecha = resultado.como<ResultadoCapturaManual::Hecha>()) {
        return locf("Captura %lld añadida", {hecha->numero});
    }
    if (resultado.es<ResultadoCapturaManual::NoGrabando>()) return loc("No estás grabando: no hay captura");
    if (resultado.es<ResultadoCapturaManual::SinPermiso>()) return loc("Falta el permiso de pantalla. Te abro el ajuste.");
    return loc("No se ha podido hacer la captura");
}

}  // namespace corro
