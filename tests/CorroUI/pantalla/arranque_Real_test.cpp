// The onboarding in a real window over the real parts: the recorder on a sound server of the
// test's own with tones played into its sources, the permissions as this session has them, and
// the e-mail code sign-in against the stand-in server.
#include "CorroCapture/grabadora/GrabadoraNativa.h"
#include "CorroCapture/permisos/SistemaPermisos.h"
#include "CorroUI/Arranque/PasoDondeVive.h"
#include "Plataforma/Pantalla/PantallaX11.h"
#include "tests/CorroUI/ModeloConServidor.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/SonidoPrueba.h"
#include "tests/CorroUI/pantalla/PanelArranque.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace corro;
using namespace std::chrono_literals;
using prueba::VentanaDePrueba;
using pruebas::RespuestaGuion;

namespace {

using P = PasoArranque;

const QJsonObject kUsuario{{"id", "u1"}, {"correo", "ana@empresa.es"}, {"nombre", "Ana"}};

class ArranqueReal : public pruebas::ConServidorPrueba {
protected:
    // The server's account actions: any address gets a code, and "123456" opens the session.
    void guionDeCuenta() {
        servidor.manejar(QStringLiteral("codigo_pedir"), [](const pruebas::PeticionRecibida&) { return RespuestaGuion::json(200, {}); });
        servidor.manejar(QStringLiteral("codigo_entrar"), [](const pruebas::PeticionRecibida& p) {
            if (p.json().value(QStringLiteral("codigo")) != QStringLiteral("123456"))
                return RespuestaGuion::error(401, QStringLiteral("codigo_mal"), {{"motivo", "expired"}});
            return RespuestaGuion::json(200, {{"licencia", "lic-1"}, {"usuario", kUsuario}});
        });
        servidor.manejar(QStringLiteral("yo"), [](const pruebas::PeticionRecibida&) {
            return RespuestaGuion::json(200, {{"usuario", kUsuario}, {"licenciaId", "L1"}});
        });
    }

