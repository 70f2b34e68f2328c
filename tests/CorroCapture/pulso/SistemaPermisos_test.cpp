#include "CorroCapture/permisos/SistemaPermisos.h"

#include "Plataforma/Pantalla/Pantalla.h"

#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using corro::EstadoPermiso;
using corro::Permiso;
using corro::PermissionStatus;
using corro::SistemaPermisos;

namespace {

using namespace std::chrono_literals;

class PantallaFija final : public plataforma::Pantalla {
public:
    bool acceso = true;
    int preguntas = 0;
    bool accesoConcedido() const override {
        ++const_cast<PantallaFija*>(this)->preguntas;
        return acceso;
    }
    std::uint32_t displayDelRaton() const override { return displayPrincipal; }
    std::optional<QImage> fotografiar(std::uint32_t) const override { return std::nullopt; }
};

class RelojFijo final : public corro::Reloj {
public:
    QDateTime momento = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    QDateTime ahora() const override { return momento; }
};

// Sleeps no time; notes what was asked and lets the test decide what the screen says meanwhile.
class DormidorInmediato final : public corro::Dormidor {
public:
    std::vector<std::chrono::milliseconds> esperas;
    std::function<void()> alDormir;
    QCoro::Task<void> dormir(std::chrono::milliseconds espera, corro::Cancelacion) override {
        esperas.push_back(espera);
        if (alDormir) alDormir();
        co_return;
    }
};

struct Entorno {
    PantallaFija pantalla;
    RelojFijo reloj;
    DormidorInmediato dormidor;
    std::vector<Permiso> abiertos;
    std::unique_ptr<SistemaPermisos> crear(bool enSandbox = false) {
        return std::make_unique<SistemaPermisos>(enSandbox, pantalla, reloj, dormidor,
                                                 [this](Permiso permiso) { abiertos.push_back(permiso); });
    }
};

}  // namespace

// With the shared server (a microphone and an output) and a notification service on the bus,
// everything the program needs is there; the screen is what the session says.
TEST(SistemaPermisos, LoQueElSistemaDejaVer) {
    Entorno entorno;
    auto permisos = entorno.crear();
    QSignalSpy cambios(permisos.get(), &corro::Permisos::estadosCambiados);
    // The sound server's answers come from a reading of their own: undecided until it ends.
    EXPECT_EQ(permisos->estado(Permiso::microfono), EstadoPermiso::sePideAlUsar);
    EXPECT_EQ(permisos->estado(Permiso::pantalla), EstadoPermiso::concedido);
    entorno.pantalla.acceso = false;
    EXPECT_EQ(permisos->estado(Permiso::pantalla), EstadoPermiso::falta);
    ASSERT_TRUE(pruebas::esperarQue([&] {
        return permisos->estado(Permiso::notificaciones) == EstadoPermiso::concedido &&
            permisos->estado(Permiso::microfono) == EstadoPermiso::concedido;
    }));
    EXPECT_EQ(permisos->estado(Permiso::audioSistema), EstadoPermiso::concedido);
    // One change for the notification service, one for the sound server's reading.
    EXPECT_EQ(cambios.count(), 2);
    EXPECT_TRUE(entorno.abiertos.empty());
}

// The sound server is read at most every two seconds; asking for the system audio reads it
// afresh. Without a server nothing is claimed: undecided, never granted nor refused.
TEST(SistemaPermisos, AudioDelSistemaRecordadoDosSegundos) {
    Entorno entorno;
    std::optional<pruebas::ServidorPulsoPropio> servidor;
    servidor.emplace();
    auto permisos = entorno.crear();
    ASSERT_TRUE(pruebas::esperarQue([&] { return permisos->estado(Permiso::audioSistema) == EstadoPermiso::concedido; }));
    servidor->matar();
    entorno.reloj.momento = entorno.reloj.momento.addMSecs(1999);
    EXPECT_EQ(permisos->estado(Permiso::audioSistema), EstadoPermiso::concedido);
    EXPECT_EQ(permisos->estado(Permiso::microfono), EstadoPermiso::concedido);
    permisos->pedir(Permiso::audioSistema);
    ASSERT_TRUE(pruebas::esperarQue([&] { return permisos->estado(Permiso::audioSistema) == EstadoPermiso::sePideAlUsar; }));
    EXPECT_EQ(permisos->estado(Permiso::microfono), EstadoPermiso::sePideAlUsar);
    EXPECT_TRUE(entorno.abiertos.empty());

    servidor->arrancar();
    entorno.reloj.momento = entorno.reloj.momento.addMSecs(1999);
    EXPECT_EQ(permisos->estado(Permiso::audioSistema), EstadoPermiso::sePideAlUsar);
    entorno.reloj.momento = entorno.reloj.momento.addMSecs(1);
    EXPECT_TRUE(pruebas::esperarQue([&] { return permisos->estado(Permiso::audioSistema) == EstadoPermiso::concedido; }));
}

