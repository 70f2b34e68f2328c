#include "CorroUI/Arranque/Diagnostico.h"
#include "CorroUI/Arranque/OndaPrueba.h"
#include "CorroUI/Arranque/PasoDondeVive.h"
#include "CorroUI/Arranque/PasoPermiso.h"
#include "CorroUI/Arranque/PieArranque.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/DoblesArranque.h"
#include "tests/fixtures/Esperar.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corro;
using arranque::Diagnostico;
using arranque::DiagnosticoPrueba;

namespace {

using P = PasoArranque;
using E = EstadoPermiso;
using T = DiagnosticoPrueba::Tipo;

class Pie : public pruebas::ConArranque {
protected:
    // Finishes a test with this result on the test step.
    void probar(ModeloArranque& m, ResultadoPrueba r) {
        grabadora->alProbar = [r](double) -> QCoro::Task<ResultadoPrueba> { co_return r; };
        m.ir(P::prueba);
        pruebas::esperar(m.empezarPrueba());
    }
};

PieArranque pie(bool cancelar, bool atras, bool atrasActivo, const char* saltar, const char* principal,
                bool principalActivo) {
    return {cancelar, atras, atrasActivo, saltar ? loc(saltar) : QString(), loc(principal), principalActivo};
}

// The footer of every step and state, first run and repeated.
TEST_F(Pie, BotonesDeCadaPaso) {
    struct Caso {
        const char* que;
        bool repitiendo;
        std::function<void(ModeloArranque&)> preparar;
        PieArranque esperado;
    };
    const auto en = [](P paso) { return [paso](ModeloArranque& m) { m.ir(paso); }; };
    const auto permiso = [this](P paso, E estado) {
        return [this, paso, estado](ModeloArranque& m) {
            permisos->estados[*permisoDe(paso)] = estado;
            m.ir(paso);
        };
    };
    const Caso casos[] = {
        {"bienvenida", false, en(P::bienvenida), pie(false, false, true, nullptr, "Empezar", true)},
        {"bienvenida repetida", true, en(P::bienvenida), pie(true, false, true, nullptr, "Empezar", true)},
        {"cuenta sin entrar", false, en(P::cuenta), pie(false, true, true, nullptr, "Continuar", false)},
        {"cuenta dentro", false,
         [this](ModeloArranque& m) {
             cuenta->poner(EstadoCuenta::Dentro{Usuario{QStringLiteral("u"), QStringLiteral("a@b.es"), {}}});
             m.ir(P::cuenta);
         },
         pie(false, true, true, nullptr, "Continuar", true)},
        {"micro concedido", false, permiso(P::microfono, E::concedido), pie(false, true, true, nullptr, "Continuar", true)},
        {"micro sin confirmar", false, permiso(P::microfono, E::sePideAlUsar),
         pie(false, true, true, "Lo hago luego", "Continuar", true)},
        {"audio rechazado", true, permiso(P::audioSistema, E::falta),
         pie(true, true, true, "Lo hago luego", "Continuar", true)},
        {"audio sin confirmar se resuelve en la prueba", false, permiso(P::audioSistema, E::sePideAlUsar),
         pie(false, true, true, nullptr, "Continuar", true)},
        {"pantalla sin X11", false, permiso(P::pantalla, E::falta), pie(false, true, true, "Ahora no", "Continuar", true)},
        {"avisos sin servicio", false, permiso(P::notificaciones, E::falta),
         pie(false, true, true, "Ahora no", "Continuar", true)},
        {"prueba sin empezar", false, en(P::prueba), pie(false, true, true, "Saltar la prueba", "Continuar", true)},
        {"prueba todo bien", false, [this](ModeloArranque& m) { probar(m, {0.4, 0.4, std::nullopt}); },
         pie(false, true, true, nullptr, "Continuar", true)},
        {"prueba con el micro mudo", false, [this](ModeloArranque& m) { probar(m, {0, 0.4, std::nullopt}); },
         pie(false, true, true, "Seguir sin la prueba", "Continuar", true)},
        {"prueba que no graba", false,
         [this](ModeloArranque& m) { probar(m, {0, 0, FalloCaptura(FalloCaptura::SinDispositivo{})}); },
         pie(false, true, true, "Seguir sin la prueba", "Continuar", true)},
        {"conectar sin ninguna IA", false, en(P::conectarIA), pie(false, true, true, "Ahora no", "Continuar", true)},
        {"conectar con una IA que ya ve", false,
         [this](ModeloArranque& m) {
             conexiones->poner(IAConectable::claudeCode, EstadoConexionIA::yaVeReuniones);
             m.ir(P::conectarIA);
         },
         pie(false, true, true, nullptr, "Continuar", true)},
        {"conectar con una IA sin uso", false,
         [this](ModeloArranque& m) {
             conexiones->poner(IAConectable::claude, EstadoConexionIA::conectadaSinUso);
             m.ir(P::conectarIA);
         },
         pie(false, true, true, "Ahora no", "Continuar", true)},
        {"dónde", false, en(P::dondeVive), pie(false, true, true, nullptr, "Continuar", true)},
        {"listo", false, en(P::listo), pie(false, true, true, nullptr, "Empezar a usar Tertulio", true)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        permisos->estados.clear();
        cuenta->poner(EstadoCuenta::SinEntrar{});
        conexiones->estados.clear();
        auto m = arranque(c.repitiendo);
        c.preparar(*m);
        EXPECT_EQ(PieArranque::de(*m), c.esperado);
    }
}

// While the test records, going back and on are greyed out and nothing can be skipped; in a
// repeated run "Cancelar" stays, also from another step.
TEST_F(Pie, MientrasGrabaLaPrueba) {
    bool suelta = false;
    grabadora->alProbar = [&](double) -> QCoro::Task<ResultadoPrueba> {
        while (!suelta) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return ResultadoPrueba{0.5, 0.5, std::nullopt};
    };
    auto m = arranque(true);
    m->ir(P::prueba);
    auto tarea = m->empezarPrueba();
    EXPECT_EQ(PieArranque::de(*m), pie(true, true, false, nullptr, "Continuar", false));
    m->ir(P::dondeVive);
    EXPECT_EQ(PieArranque::de(*m), pie(true, true, false, nullptr, "Continuar", true));
    suelta = true;
    pruebas::esperar(std::move(tarea));
    EXPECT_EQ(PieArranque::de(*m), pie(true, true, true, nullptr, "Continuar", true));
}

// 100 bars with 99 gaps of 1.5 points fill the strip; a bar's height goes with the square root
// of the level, from the middle, never under 1.5 points.
TEST(OndaPrueba, GeometriaDeLasBarras) {
    EXPECT_DOUBLE_EQ(OndaPrueba::anchoBarra(348.5), 2.0);
    EXPECT_DOUBLE_EQ(OndaPrueba::anchoBarra(100), 1.0);
    struct Caso {
        int indice;
        double nivel;
        QRectF esperado;
    };
    const Caso casos[] = {
        {0, 1.0, {0, 2, 2, 40}},
        {1, 0.25, {3.5, 12, 2, 20}},
        {99, 0.0, {346.5, 21.25, 2, 1.5}},
        {5, 1.7, {17.5, 2, 2, 40}},
        {5, -0.3, {17.5, 21.25, 2, 1.5}},
        {5, std::numeric_limits<double>::quiet_NaN(), {17.5, 21.25, 2, 1.5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.indice << " " << c.nivel);
        EXPECT_EQ(OndaPrueba::barra(c.indice, c.nivel, 348.5), c.esperado);
    }
}

TEST(OndaPrueba, LoQueDiceCadaPista) {
    using R = OndaPrueba::Resultado;
    struct Caso {
        const char* que;
        EstadoPrueba prueba;
        R mic;
        R sistema;
    };
    const Caso casos[] = {
        {"sin empezar", EstadoPrueba::SinEmpezar{}, R::esperando, R::esperando},
        {"grabando", EstadoPrueba::Grabando{}, R::escuchando, R::escuchando},
        {"micro en el umbral", EstadoPrueba::Terminada{{0.003, 0.0031, std::nullopt}}, R::mudo, R::bien},
        {"fallo con picos", EstadoPrueba::Terminada{{0.5, 0.5, FalloCaptura(FalloCaptura::SinDispositivo{})}}, R::fallo,
         R::fallo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(OndaPrueba::resultado(c.prueba, Pista::mic), c.mic);
        EXPECT_EQ(OndaPrueba::resultado(c.prueba, Pista::sistema), c.sistema);
    }
    EXPECT_TRUE(OndaPrueba::etiqueta(R::esperando).texto.isEmpty());
    EXPECT_EQ(OndaPrueba::textoResultado(R::esperando), loc("Sin probar"));
    EXPECT_EQ(OndaPrueba::etiqueta(R::mudo), (Rotulo{loc("Sin sonido"), QStringLiteral("altavoz"), Tono::precaucion}));
    EXPECT_EQ(OndaPrueba::textoResultado(R::fallo), loc("No graba"));
}

// A permission step offers a button only where it opens the desktop's settings that change the
// permission; otherwise it says what to do.
TEST(PasoPermiso, EstadoBotonYNota) {
    struct Caso {
        Permiso permiso;
        E estado;
        bool abreAjustes;
        Rotulo rotulo;
        bool conBoton;
        const char* empiezaLaNota;
    };
    const Rotulo permitido{loc("Permitido"), QStringLiteral("check"), Tono::positivo};
    const Rotulo noPeligro{loc("No permitido"), QStringLiteral("cerrar"), Tono::peligro};
    const Rotulo noPrecaucion{loc("No permitido"), QStringLiteral("cerrar"), Tono::precaucion};
    const Rotulo sinConfirmar{loc("Sin confirmar"), {}, Tono::secundario};
    const Caso casos[] = {
        {Permiso::microfono, E::concedido, true, permitido, false, nullptr},
        {Permiso::microfono, E::falta, true, noPeligro, true, "El servidor de sonido no deja grabar a Tertulio. Cámbialo"},
        {Permiso::microfono, E::falta, false, noPeligro, false, "El servidor de sonido no deja grabar a Tertulio. Mira la configuración"},
        {Permiso::microfono, E::sePideAlUsar, true, sinConfirmar, false, "No encuentro ningún micro"},
        {Permiso::audioSistema, E::falta, true, noPeligro, true, "El servidor de sonido"},
        {Permiso::audioSistema, E::sePideAlUsar, true, sinConfirmar, false, "Aún no he podido comprobar"},
        {Permiso::pantalla, E::falta, true, noPrecaucion, false, "Las capturas solo se pueden hacer en una sesión X11"},
        {Permiso::notificaciones, E::falta, true, noPrecaucion, true, "No hay ningún servicio de avisos en el escritorio. Cámbialo"},
        {Permiso::notificaciones, E::falta, false, noPrecaucion, false, "No hay ningún servicio de avisos en el escritorio. Arranca"},
        {Permiso::notificaciones, E::concedido, false, permitido, false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << texto(c.permiso).toStdString() << " " << int(c.estado) << " ajustes " << c.abreAjustes);
        const PasoPermiso vista = PasoPermiso::de(c.permiso, c.estado, c.abreAjustes);
        EXPECT_EQ(vista.titulo, PasoPermiso::tituloPaso(c.permiso));
        EXPECT_EQ(vista.estado, c.rotulo);
        EXPECT_EQ(vista.boton.isEmpty(), !c.conBoton);
        EXPECT_EQ(vista.ayudaBoton.isEmpty(), !c.conBoton);
        if (c.empiezaLaNota) {
            EXPECT_TRUE(vista.nota.startsWith(QString::fromUtf8(c.empiezaLaNota))) << vista.nota.toStdString();
        } else {
            EXPECT_TRUE(vista.nota.isEmpty());
        }
    }
}

// Every verdict's headline and whether it offers to repeat and to fix.
TEST(Diagnostico, TextosYBotones) {
    struct Caso {
        DiagnosticoPrueba d;
        const char* titulo;
        bool bien;
        const char* arreglar;
    };
    const Caso casos[] = {
        {DiagnosticoPrueba::de(T::todoBien), "Todo bien", true, nullptr},
        {DiagnosticoPrueba::de(T::sinDispositivo), "No encuentro el micro o el audio", false, nullptr},
        {DiagnosticoPrueba::de(T::otroFallo), "La prueba no ha salido", false, nullptr},
        {DiagnosticoPrueba::de(T::micMudo), "Tu micro no trae sonido", false, "Revisar el permiso"},
        {DiagnosticoPrueba::de(T::sistemaMudo), "El audio del ordenador no llega", false, "Revisar el permiso"},
        {DiagnosticoPrueba::de(T::todoMudo), "No llega ningún sonido", false, "Revisar el permiso"},
        {DiagnosticoPrueba::faltaPermiso(Permiso::audioSistema), "Falta un permiso", false, "Ir al permiso"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        const Diagnostico vista = Diagnostico::de(c.d);
        EXPECT_EQ(vista.titulo.texto, loc(c.titulo));
        EXPECT_EQ(vista.titulo.tono, c.bien ? Tono::positivo : Tono::precaucion);
        EXPECT_EQ(vista.repetir, !c.bien);
        EXPECT_EQ(vista.textoArreglar, c.arreglar ? loc(c.arreglar) : QString());
    }
    EXPECT_EQ(Diagnostico::de(DiagnosticoPrueba::faltaPermiso(Permiso::audioSistema)).detalle,
              QStringLiteral("Hace falta el permiso de «El audio del ordenador». Sin él no se puede grabar."));
}

// The dropped panel hangs centred under the icon while it fits, else 5 points from the right edge.
TEST(PasoDondeVive, Miniatura) {
    const double a = PasoDondeVive::altoMiniatura;
    const double b = PasoDondeVive::barraMiniatura;
    const QRectF estrecho = PasoDondeVive::panel(90, a, b);
    const QPointF icono = PasoDondeVive::icono(90, b);
    EXPECT_DOUBLE_EQ(estrecho.center().x(), icono.x() + 6);
    EXPECT_LT(estrecho.right(), 90 - 5);
    const QRectF ancho = PasoDondeVive::panel(190, a, b);
    EXPECT_DOUBLE_EQ(ancho.right(), 190 - 5);
    EXPECT_DOUBLE_EQ(ancho.top(), b + 3);
    EXPECT_DOUBLE_EQ(ancho.height(), a * 0.6);
    EXPECT_EQ(PasoDondeVive::llamada(200, a, b), QRectF(16, b + 14, 112, a * 0.58));
    EXPECT_EQ(PasoDondeVive::orbe(200, a), QPointF(174, a * 0.52));
}

// The closing page follows the choice just made.
TEST(PasoDondeVive, TextoDelFinal) {
    EXPECT_EQ(PasoDondeVive::textoListo(DondeVive::barraYFlotante),
              loc("Cuando empiece una reunión, pulsa el bicho de la bandeja del sistema o el que flota en la pantalla."));
    EXPECT_EQ(PasoDondeVive::textoListo(DondeVive::soloBarra),
              loc("Cuando empiece una reunión, pulsa el bicho de la bandeja del sistema, en la barra del escritorio."));
    EXPECT_NE(PasoDondeVive::titulo(DondeVive::barraYFlotante), PasoDondeVive::titulo(DondeVive::soloBarra));
}

}  // namespace
