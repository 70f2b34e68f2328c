#include "CorroUI/ajustes/AbrirAlIniciar.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "Plataforma/Sesion/ElementoInicio.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using corro::AbrirAlIniciar;
using plataforma::ElementoInicio;

namespace {

class AlIniciar : public ::testing::Test {
protected:
    pruebas::HogarTemporal hogar;
    plataforma::Preferencias preferencias{plataforma::CarpetasXdg::preferencias()};
    QString clave = QString::fromLatin1(AbrirAlIniciar::claveDeSerie);

    std::optional<bool> deSerie() const { return preferencias.booleano(clave); }
    void autostartOcupado() { pruebas::escribir(hogar.configuracion() + "/autostart", "no soy una carpeta"); }
};

TEST_F(AlIniciar, LaPrimeraVezDesdeUnaCopiaInstaladaSeEnciendeSolo) {
    struct Caso {
        const char* nombre;
        QString programa;
        std::optional<bool> antes;
        bool registrado;
        std::optional<bool> despues;
    };
    const Caso casos[] = {
        {"desde el árbol de compilación", hogar.ruta() + "/src/build/Tertulio/tertulio", std::nullopt, false, std::nullopt},
        {"desde descargas", hogar.ruta() + "/Descargas/tertulio", false, false, false},
        {"instalada en /usr", "/usr/bin/tertulio", std::nullopt, true, true},
        {"instalada en ~/.local", hogar.ruta() + "/.local/bin/tertulio", false, true, true},
        {"ya se hizo una vez", "/usr/bin/tertulio", true, false, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ElementoInicio::quitar();
        preferencias.poner(clave, caso.antes ? QJsonValue(*caso.antes) : QJsonValue(QJsonValue::Undefined));
        AbrirAlIniciar::aplicarPorDefecto(preferencias, caso.programa);
        EXPECT_EQ(ElementoInicio::activo(), caso.registrado);
        EXPECT_EQ(deSerie(), caso.despues);
    }
}

// A registration that fails at start is not tried again: the user has the switch.
TEST_F(AlIniciar, UnFalloAlArrancarNoSeReintenta) {
    autostartOcupado();
    AbrirAlIniciar::aplicarPorDefecto(preferencias, "/usr/bin/tertulio");
    EXPECT_EQ(deSerie(), true);
    QFile::remove(hogar.configuracion() + "/autostart");
    AbrirAlIniciar::aplicarPorDefecto(preferencias, "/usr/bin/tertulio");
    EXPECT_FALSE(ElementoInicio::activo());
}

TEST_F(AlIniciar, ElInterruptorEnseñaLoQueHayDeVerdad) {
    AbrirAlIniciar interruptor;
    interruptor.setPrograma("/usr/bin/tertulio");
    QSignalSpy cambios(&interruptor, &AbrirAlIniciar::cambiado);
    EXPECT_FALSE(interruptor.activo());
    interruptor.cambiar(true);
    EXPECT_TRUE(interruptor.activo());
    EXPECT_TRUE(interruptor.error().isEmpty());
    EXPECT_TRUE(AbrirAlIniciar().activo());
    interruptor.cambiar(false);
    EXPECT_FALSE(interruptor.activo());
    EXPECT_FALSE(QFile::exists(ElementoInicio::ruta()));

    // The desktop refuses: the failure line, the switch back to what is there; flipping again
    // clears the line first.
    QDir(hogar.configuracion() + "/autostart").removeRecursively();
    autostartOcupado();
    interruptor.cambiar(true);
    EXPECT_FALSE(interruptor.activo());
    EXPECT_FALSE(interruptor.error().isEmpty());
    QFile::remove(hogar.configuracion() + "/autostart");
    interruptor.cambiar(true);
    EXPECT_TRUE(interruptor.activo());
    EXPECT_TRUE(interruptor.error().isEmpty());
    EXPECT_EQ(cambios.size(), 4);
}

}  // namespace
