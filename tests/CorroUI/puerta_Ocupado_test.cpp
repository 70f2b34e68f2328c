// When a meeting keeps the version gate and the self-updater from closing over the application.
#include "tests/CorroUI/ModeloDePrueba.h"

using namespace corro;

namespace {

class OcupadoParaActualizar : public pruebas::ConModelo {};

TEST_F(OcupadoParaActualizar, GrabarSubirOProcesarLoImpiden) {
    using E = EstadoGrabadora;
    struct Caso {
        const char* nombre;
        E grabadora;
        std::optional<FaseReunion> fase;
        bool ocupado;
    };
    const Caso casos[] = {
        {"nada en marcha", E::Parada{}, std::nullopt, false},
        {"la grabadora graba sin reunión apuntada", E::Grabando{QDateTime::currentDateTimeUtc()}, std::nullopt, true},
        {"las fuentes arrancan, sin reunión", E::Preparando{}, std::nullopt, false},
        {"reunión preparada", E::Preparando{}, FaseReunion::Preparada{}, true},
        {"reunión grabando", E::Parada{}, FaseReunion::Grabando{}, true},
        {"reunión subiendo", E::Parada{}, FaseReunion::Subiendo{}, true},
        {"reunión procesando", E::Parada{}, FaseReunion::Procesando{}, true},
        {"acta lista", E::Parada{}, FaseReunion::Lista{}, false},
        {"reunión fallida", E::Parada{}, FaseReunion::Fallida{MotivoFallo::SinRed{}}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto modelo = crear(dependencias());
        grabadora->ponerEstado(c.grabadora);
        if (c.fase) modelo->setEnCurso(pruebas::reunionEn(*c.fase));
        EXPECT_EQ(modelo->ocupadoParaActualizar(), c.ocupado);
    }
}

}  // namespace
