#include "Tertulio/actualizador/ElementoActualizacion.h"
#include "Tertulio/actualizador/Instalacion.h"
#include "Tertulio/actualizador/ListaActualizaciones.h"
#include "tests/Tertulio/PaqueteDePrueba.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

using tertulio::ElementoActualizacion;
using tertulio::Instalacion;

namespace {

void fichero(const QString& ruta) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Only a copy that runs from inside the per-user installation may be replaced.
TEST(Instalacion, SoloCuentaLaCopiaInstaladaPorTertulio) {
    pruebas::HogarTemporal hogar;
    const Instalacion inst = Instalacion::deUsuario();
    fichero(inst.carpeta(QStringLiteral("7")) + QStringLiteral("/bin/tertulio"));
    fichero(inst.carpeta(QStringLiteral("7")) + QStringLiteral("/bin/otro"));
    fichero(hogar.ruta() + QStringLiteral("/compilacion/Tertulio/tertulio"));
    inst.cambiarActual(QStringLiteral("7"));
    QFile::link(inst.ejecutableActual(), hogar.ruta() + QStringLiteral("/lanzador"));
    struct Caso {
        const char* nombre;
        QString ejecutable;
        std::optional<QString> build;
    };
    const Caso casos[] = {
        {"dentro de su carpeta", inst.carpeta(QStringLiteral("7")) + QStringLiteral("/bin/tertulio"), QStringLiteral("7")},
        {"por el enlace actual", inst.ejecutableActual(), QStringLiteral("7")},
        {"por un lanzador enlazado", hogar.ruta() + QStringLiteral("/lanzador"), QStringLiteral("7")},
        {"otro programa de la carpeta", inst.carpeta(QStringLiteral("7")) + QStringLiteral("/bin/otro"), std::nullopt},
        {"una carpeta de compilación", hogar.ruta() + QStringLiteral("/compilacion/Tertulio/tertulio"), std::nullopt},
        {"un paquete del sistema", QStringLiteral("/usr/bin/sh"), std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(inst.buildDe(c.ejecutable), c.build);
    }
    EXPECT_EQ(inst.buildActual(), QStringLiteral("7"));
}

TEST(ListaActualizaciones, EntradasMalFormadas) {
    const pruebas::FirmaPrueba firma;
    const ElementoActualizacion buena{QStringLiteral("8"), QStringLiteral("1.8"), true, QUrl(QStringLiteral("https://s.example/t.tgz")),
                                      1234, QByteArray(64, 'a'), {}};
    const QJsonObject base = pruebas::entradaFirmada(buena, firma);
    ASSERT_EQ(ElementoActualizacion::leer(base), std::optional(ElementoActualizacion{buena.build, buena.version, true, buena.url, 1234,
                                                                                      buena.sha256, firma.firmar(buena.mensajeFirmado())}));
    struct Caso {
        const char* nombre;
        const char* clave;
        QJsonValue valor;
    };
    const Caso casos[] = {
        {"build con letras", "build", QStringLiteral("8a")},
        {"versión con salto de línea", "version", QStringLiteral("1.8\ncritical")},
        {"crítica como texto", "critical", QStringLiteral("true")},
        {"longitud con decimales", "length", 12.5},
        {"longitud cero", "length", 0},
        {"sha en mayúsculas", "sha256", QString(64, QLatin1Char('A'))},
        {"sha corto", "sha256", QString(63, QLatin1Char('a'))},
        {"firma que no es base64", "signature", QStringLiteral("¡no!")},
        {"sin dirección", "url", QJsonValue()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QJsonObject o = base;
        if (c.valor.isNull()) {
            o.remove(QLatin1String(c.clave));
        } else {
            o[QLatin1String(c.clave)] = c.valor;
        }
        EXPECT_EQ(ElementoActualizacion::leer(o), std::nullopt);
    }
}

TEST(ListaActualizaciones, LaMejorEsLaMasAltaPorEncimaDeLaInstalada) {
    const auto con = [](const char* build) {
        return ElementoActualizacion{QString::fromLatin1(build), {}, false, {}, 1, {}, {}};
    };
    const QList<ElementoActualizacion> lista{con("9"), con("10"), con("10.0.1"), con("2")};
    EXPECT_EQ(tertulio::ListaActualizaciones::mejor(lista, QStringLiteral("9"))->build, QStringLiteral("10.0.1"));
    EXPECT_EQ(tertulio::ListaActualizaciones::mejor(lista, QStringLiteral("10.0.1")), std::nullopt);
    EXPECT_EQ(tertulio::ListaActualizaciones::compararBuilds(QStringLiteral("10"), QStringLiteral("9")), 1);
    EXPECT_EQ(tertulio::ListaActualizaciones::compararBuilds(QStringLiteral("1.0"), QStringLiteral("1")), 0);
}

}  // namespace
