#include "Plataforma/Preferencias/Preferencias.h"
#include "Tertulio/actualizador/Updater.h"
#include "tests/Tertulio/PaqueteDePrueba.h"
#include "tests/fixtures/DormidorPorPlazos.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gtest/gtest.h>

using corro::ErrorActualizacion;
using corro::FaseActualizacion;
using tertulio::ConductorMotor;
using tertulio::ElementoActualizacion;
using tertulio::MinimumBuildRecord;
using tertulio::Updater;

namespace {

// An engine that only notes what it is asked.
struct MotorFalso final : tertulio::Motor {
    QList<bool> comprobaciones;  // true: visible
    bool puede = true;
    bool fallaAlArrancar = false;
    void arrancar() override {
        if (fallaAlArrancar) throw ErrorActualizacion(ErrorActualizacion::Tipo::listaIlegible, QStringLiteral("sin lista"));
    }
    void comprobar(bool visible) override { comprobaciones << visible; }
    bool puedeComprobar() const override { return puede; }
};

struct VentanaFalsa final : corro::VentanaPuerta {
    bool arriba = false;
    int mostradas = 0;
    bool mostrada() const override { return arriba; }
    void mostrar() override {
        arriba = true;
        ++mostradas;
    }
    void quitar() override { arriba = false; }
};

ElementoActualizacion elemento(bool critica, QString build = QStringLiteral("7"), QString version = QStringLiteral("1.7")) {
    return {std::move(build), std::move(version), critica, QUrl(QStringLiteral("https://sitio.example/t.tar.gz")), 10, {}, {}};
}

struct Banco {
    pruebas::HogarTemporal hogar;
    QString rutaPreferencias = hogar.configuracion() + QStringLiteral("/Tertulio/preferencias.json");
    std::shared_ptr<plataforma::Preferencias> defaults = std::make_shared<plataforma::Preferencias>(rutaPreferencias);
    std::shared_ptr<pruebas::DormidorPorPlazos> dormidor = std::make_shared<pruebas::DormidorPorPlazos>();
    pruebas::FirmaPrueba firma;
    MotorFalso* motor = nullptr;
    VentanaFalsa ventana;
    bool ocupado = false;
    bool instalada = true;
    QString clave = firma.publicaBase64();
    bool fallaAlArrancar = false;
    int motoresCreados = 0;
    std::unique_ptr<Updater> updater;

