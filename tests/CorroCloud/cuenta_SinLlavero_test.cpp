#include "CorroCloud/cuenta/LlaveroLicencia.h"
#include "CorroCore/CorroLanguage.h"
#include "tests/fixtures/Esperar.h"

#include <QUuid>

#include <gtest/gtest.h>

using corro::LlaveroLicencia;

namespace {

// With no Secret Service to talk to, storing fails with the keyring's own reason and nothing is
// written anywhere else; reading says that it failed, which is not a signed-out user.
TEST(SinLlavero, GuardarFallaConUnErrorClaro) {
    const QByteArray previo = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tertulio-bus");
    LlaveroLicencia llavero(QStringLiteral("ai.brumaria.tertulio.pruebas"), QUuid::createUuid().toString());
    try {
        pruebas::esperar(llavero.guardarSinBloquear(QStringLiteral("secreto")));
        ADD_FAILURE() << "se ha guardado sin llavero";
    } catch (const LlaveroLicencia::ErrorLlavero& e) {
        EXPECT_EQ(e.tipo(), LlaveroLicencia::ErrorLlavero::Tipo::llavero);
        EXPECT_TRUE(e.descripcion().startsWith(corro::CorroLanguage::pick(
            QStringLiteral("El llavero del sistema no ha dejado guardar la sesión: "),
            QStringLiteral("The system keyring did not let the session be stored: "))));
        EXPECT_GT(e.descripcion().size(), 60);
        EXPECT_FALSE(e.descripcion().contains(QStringLiteral("secreto")));
    }
    EXPECT_THROW(pruebas::esperar(llavero.leerSinBloquear()), LlaveroLicencia::ErrorLlavero);
    qputenv("DBUS_SESSION_BUS_ADDRESS", previo);
}

TEST(SinLlavero, DescripcionesDelError) {
    EXPECT_EQ(LlaveroLicencia::ErrorLlavero::vacia().descripcion(),
              corro::CorroLanguage::pick(QStringLiteral("La licencia está vacía."), QStringLiteral("The license is empty.")));
    EXPECT_TRUE(LlaveroLicencia::ErrorLlavero::llavero(5, QString()).descripcion().endsWith(QStringLiteral(": 5")));
    EXPECT_TRUE(LlaveroLicencia::ErrorLlavero::llavero(5, QStringLiteral("bloqueado")).descripcion().endsWith(QStringLiteral(": bloqueado")));
}

}  // namespace
