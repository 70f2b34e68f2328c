// The model with the real recorder on a sound server of the test's own, which the test kills: a
// start that fails leaves no meeting behind, and a recording that loses both sources at once
// says within two seconds that it is reconnecting them, without any "solo" notice.
#include "CorroCloud/PiezasNube.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/modelo/VigiaAvisosGrabacion.h"
#include "CorroUI/textos/Textos.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroUI/DoblesModelo.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QDir>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace corro;
using namespace std::chrono_literals;

namespace {

// A launch of the program over the temporary home: the real recorder, the offline server parts
// (which keep their meetings in the data folder) and a notifier that keeps what it is sent.
struct Programa {
    Programa()
        : grabadora(std::make_shared<GrabadoraNativa>(plataforma::CarpetasXdg::trozos(), 1.0, pantalla, dormidor, reloj)),
          preferencias(std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias())),
          piezas(PiezasNube::montar({"web", "1.0", "7", "pc"}, std::nullopt, *preferencias, &red, {},
                                    std::make_shared<pruebas::LicenciaEnMemoria>(QStringLiteral("licencia-de-prueba")))) {
        Dependencias d;
        d.grabadora = grabadora;
        d.nube = piezas.nube;
        d.cuenta = piezas.cuenta;
        d.conexiones = piezas.conexiones;
        d.extras = ExtrasNube::de(piezas);
        modelo = std::make_unique<AppModel>(d, preferencias);
        modelo->setNotificador(notificador);
    }

    QStringList notas(const QString& prefijo) const {
        QStringList ids;
        for (const AvisoSistema& a : notificador->enviados) {
            if (a.id.startsWith(prefijo)) ids << a.id + QStringLiteral(": ") + a.titulo;
        }
        return ids;
    }

    pruebas::SinPantalla pantalla;
    DormidorReal dormidor;
    RelojSistema reloj;
    QNetworkAccessManager red;
    std::shared_ptr<GrabadoraNativa> grabadora;
    std::shared_ptr<plataforma::Preferencias> preferencias;
    PiezasNube piezas;
    std::shared_ptr<pruebas::NotificadorPrueba> notificador = std::make_shared<pruebas::NotificadorPrueba>();
    std::unique_ptr<AppModel> modelo;
};

// The meetings the offline server keeps, one file each.
QStringList guardadas() {
    return QDir(plataforma::CarpetasXdg::provisional()).entryList({QStringLiteral("*.json")}, QDir::Files);
}

TEST(SonidoPerdido, UnArranqueFallidoNoDejaReunion) {
    pruebas::HogarTemporal hogar;
    pruebas::ServidorPulsoPropio servidor;
    servidor.arrancar();
    servidor.matar();
    {
        Programa programa;
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            pruebas::esperar(programa.modelo->grabar());
            EXPECT_FALSE(programa.modelo->enCurso());
            EXPECT_FALSE(programa.modelo->aviso().isEmpty());
            EXPECT_TRUE(pruebas::esperarQue([] { return guardadas().isEmpty(); })) << guardadas().join(u' ').toStdString();
        }
        EXPECT_TRUE(programa.modelo->reuniones().isEmpty());
    }
    // Launched again: nothing comes back.
    Programa otra;
    pruebas::esperarQue([] { return false; }, 500ms);
    EXPECT_TRUE(guardadas().isEmpty()) << guardadas().join(u' ').toStdString();
    EXPECT_TRUE(otra.modelo->reuniones().isEmpty());
    EXPECT_FALSE(otra.modelo->enCurso());
}

TEST(SonidoPerdido, SinLasDosFuentesNoHayAvisoDeSoloUna) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::HogarTemporal hogar;
    pruebas::ServidorPulsoPropio servidor;
    servidor.arrancar();
    std::optional<pruebas::Tono> altavoz(std::in_place, QStringLiteral("altavoz"), 440, 0.5);
    std::optional<pruebas::Tono> micro(std::in_place, QStringLiteral("microfuente"), 1000, 0.3);
    // The remount loop at its own pace: a server that dies is told at the first failed attempt.
    Programa programa;
    AppModel& m = *programa.modelo;
    pruebas::esperar(m.grabar());
    ASSERT_TRUE(m.grabando());

    const auto muerte = std::chrono::steady_clock::now();
    servidor.matar();
    altavoz.reset();
    micro.reset();
    const QSet<Pista> ambas{Pista::mic, Pista::sistema};
    ASSERT_TRUE(pruebas::esperarQue([&] { return programa.grabadora->pistasCaidas() == ambas; }, 10s));
    const auto dicho = std::chrono::steady_clock::now() - muerte;
    EXPECT_LE(dicho, 2s) << std::chrono::duration_cast<std::chrono::milliseconds>(dicho).count() << " ms";
    // The recording's own state says what happens, and keeps saying it while they stay lost,
    // well past the wait after which a single lost source is noticed.
    EXPECT_EQ(AppModel::textoPistasCaidas(programa.grabadora->pistasCaidas()),
              loc("Reconectando tu micro y el audio del ordenador. La grabación sigue."));
    pruebas::esperarQue([] { return false; }, std::chrono::milliseconds(3 * VigiaAvisosGrabacion::asentarseMs));
    EXPECT_EQ(programa.grabadora->pistasCaidas(), ambas);
    EXPECT_TRUE(m.grabando());
    EXPECT_EQ(programa.notas(QStringLiteral("caida-")), QStringList{});

    servidor.arrancar();
    ASSERT_TRUE(pruebas::esperarQue([&] { return programa.grabadora->pistasCaidas().isEmpty(); }, 10s));
    pruebas::esperar(m.terminar());
}

}  // namespace