    Updater& crear(QString build = QStringLiteral("5")) {
        Updater::Entorno entorno;
        entorno.instalada = instalada;
        entorno.clave = clave;
        entorno.buildInstalada = std::move(build);
        entorno.defaults = defaults;
        entorno.dormidor = dormidor;
        entorno.crearMotor = [this](ConductorMotor&) {
            ++motoresCreados;
            auto m = std::make_unique<MotorFalso>();
            m->fallaAlArrancar = fallaAlArrancar;
            motor = m.get();
            return m;
        };
        updater = std::make_unique<Updater>(std::move(entorno));
        updater->grabando = [this] { return ocupado; };
        updater->setVentana(&ventana);
        return *updater;
    }
    ConductorMotor::Respuesta preguntar(const std::function<void(const ConductorMotor::Responder&)>& p) {
        std::optional<ConductorMotor::Respuesta> r;
        p([&](ConductorMotor::Respuesta x) { r = x; });
        EXPECT_TRUE(r.has_value()) << "sin respuesta antes de volver";
        return r.value_or(ConductorMotor::Respuesta::descartar);
    }
};

TEST(Updater, SinCopiaInstaladaOSinClaveNoHayActualizador) {
    struct Caso {
        const char* nombre;
        bool instalada;
        QString clave;
        bool fallaAlArrancar;
        int motoresCreados;
    };
    const Caso casos[] = {
        {"desde una carpeta de compilación", false, pruebas::FirmaPrueba().publicaBase64(), false, 0},
        {"sin clave", true, QString(), false, 0},
        {"clave que no es de 32 bytes", true, QStringLiteral("c2hvcnQ="), false, 0},
        {"clave que no es base64", true, QStringLiteral("¡no!"), false, 0},
        {"el motor no arranca", true, pruebas::FirmaPrueba().publicaBase64(), true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Banco b;
        b.instalada = c.instalada;
        b.clave = c.clave;
        b.fallaAlArrancar = c.fallaAlArrancar;
        Updater& u = b.crear();
        u.start();
        EXPECT_EQ(b.motoresCreados, c.motoresCreados);
        EXPECT_FALSE(u.tieneMotor());
        EXPECT_FALSE(u.forzar(QStringLiteral("2.0")));
        EXPECT_FALSE(b.ventana.arriba);
    }
}

TEST(Updater, AlArrancarUnaActualizacionObligatoriaPendienteLevantaLaPuerta) {
    struct Caso {
        const char* nombre;
        std::optional<QString> recordada;
        QString instalada;
        bool puerta;
        bool quedaApuntada;
    };
    const Caso casos[] = {
        {"nada apuntado", std::nullopt, QStringLiteral("5"), false, false},
        {"ya instalada la apuntada", QStringLiteral("5"), QStringLiteral("5"), false, false},
        {"instalada una más nueva", QStringLiteral("5"), QStringLiteral("5.1"), false, false},
        {"la instalada es más vieja", QStringLiteral("5.0.1"), QStringLiteral("5"), true, true},
        {"números y no texto: 10 va después de 9", QStringLiteral("10"), QStringLiteral("9"), true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Banco b;
        if (c.recordada) MinimumBuildRecord{b.defaults}.apuntar(*c.recordada, QStringLiteral("1.9"));
        Updater& u = b.crear(c.instalada);
        u.start();
        ASSERT_TRUE(u.tieneMotor());
        EXPECT_EQ(b.ventana.arriba, c.puerta);
        EXPECT_EQ(b.motor->comprobaciones, QList<bool>{c.puerta});  // visible with the gate, else quiet
        EXPECT_EQ(u.record().build().has_value(), c.quedaApuntada);
        EXPECT_EQ(u.modelo().versionExigida(), c.puerta ? std::optional(QStringLiteral("1.9")) : std::nullopt);
    }
}

TEST(Updater, LaObligatoriaSobreviveAUnReinicioYEsperaAQueNoHayaReunion) {
    Banco b;
    {
        Updater& u = b.crear(QStringLiteral("5"));
        u.start();
        u.validaEncontrada(elemento(true, QStringLiteral("6"), QStringLiteral("1.6")));
        b.updater.reset();
    }
    // A new process: the preferences are read again from their file.
    b.defaults = std::make_shared<plataforma::Preferencias>(b.rutaPreferencias);
    b.ocupado = true;
    Updater& u = b.crear(QStringLiteral("5"));
    u.start();
    EXPECT_FALSE(b.ventana.arriba);
    EXPECT_TRUE(b.motor->comprobaciones.isEmpty());
    ASSERT_TRUE(b.dormidor->pasar(Updater::esperaOcupado));
    EXPECT_FALSE(b.ventana.arriba);
    b.ocupado = false;
    b.dormidor->pasar(Updater::esperaOcupado);
    EXPECT_TRUE(b.ventana.arriba);
    EXPECT_EQ(b.motor->comprobaciones, QList<bool>{true});
    EXPECT_EQ(u.modelo().versionExigida(), QStringLiteral("1.6"));
}

TEST(Updater, ForzarDuranteUnaReunionRespondeEnseguidaYSoloCuentaLaPrimera) {
    Banco b;
    Updater& u = b.crear();
    u.start();
    b.motor->comprobaciones.clear();
    b.ocupado = true;
    EXPECT_TRUE(u.forzar(QStringLiteral("2.0")));
    EXPECT_TRUE(u.forzar(QStringLiteral("3.0")));
    EXPECT_FALSE(b.ventana.arriba);
    b.ocupado = false;
    b.dormidor->pasar(Updater::esperaOcupado);
    EXPECT_TRUE(b.ventana.arriba);
    EXPECT_EQ(b.motor->comprobaciones, QList<bool>{true});
    // The first one's wait asked again with its own version.
    EXPECT_EQ(u.modelo().versionExigida(), QStringLiteral("2.0"));
}

TEST(Updater, ForzarMientrasElMotorEstaOcupadoDejaLaPuertaEsperandoSuAviso) {
    Banco b;
    Updater& u = b.crear();
    u.start();
    b.motor->comprobaciones.clear();
    b.motor->puede = false;
    EXPECT_TRUE(u.forzar(std::nullopt));
    EXPECT_TRUE(b.ventana.arriba);
    EXPECT_TRUE(b.motor->comprobaciones.isEmpty());
    EXPECT_EQ(u.modelo().versionExigida(), std::nullopt);
}

TEST(Updater, RespuestasAlEncontrarUnaVersion) {
    using R = ConductorMotor::Respuesta;
    struct Caso {
        const char* nombre;
        bool critica;
        bool puertaArriba;
        bool ocupado;
        R respuesta;
        bool puertaDespues;
        bool apuntada;
    };
    const Caso casos[] = {
        {"normal en segundo plano: se descarta sin decir nada", false, false, false, R::descartar, false, false},
        {"normal con la puerta arriba: se instala", false, true, false, R::instalar, true, false},
        {"crítica: levanta la puerta y se instala", true, false, false, R::instalar, true, true},
        {"crítica durante una reunión: se apunta y se aplaza", true, false, true, R::descartar, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Banco b;
        Updater& u = b.crear();
        u.start();
        if (c.puertaArriba) u.showGate();
        b.ocupado = c.ocupado;
        const ElementoActualizacion e = elemento(c.critica);
        u.validaEncontrada(e);
        EXPECT_EQ(b.preguntar([&](const auto& r) { u.encontrada(e, r); }), c.respuesta);
        EXPECT_EQ(b.ventana.arriba, c.puertaDespues);
        EXPECT_EQ(u.record().build(), c.apuntada ? std::optional(QStringLiteral("7")) : std::nullopt);
    }
}

TEST(Updater, FasesDeLaDescarga) {
    Banco b;
    Updater& u = b.crear();
    u.start();
    u.showGate();
    u.descargaIniciada();
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::descargando());
    // Without a known size the bar only moves.
    u.datosRecibidos(500);
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::descargando());
    u.longitudEsperada(1000);
    u.datosRecibidos(250);
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::descargando(0.25));
    u.datosRecibidos(5000);
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::descargando(1.0));
    u.extraccionIniciada();
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::instalando());
}

