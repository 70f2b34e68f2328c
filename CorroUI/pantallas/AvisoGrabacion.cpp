#include "CorroUI/pantallas/AvisoGrabacion.h"

#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

AvisoGrabacion AvisoGrabacion::elegir(const Estado& estado) {
    if (estado.preguntaFin) return {*estado.preguntaFin, QStringLiteral("aviso"), Tono::cuidado, true};
    if (const auto caidas = AppModel::textoPistasCaidas(estado.pistasCaidas)) {
        return {*caidas, QStringLiteral("recargar"), Tono::cuidado, true};
    }
    // FaceTime cannot be recorded from the other side; on this desktop the detection always
    // answers no, but the rule stays with the others.
    if (estado.llamadaFaceTime && (estado.pistaMuda == Pista::sistema || estado.otrosCallados)) {
        return {loc("Es una llamada de FaceTime: macOS no deja grabar a los demás, solo tu voz. Para grabar a todos, usa Teams, Meet, Zoom o WhatsApp."),
                QStringLiteral("altavoz"), Tono::cuidado, false};
    }
    if (estado.pistaMuda) {
        return {AppModel::texto(MotivoFallo::PistaMuda{*estado.pistaMuda}),
                QStringLiteral("aviso"), Tono::cuidado, false};
    }
    if (estado.otrosCallados) {
        return {loc("No oigo a los demás. Si te están hablando, lo que dicen no se está grabando."),
                QStringLiteral("altavoz"), Tono::cuidado, true};
    }
    return {loc("Avisa a los demás de que estás grabando."), {}, Tono::secundario, false};
}

}  // namespace corro