    // Goes on from a permission step with whichever button the session's state offers.
    static void seguir(VentanaDePrueba& v) { v.pulsar(v.visible("principal") ? "principal" : "saltar"); }
    static bool seMueve(const QList<double>& onda) {
        return std::any_of(onda.cbegin(), onda.cend(), [](double v) { return v > 0.05; });
    }
};

TEST_F(ArranqueReal, PrimeraVezYPruebaConElMicroCallado) {
    pruebas::ServidorPulsoPropio sonido;
    licencia = std::make_shared<pruebas::LicenciaEnMemoria>();
    guionDeCuenta();
    preferencias->quitar(QString::fromLatin1(ModeloArranque::terminadoKey));
    plataforma::PantallaX11 pantalla;
    DormidorReal dormidorReal;
    RelojSistema relojSistema;
    Dependencias d = conServidor();
    d.grabadora = std::make_shared<GrabadoraNativa>(plataforma::CarpetasXdg::trozos(), 60.0, pantalla, dormidorReal, relojSistema);
    d.permisos = std::make_shared<SistemaPermisos>(false, pantalla, relojSistema, dormidorReal);
    AppModel app(d, preferencias);
    ASSERT_TRUE(app.arranque());
    {
        VentanaDePrueba v(pruebas::kPanelArranque, {{QStringLiteral("modelo"), QVariant::fromValue(app.arranque())}}, {420, 640});
        ASSERT_TRUE(v.cargada());
        ModeloArranque* m = app.arranque();
        v.pulsar("principal");

        // The account, by e-mailed code against the stand-in server.
        ASSERT_EQ(m->paso(), P::cuenta);
        v.escribir("campoCorreo", QStringLiteral("ana@empresa.es"));
        v.pulsar("mandarCodigo");
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("caraCodigo"); }));
        ASSERT_EQ(servidor.peticionesDe(QStringLiteral("codigo_pedir")).size(), 1);
        EXPECT_EQ(servidor.peticionesDe(QStringLiteral("codigo_pedir"))[0].json().value(QStringLiteral("correo")),
                  QStringLiteral("ana@empresa.es"));
        v.escribir("campoCodigo", QStringLiteral("123456"));
        v.pulsar("entrar");
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("tarjetaDentro"); }));
        EXPECT_EQ(v.texto("correoDentro"), QStringLiteral("ana@empresa.es"));
        // The name field, as in the settings: the account's name, changed on the server.
        servidor.manejar(QStringLiteral("ajustes_cambiar"), [](const pruebas::PeticionRecibida& p) {
            QJsonObject usuario = kUsuario;
            usuario.insert(QStringLiteral("nombre"), p.json().value(QStringLiteral("nombre")));
            return RespuestaGuion::json(200, {{"usuario", usuario}});
        });
        ASSERT_NE(v.mostrado("campoNombre"), nullptr);
        EXPECT_EQ(v.item(QStringLiteral("campoNombre"))->property("text").toString(), QStringLiteral("Ana"));
        EXPECT_FALSE(v.item(QStringLiteral("guardarNombre"))->isEnabled());
        v.escribir("campoNombre", QStringLiteral(" Gil"));
        v.pulsar("guardarNombre");
        ASSERT_TRUE(pruebas::esperarQue([&] { return servidor.peticionesDe(QStringLiteral("ajustes_cambiar")).size() == 1; }));
        EXPECT_EQ(servidor.peticionesDe(QStringLiteral("ajustes_cambiar"))[0].json().value(QStringLiteral("nombre")),
                  QStringLiteral("Ana Gil"));
        EXPECT_TRUE(pruebas::esperarQue([&] {
            return v.item(QStringLiteral("lineaNombre"))->property("texto") == loc("Guardado. Las próximas actas te llamarán así.");
        }));
        pruebas::fotoArranque(v, QStringLiteral("real-cuenta-dentro"));
        v.pulsar("principal");

        // The sound server lets us in and has both devices: nothing to do on those two steps.
        ASSERT_EQ(m->paso(), P::microfono);
        EXPECT_EQ(m->estado(Permiso::microfono), EstadoPermiso::concedido);
        EXPECT_TRUE(v.visible("principal"));
        pruebas::fotoArranque(v, QStringLiteral("real-permiso-microfono"));
        v.pulsar("principal");
        EXPECT_EQ(m->estado(Permiso::audioSistema), EstadoPermiso::concedido);
        v.pulsar("principal");
        ASSERT_EQ(m->paso(), P::pantalla);
        seguir(v);
        ASSERT_EQ(m->paso(), P::notificaciones);
        seguir(v);

        // Five seconds with a tone in each source: both meters move, and all is well.
        ASSERT_EQ(m->paso(), P::prueba);
        {
            pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
            pruebas::Tono micro(QStringLiteral("microfuente"), 1000, 0.3);
            v.pulsar("empezarPrueba");
            ASSERT_TRUE(pruebas::esperarQue([&] { return seMueve(m->ondaMic()) && seMueve(m->ondaSistema()); }, 5s));
            pruebas::fotoArranque(v, QStringLiteral("real-grabando"));
            ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("diagnostico"); }, 20s));
        }
        EXPECT_EQ(v.texto("tituloVeredicto"), loc("Todo bien"));
        pruebas::fotoArranque(v, QStringLiteral("real-todo-bien"));
        v.pulsar("principal");

        ASSERT_EQ(m->paso(), P::conectarIA);
        seguir(v);
        ASSERT_EQ(m->paso(), P::dondeVive);
        v.clic(v.item(QStringLiteral("opcion1")));
        v.pulsar("principal");
        ASSERT_EQ(m->paso(), P::listo);
        EXPECT_EQ(v.texto("textoListo"), PasoDondeVive::textoListo(DondeVive::soloBarra));
        v.pulsar("principal");
    }
    // "Tray only" reached the application and its preferences; the onboarding is over.
    EXPECT_EQ(app.arranque(), nullptr);
    EXPECT_EQ(app.dondeVive(), DondeVive::soloBarra);
    EXPECT_EQ(preferencias->texto(QString::fromLatin1(claveDondeVive)), QStringLiteral("barra"));
    EXPECT_FALSE(ModeloArranque::hayQueEnsenar(*preferencias));

    // Again from the orb's menu, straight to the test, with nothing said into the microphone.
    app.restartOnboarding();
    ASSERT_TRUE(app.arranque());
    VentanaDePrueba v(pruebas::kPanelArranque, {{QStringLiteral("modelo"), QVariant::fromValue(app.arranque())}}, {420, 640});
    ModeloArranque* m = app.arranque();
    v.clic(v.item(QStringLiteral("marca6")));
    ASSERT_EQ(m->paso(), P::prueba);
    v.pulsar("empezarPrueba");
    ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("diagnostico"); }, 20s));
    EXPECT_EQ(v.texto("tituloVeredicto"), loc("Tu micro no trae sonido"));
    EXPECT_EQ(v.texto("arreglar"), loc("Revisar el permiso"));
    EXPECT_FALSE(seMueve(m->ondaMic()));
    // The verdict and its buttons are scrolled into view, above the foot.
    QQuickItem* desplazable = v.item(QStringLiteral("contenidoPaso"));
    for (const char* boton : {"probarOtraVez", "arreglar"}) {
        QQuickItem* b = v.item(QString::fromLatin1(boton));
        EXPECT_TRUE(pruebas::esperarQue([&] {
            const QRectF r = b->mapRectToItem(desplazable, QRectF(0, 0, b->width(), b->height()));
            return r.top() >= 0 && r.bottom() <= desplazable->height();
        })) << boton;
    }
    pruebas::fotoArranque(v, QStringLiteral("real-micro-callado"));
    {
        // This desktop's sound settings, a program of the test's own found first on the path:
        // started with its arguments, the verdict staying on screen.
        const QString carpeta = hogar.ruta() + QStringLiteral("/programas");
        const QString marca = hogar.ruta() + QStringLiteral("/ajustes-abiertos");
        QDir().mkpath(carpeta);
        QFile programa(carpeta + QStringLiteral("/pavucontrol"));
        ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
        programa.write("#!/bin/sh\necho \"abierto $*\" > \"" + marca.toUtf8() + "\"\n");
        programa.close();
        programa.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray camino = qgetenv("PATH");
        qputenv("PATH", carpeta.toUtf8() + ':' + camino);
        v.pulsar("arreglar");
        EXPECT_TRUE(pruebas::esperarQue([&] { return QFileInfo::exists(marca); }, 30s));
        EXPECT_EQ(m->paso(), P::prueba);
        EXPECT_TRUE(v.visible("diagnostico"));
        // Without any of them (a path with none), the permission's step says where to look.
        qputenv("PATH", hogar.ruta().toUtf8());
        v.pulsar("arreglar");
        qputenv("PATH", camino);
    }
    EXPECT_EQ(m->paso(), P::microfono);
    v.pulsar("cancelar");
    EXPECT_EQ(app.arranque(), nullptr);
}

}  // namespace
