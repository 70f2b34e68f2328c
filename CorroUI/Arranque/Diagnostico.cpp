#include "CorroUI/Arranque/Diagnostico.h"

#include "CorroUI/Arranque/PasoPermiso.h"
#include "CorroUI/textos/Textos.h"

namespace corro::arranque {

namespace {

using Tipo = DiagnosticoPrueba::Tipo;

QString tituloDe(Tipo tipo) {
    switch (tipo) {
    case Tipo::faltaPermiso: return loc("Falta un permiso");
    case Tipo::todoBien: return loc("Todo bien");
    case Tipo::sinDispositivo: return loc("No encuentro el micro o el audio");
    case Tipo::micMudo: return loc("Tu micro no trae sonido");
    case Tipo::sistemaMudo: return loc("El audio del ordenador no llega");
    case Tipo::todoMudo: return loc("No llega ningún sonido");
    case Tipo::otroFallo: return loc("La prueba no ha salido");
    }
    return {};
}

QString detalleDe(const DiagnosticoPrueba& d) {
    switch (d.tipo()) {
    case Tipo::faltaPermiso:
        return locf("Hace falta el permiso de «%@». Sin él no se puede grabar.", {PasoPermiso::tituloPaso(*d.permiso())});
    case Tipo::todoBien: return loc("Se oye tu voz y el audio del ordenador. Ya puedes grabar reuniones.");
    case Tipo::sinDispositivo: return loc("Conecta un micro o unos auriculares y prueba otra vez.");
    case Tipo::micMudo:
        return loc("El permiso está, pero no se oye nada. Habla durante la prueba y mira en los ajustes de sonido del escritorio que el micro elegido sea el bueno.");
    case Tipo::sistemaMudo:
        return loc("Tu voz sí se oye. Sube el volumen del ordenador y mira que el permiso del audio del ordenador esté activado.");
    case Tipo::todoMudo: return loc("No se oye ni tu voz ni el ordenador. Mira el volumen y los permisos.");
    case Tipo::otroFallo: return loc("Algo ha fallado al grabar. Prueba otra vez y, si sigue, escríbenos.");
    }
    return {};
}

}  // namespace

Diagnostico Diagnostico::de(const DiagnosticoPrueba& d) {
    const bool bien = d.tipo() == Tipo::todoBien;
    Diagnostico vista;
    vista.titulo = bien ? Rotulo{tituloDe(d.tipo()), QStringLiteral("check"), Tono::positivo}
                        : Rotulo{tituloDe(d.tipo()), QStringLiteral("aviso"), Tono::precaucion};
    vista.detalle = detalleDe(d);
    vista.repetir = !bien;
    if (d.pasoQueLoArregla()) {
        vista.textoArreglar = d.tipo() == Tipo::faltaPermiso ? loc("Ir al permiso") : loc("Revisar el permiso");
    }
    return vista;
}

}  // namespace corro::arranque
