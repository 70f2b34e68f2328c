// The processing screen's bar and rows, from the meeting under way and its progress.
#include "CorroUI/pantallas/ProcesandoModelo.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"

using namespace corro;

namespace {

using E = Procesado::EstadoFila;
using P = PasoProcesado;

TEST(Procesado, Avance) {
    struct Caso {
        const char* nombre;
        bool subiendo;
        std::optional<Subida> subida;
        ProgresoProcesado progreso;
        const char* porcentaje;
    };
    const Caso casos[] = {
        {"3 de 10 trozos subidos", true, Subida{3, 10}, {}, "5 %"},
        {"0 de 4: al menos 0,05", true, Subida{0, 4}, {}, "1 %"},
        {"sin trozos conocidos", true, std::nullopt, {}, "5 %"},
        {"todos subidos, aún subiendo", true, Subida{4, 4}, {}, "17 %"},
        {"nada hecho ni en marcha", false, Subida{4, 4}, {}, "17 %"},
        {"dos hechos y el tercero en marcha", false, std::nullopt, {{P::transcribir, P::atribuir}, P::acta, {}}, "58 %"},
        {"los cinco hechos", false, std::nullopt, {{P::transcribir, P::atribuir, P::acta, P::preguntas, P::cerrar}, {}, {}},
         "100 %"},
        {"los cinco y uno en marcha: nunca más de 100", false, std::nullopt,
         {{P::transcribir, P::atribuir, P::acta, P::preguntas, P::cerrar}, P::cerrar, {}}, "100 %"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Procesado::porcentaje(Procesado::avance(c.subiendo, c.subida, c.progreso)), QString::fromUtf8(c.porcentaje));
    }
}

TEST(Procesado, TituloDeLaSubida) {
    EXPECT_EQ(Procesado::tituloSubida(Subida{0, 1}), loc("Subiendo el audio"));
    EXPECT_EQ(Procesado::tituloSubida(std::nullopt), loc("Subiendo el audio"));
    EXPECT_EQ(Procesado::tituloSubida(Subida{3, 10}), locf("Subiendo el audio: %lld de %lld", {qint64(3), qint64(10)}));
}

class Procesando : public pruebas::ConModelo {
protected:
    std::vector<E> estados(const ProcesandoModelo& p) {
        std::vector<E> r;
        for (const auto& f : p.filasDePasos()) r.push_back(f.estado);
        return r;
    }
};

TEST_F(Procesando, FilasAlFallar) {
    const Trozo subido{{}, Pista::mic, 0, QUrl::fromLocalFile(QStringLiteral("/x/mic-0000.aac")), 60, true};
    const Trozo sinSubir{{}, Pista::sistema, 0, QUrl::fromLocalFile(QStringLiteral("/x/sistema-0000.aac")), 60, false};
    struct Caso {
        const char* nombre;
        FaseReunion fase;
        bool conPendientes;
        ProgresoProcesado progreso;
        std::vector<E> filas;
        bool reintentar;
    };
    const MotivoFallo red = MotivoFallo::SinRed{};
    const Caso casos[] = {
        {"subiendo", FaseReunion::Subiendo{}, true, {}, {E::enCurso, E::pendiente, E::pendiente, E::pendiente, E::pendiente, E::pendiente}, false},
        {"fallida con trozos sin subir", FaseReunion::Fallida{red}, true, {},
         {E::fallo, E::pendiente, E::pendiente, E::pendiente, E::pendiente, E::pendiente}, true},
        {"fallida procesando", FaseReunion::Fallida{MotivoFallo::Servidor{QStringLiteral("roto")}}, false,
         {{P::transcribir, P::atribuir}, P::acta, {}},
         {E::hecho, E::hecho, E::hecho, E::fallo, E::pendiente, E::pendiente}, true},
        {"procesando", FaseReunion::Procesando{}, false, {{P::transcribir}, P::atribuir, {}},
         {E::hecho, E::hecho, E::enCurso, E::pendiente, E::pendiente, E::pendiente}, false},
        {"pista muda: sin reintentar", FaseReunion::Fallida{MotivoFallo::PistaMuda{Pista::sistema}}, false, {},
         {E::hecho, E::pendiente, E::pendiente, E::pendiente, E::pendiente, E::pendiente}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto m = crear(dependencias());
        Reunion r = pruebas::reunionEn(FaseReunion::Grabando{});
        Trozo a = subido;
        a.reunion = r.id();
        r.apuntar(a);
        if (c.conPendientes) {
            Trozo b = sinSubir;
            b.reunion = r.id();
            r.apuntar(b);
        }
        if (c.fase.es<FaseReunion::Fallida>()) {
            r.pasar(c.fase);
        } else {
            r.pasar(FaseReunion::Subiendo{});
            if (!c.fase.es<FaseReunion::Subiendo>()) r.pasar(c.fase);
        }
        m->setEnCurso(r);
        m->setProgreso(c.progreso);
        ProcesandoModelo p;
        p.setApp(m.get());
        EXPECT_EQ(estados(p), c.filas);
        EXPECT_EQ(p.conReintentar(), c.reintentar);
        const bool fallida = c.fase.es<FaseReunion::Fallida>();
        EXPECT_EQ(p.conFallo(), fallida);
        EXPECT_EQ(p.encabezado(), fallida ? loc("El acta no ha salido") : loc("Preparando el acta"));
        if (const auto* f = c.fase.como<FaseReunion::Fallida>()) {
            EXPECT_EQ(p.textoFallo(), AppModel::texto(f->motivo));
        }
    }
}

TEST_F(Procesando, DescartarPideConfirmacion) {
    auto m = crear(dependencias());
    m->setEnCurso(pruebas::reunionEn(FaseReunion::Fallida{MotivoFallo::SinRed{}}));
    ProcesandoModelo p;
    p.setApp(m.get());
    p.pedirDescartar();
    EXPECT_TRUE(p.confirmandoDescartar());
    EXPECT_TRUE(m->enCurso().has_value());
    p.setConfirmandoDescartar(false);
    EXPECT_TRUE(m->enCurso().has_value());
    p.pedirDescartar();
    p.descartar();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }));
    EXPECT_FALSE(p.confirmandoDescartar());
    EXPECT_FALSE(p.conReunion());
}

}  // namespace