// A server that turns the program away is a refusal: asking opens the sound settings instead.
TEST(SistemaPermisos, ServidorQueRechazaEsFalta) {
    Entorno entorno;
    pruebas::ServidorPulsoPropio servidor(true);
    auto permisos = entorno.crear();
    plataforma::ConsultaPulso consulta;
    EXPECT_EQ(corro::AudioCapturePermission(consulta).status(), PermissionStatus::denied);
    EXPECT_FALSE(pruebas::esperar(corro::AudioCapturePermission(consulta).request()));
    ASSERT_TRUE(pruebas::esperarQue([&] { return permisos->estado(Permiso::microfono) == EstadoPermiso::falta; }));
    EXPECT_EQ(permisos->estado(Permiso::audioSistema), EstadoPermiso::falta);
    permisos->pedir(Permiso::microfono);
    permisos->pedir(Permiso::audioSistema);
    EXPECT_TRUE(pruebas::esperarQue([&] { return entorno.abiertos.size() == 2; }));
    EXPECT_EQ(entorno.abiertos, (std::vector{Permiso::microfono, Permiso::audioSistema}));
}

// A microphone that is only a monitor is no microphone: undecided, and asking opens nothing.
TEST(SistemaPermisos, SinMicrofonoNoHayMicrofono) {
    Entorno entorno;
    pruebas::ServidorPulsoPropio servidor;
    pruebas::pactl({QStringLiteral("set-default-source"), QStringLiteral("altavoz.monitor")});
    auto permisos = entorno.crear();
    ASSERT_TRUE(pruebas::esperarQue([&] { return permisos->estado(Permiso::audioSistema) == EstadoPermiso::concedido; }));
    EXPECT_EQ(permisos->estado(Permiso::microfono), EstadoPermiso::sePideAlUsar);
    permisos->pedir(Permiso::microfono);
    EXPECT_TRUE(entorno.abiertos.empty());
}

// In a sandbox the system audio stays undecided; the first request opens nothing, the second
// the settings.
TEST(SistemaPermisos, EnCajaDeArena) {
    Entorno entorno;
    auto permisos = entorno.crear(true);
    EXPECT_EQ(permisos->estado(Permiso::audioSistema), EstadoPermiso::sePideAlUsar);
    permisos->pedir(Permiso::audioSistema);
    EXPECT_TRUE(entorno.abiertos.empty());
    permisos->pedir(Permiso::audioSistema);
    EXPECT_EQ(entorno.abiertos, std::vector{Permiso::audioSistema});
    EXPECT_EQ(permisos->estado(Permiso::audioSistema), EstadoPermiso::sePideAlUsar);
}

// Asking for the screen waits 1.2 s and opens the settings only when it is still missing.
TEST(SistemaPermisos, PedirPantalla) {
    struct Caso {
        const char* nombre;
        bool concedidaAlFinal;
        std::vector<Permiso> abiertos;
    };
    const Caso casos[] = {{"concedida durante la espera", true, {}}, {"sigue faltando", false, {Permiso::pantalla}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Entorno entorno;
        entorno.pantalla.acceso = false;
        entorno.dormidor.alDormir = [&] { entorno.pantalla.acceso = caso.concedidaAlFinal; };
        auto permisos = entorno.crear();
        permisos->pedir(Permiso::pantalla);
        EXPECT_EQ(entorno.dormidor.esperas, std::vector{std::chrono::milliseconds(1200)});
        EXPECT_EQ(entorno.abiertos, caso.abiertos);
    }
}

TEST(SistemaPermisos, AjustesDelEscritorio) {
    EXPECT_TRUE(SistemaPermisos::ajustes(Permiso::pantalla).isEmpty());
    EXPECT_EQ(SistemaPermisos::ajustes(Permiso::microfono), SistemaPermisos::ajustes(Permiso::audioSistema));
    EXPECT_EQ(SistemaPermisos::ajustes(Permiso::notificaciones).constFirst(),
              (QStringList{QStringLiteral("gnome-control-center"), QStringLiteral("notifications")}));
}

// The onboarding offers a settings button only when one of those programs is installed.
TEST(SistemaPermisos, SabeSiHayAjustesQueAbrir) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    Entorno entorno;
    auto permisos = entorno.crear();
    EXPECT_FALSE(permisos->abreAjustes(Permiso::microfono));
    QFile programa(bin.filePath(QStringLiteral("pavucontrol")));
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.write("#!/bin/sh\n");
    programa.close();
    programa.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(permisos->abreAjustes(Permiso::microfono));
    EXPECT_TRUE(permisos->abreAjustes(Permiso::audioSistema));
    EXPECT_FALSE(permisos->abreAjustes(Permiso::notificaciones));
    EXPECT_FALSE(permisos->abreAjustes(Permiso::pantalla));
    qputenv("PATH", path);
}