TEST(Updater, ListoParaInstalar) {
    using R = ConductorMotor::Respuesta;
    struct Caso {
        const char* nombre;
        bool puertaArriba;
        bool ocupado;
        R respuesta;
    };
    const Caso casos[] = {
        {"sin puerta no se instala", false, false, R::descartar},
        {"con reunión se aplaza", true, true, R::descartar},
        {"con la puerta y sin reunión se instala", true, false, R::instalar},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Banco b;
        Updater& u = b.crear();
        u.start();
        b.motor->comprobaciones.clear();
        if (c.puertaArriba) u.showGate();
        b.ocupado = c.ocupado;
        EXPECT_EQ(b.preguntar([&](const auto& r) { u.listaParaInstalar(r); }), c.respuesta);
        if (c.respuesta == R::instalar) {
            EXPECT_EQ(u.modelo().fase(), FaseActualizacion::instalando());
        }
        if (c.ocupado) {
            // Once free, it looks again, visibly.
            b.ocupado = false;
            b.dormidor->pasar(Updater::esperaOcupado);
            EXPECT_EQ(b.motor->comprobaciones, QList<bool>{true});
        }
    }
}

TEST(Updater, SinVersionNuevaLaPuertaBajaSalvoSiLaExigeLaPolitica) {
    const QString noEncontrada = ErrorActualizacion(ErrorActualizacion::Tipo::noEncontrada).descripcion();
    struct Caso {
        const char* nombre;
        bool forzada;
        bool puertaDespues;
        FaseActualizacion fase;
    };
    const Caso casos[] = {
        {"obligatoria apuntada que ya no se ofrece", false, false, FaseActualizacion::comprobando()},
        {"la exige la política de versiones", true, true, FaseActualizacion::fallida(noEncontrada)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Banco b;
        MinimumBuildRecord{b.defaults}.apuntar(QStringLiteral("9"), QStringLiteral("1.9"));
        Updater& u = b.crear();
        u.start();
        ASSERT_TRUE(b.ventana.arriba);
        if (c.forzada) u.forzar(QStringLiteral("2.0"));
        u.sinActualizacion();
        EXPECT_EQ(b.ventana.arriba, c.puertaDespues);
        EXPECT_EQ(u.modelo().fase(), c.fase);
        EXPECT_FALSE(u.record().build().has_value());
    }
}

TEST(Updater, LosFallosSeVenSoloConLaPuertaYElPrimeroSeQueda) {
    Banco b;
    Updater& u = b.crear();
    u.start();
    const ErrorActualizacion sinRed(ErrorActualizacion::Tipo::sinRed);
    u.error(sinRed);
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::comprobando());
    u.instalacionDescartada();
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::comprobando());

    u.showGate();
    u.error(sinRed);
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::fallida(sinRed.descripcion()));
    u.instalacionDescartada();
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::fallida(sinRed.descripcion()));

    // Retry only from the failed phase, and only when the engine may check.
    b.motor->comprobaciones.clear();
    b.motor->puede = false;
    u.modelo().reintentar();
    EXPECT_TRUE(u.modelo().fallida());
    b.motor->puede = true;
    u.modelo().reintentar();
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::comprobando());
    EXPECT_EQ(b.motor->comprobaciones, QList<bool>{true});
    u.modelo().reintentar();
    EXPECT_EQ(b.motor->comprobaciones.size(), 1);
}

TEST(Updater, CuandoLaPoliticaYaNoBloqueaLaPuertaForzadaBaja) {
    Banco b;
    Updater& u = b.crear();
    u.start();
    u.forzar(QStringLiteral("2.0"));
    u.sinActualizacion();
    ASSERT_TRUE(b.ventana.arriba);
    u.soltar();
    EXPECT_FALSE(b.ventana.arriba);
    EXPECT_EQ(u.modelo().fase(), FaseActualizacion::comprobando());

    // A pending critical update keeps it up.
    Banco c;
    MinimumBuildRecord{c.defaults}.apuntar(QStringLiteral("9"), QStringLiteral("1.9"));
    Updater& v = c.crear();
    v.start();
    v.forzar(std::nullopt);
    v.soltar();
    EXPECT_TRUE(c.ventana.arriba);
}

}  // namespace
