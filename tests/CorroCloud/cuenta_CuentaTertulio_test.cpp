#include "CorroCloud/ClienteAPI.h"
#include "CorroCloud/ErrorNube.h"
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "CorroCloud/cuenta/CuentaTertulio.h"
#include "CorroCloud/cuenta/LlaveroLicencia.h"
#include "CorroCloud/cuenta/ProveedorApple.h"
#include "CorroCloud/cuenta/ProveedorGoogle.h"
#include "CorroCore/CorroLanguage.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/DormidorAnotado.h"
#include "tests/CorroCloud/FalloNube.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using corro::CuentaTertulio;
using corro::ErrorNube;
using corro::EstadoCuenta;
using pruebas::RespuestaGuion;

namespace {

const QString kCorreo = QStringLiteral("ana@example.com");
const QJsonObject kUsuario{{"id", "u1"}, {"correo", "ana@example.com"}, {"nombre", "Ana"}};
const EstadoCuenta kDentro = EstadoCuenta::Dentro{corro::Usuario{"u1", "ana@example.com", QStringLiteral("Ana")}};
const EstadoCuenta kFuera = EstadoCuenta::SinEntrar{};

QJsonObject yo(const QString& nombre = QStringLiteral("Ana")) {
    QJsonObject u = kUsuario;
    u.insert("nombre", nombre);
    return {{"usuario", u},
            {"licenciaId", "L1"},
            {"aparatos", QJsonArray{QJsonObject{{"id", "L1"}, {"aparato", "este"}, {"creada", "2026-01-02T03:04:05Z"}},
                                    QJsonObject{{"id", "L2"}, {"aparato", "otro"}, {"vista", "2026-01-02T03:04:05.250Z"}},
                                    QJsonObject{{"id", "L2"}, {"aparato", "otro más"}}}},
            {"noLoLeemos", 7}};
}

// A Google provider that answers what the test says.
class GoogleGuion final : public corro::ProveedorGoogle {
public:
    std::function<QString()> respuesta;
    QCoro::Task<QString> pedirIdToken() override { co_return respuesta(); }
};

// An Apple provider that hands over the credential the test gives it.
class AppleGuion final : public corro::ProveedorApple {
public:
    corro::CredencialApple credencial;
    QCoro::Task<corro::CredencialApple> pedirCredencial() override { co_return credencial; }
};

// A token store that refuses to store.
class AlmacenQueRechaza final : public corro::AlmacenLicencia {
public:
    QCoro::Task<std::optional<QString>> leerSinBloquear() override { co_return std::nullopt; }
    QCoro::Task<void> guardarSinBloquear(QString) override {
        throw corro::LlaveroLicencia::ErrorLlavero::llavero(7, QStringLiteral("no hay llavero"));
        co_return;
    }
    QCoro::Task<void> borrarSinBloquear() override { co_return; }
};

// The account against the loopback stand-in, which plays the server's account actions: the code
// "123456" opens the session "lic-1", and every authenticated action needs it.
class CuentaContraServidor : public ::testing::Test {
protected:
    pruebas::ServidorPrueba servidor;
    QNetworkAccessManager red;
    QTemporaryDir dir;
    std::unique_ptr<plataforma::Preferencias> preferencias =
        std::make_unique<plataforma::Preferencias>(dir.filePath(QStringLiteral("p.json")));
    std::shared_ptr<pruebas::LicenciaEnMemoria> almacen = std::make_shared<pruebas::LicenciaEnMemoria>();
    std::shared_ptr<corro::ClienteAPI> cliente;
    std::shared_ptr<GoogleGuion> google = std::make_shared<GoogleGuion>();
    std::vector<EstadoCuenta> estados;  // every state the account went through

    void SetUp() override {
        corro::PoliticaReintentos reintentos;
        reintentos.dormir = std::make_shared<pruebas::DormidorAnotado>();
        cliente = std::make_shared<corro::ClienteAPI>(servidor.api(), corro::IdentidadApp{"web", "1.4", "212", "portatil"},
                                                      almacen, &red, reintentos);
        servidor.exigirLicencia(QStringLiteral("lic-1"), {"codigo_pedir", "codigo_entrar", "google_entrar", "apple_entrar"});
        const auto entrar = [](const pruebas::PeticionRecibida&) {
            return RespuestaGuion::json(200, {{"licencia", "lic-1"}, {"usuario", kUsuario}});
        };
        servidor.manejar("codigo_pedir", [](const pruebas::PeticionRecibida&) { return RespuestaGuion::json(200, {}); });
        servidor.manejar("codigo_entrar", [entrar](const pruebas::PeticionRecibida& p) {
            if (p.json().value("codigo") != "123456") return RespuestaGuion::error(401, "codigo_mal", {{"motivo", "expired"}});
            return entrar(p);
        });
        servidor.manejar("google_entrar", entrar);
        servidor.manejar("yo", [](const pruebas::PeticionRecibida&) { return RespuestaGuion::json(200, yo()); });
        for (const char* accion : {"licencia_revocar", "cuenta_borrar"})
            servidor.manejar(accion, [](const pruebas::PeticionRecibida&) { return RespuestaGuion::json(200, {}); });
    }

    std::unique_ptr<CuentaTertulio> cuenta(bool refrescar = true, std::shared_ptr<corro::AlmacenLicencia> otro = {}) {
        auto c = std::make_unique<CuentaTertulio>(cliente, otro ? otro : almacen, nullptr, google, *preferencias, refrescar);
        estados = {c->estado()};
        QObject::connect(c.get(), &corro::Cuenta::estadoCambiado, c.get(), [this, p = c.get()] { estados.push_back(p->estado()); });
        return c;
    }

    std::unique_ptr<CuentaTertulio> dentro() {
        auto c = cuenta();
        pruebas::esperar(c->entrarConCodigo(kCorreo, QStringLiteral("123456")));
        servidor.olvidarPeticiones();
        return c;
    }

    std::optional<QString> cache() const { return preferencias->texto(CuentaTertulio::claveUltimoYo); }
};

using pruebas::errorDe;

TEST_F(CuentaContraServidor, CodigoPorCorreoYEntrada) {
    auto c = cuenta();
    EXPECT_EQ(c->estado(), kFuera);
    pruebas::esperar(c->pedirCodigo(kCorreo));
    const pruebas::PeticionRecibida pedir = servidor.peticionesDe("codigo_pedir").at(0);
    EXPECT_EQ(pedir.json(), (QJsonObject{{"action", "codigo_pedir"}, {"correo", kCorreo}, {"idioma", corro::CorroLanguage::code()}}));
    EXPECT_FALSE(pedir.tieneCabecera("Authorization"));

    EXPECT_EQ(errorDe(c->entrarConCodigo(kCorreo, QStringLiteral("000000"))), ErrorNube(ErrorNube::CodigoMal{"expired"}));
    EXPECT_EQ(estados, std::vector<EstadoCuenta>{kFuera});
    EXPECT_EQ(almacen->leer(), std::nullopt);

    pruebas::esperar(c->entrarConCodigo(kCorreo, QStringLiteral("123456")));
    EXPECT_EQ(estados, (std::vector<EstadoCuenta>{kFuera, kDentro}));  // never entrando for a code
    EXPECT_EQ(almacen->leer(), QStringLiteral("lic-1"));
    const QJsonObject entrar = servidor.peticionesDe("codigo_entrar").last().json();
    EXPECT_EQ(entrar, (QJsonObject{{"action", "codigo_entrar"}, {"correo", kCorreo}, {"codigo", "123456"}, {"aparato", "portatil"},
                                   {"variante", "web"}, {"build", "212"}, {"idioma", corro::CorroLanguage::code()}}));
    // The sign-in completes only after the refresh, which keeps the answer exactly as received.
    ASSERT_EQ(servidor.peticionesDe("yo").size(), 1);
    EXPECT_EQ(servidor.peticionesDe("yo")[0].cabecera("Authorization"), "Bearer lic-1");
    ASSERT_TRUE(cache());
    EXPECT_EQ(QJsonDocument::fromJson(cache()->toUtf8()).object(), yo());
    EXPECT_EQ(c->licenciaId(), QStringLiteral("L1"));
    ASSERT_EQ(c->aparatos().size(), 3);
    EXPECT_EQ(c->aparatos()[1].vista, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 250), Qt::UTC));
    EXPECT_EQ(c->usuarioServidor()->correo, kCorreo);
    EXPECT_TRUE(c->guardaTranscripcion());
}

TEST_F(CuentaContraServidor, ArranqueConLicenciaYCopiaGuardada) {
    dentro();
    // A new launch: the cached user shows at once, before any request.
    servidor.olvidarPeticiones();
    servidor.manejar("yo", [](const pruebas::PeticionRecibida&) { return RespuestaGuion::cerrada(); });
    auto c = cuenta(false);
    EXPECT_EQ(estados.front(), kDentro);
    EXPECT_EQ(c->aparatos().size(), 3);
    EXPECT_TRUE(servidor.peticiones().isEmpty());
    // The refresh fails for lack of network: a user inside stays inside.
    pruebas::esperar(c->refrescarDerecho());
    EXPECT_FALSE(servidor.peticionesDe("yo").isEmpty());
    EXPECT_EQ(c->estado(), kDentro);
    EXPECT_TRUE(cache());
}

TEST_F(CuentaContraServidor, ArranqueConLicenciaSinCopiaYSinRed) {
    almacen->guardar("lic-1");
    servidor.manejar("yo", [](const pruebas::PeticionRecibida&) { return RespuestaGuion::cerrada(); });
    auto c = cuenta(false);
    EXPECT_EQ(c->estado(), EstadoCuenta(EstadoCuenta::Entrando{}));
    pruebas::esperar(c->refrescarDerecho());
    EXPECT_EQ(c->estado(), EstadoCuenta(EstadoCuenta::Fallo{ErrorNube(ErrorNube::SinRed{}).descripcion()}));
}

TEST_F(CuentaContraServidor, ArranqueConCopiaIlegibleEsperaAlServidor) {
    almacen->guardar("lic-1");
    preferencias->poner(CuentaTertulio::claveUltimoYo, QStringLiteral("{\"usuario\": 5}"));
    auto c = cuenta(true);
    EXPECT_EQ(estados.front(), EstadoCuenta(EstadoCuenta::Entrando{}));
    ASSERT_TRUE(pruebas::esperarQue([&] { return c->estado() == kDentro; }));
}

TEST_F(CuentaContraServidor, ArranqueConLicenciaRechazada) {
    almacen->guardar("vieja");
    preferencias->poner(CuentaTertulio::claveUltimoYo, QString::fromUtf8(QJsonDocument(yo()).toJson()));
    auto c = cuenta(true);
    EXPECT_EQ(estados.front(), kDentro);
    ASSERT_TRUE(pruebas::esperarQue([&] { return c->estado() == kFuera; }));
    EXPECT_EQ(almacen->leer(), std::nullopt);
    EXPECT_EQ(cache(), std::nullopt);
    EXPECT_EQ(c->aparatos().size(), 0);
    EXPECT_EQ(c->usuarioServidor(), std::nullopt);
}

TEST_F(CuentaContraServidor, ArranqueSinLicenciaBorraLaCopiaYNoPregunta) {
    preferencias->poner(CuentaTertulio::claveUltimoYo, QString::fromUtf8(QJsonDocument(yo()).toJson()));
    auto c = cuenta(true);
    pruebas::esperar(c->refrescarDerecho());
    EXPECT_EQ(c->estado(), kFuera);
    EXPECT_EQ(cache(), std::nullopt);
    EXPECT_TRUE(servidor.peticiones().isEmpty());
}

TEST_F(CuentaContraServidor, SalirRevocaConLaLicenciaQueSeDeja) {
    auto c = dentro();
    c->salir();
    EXPECT_EQ(c->estado(), kFuera);
    EXPECT_EQ(almacen->leer(), std::nullopt);
    EXPECT_EQ(cache(), std::nullopt);
    ASSERT_TRUE(pruebas::esperarQue([&] { return servidor.peticionesDe("licencia_revocar").size() == 1; }));
    const pruebas::PeticionRecibida revocar = servidor.peticionesDe("licencia_revocar")[0];
    EXPECT_EQ(revocar.cabecera("Authorization"), "Bearer lic-1");
    EXPECT_EQ(revocar.json(), (QJsonObject{{"action", "licencia_revocar"}}));

    servidor.olvidarPeticiones();
    c->salir();  // nothing stored: nothing sent
    QTest::qWait(50);
    EXPECT_TRUE(servidor.peticiones().isEmpty());
}

TEST_F(CuentaContraServidor, BorrarLaCuenta) {
    auto c = dentro();
    servidor.encolar("cuenta_borrar", RespuestaGuion::error(404, ""));
    EXPECT_EQ(errorDe(c->borrarCuenta()), ErrorNube(ErrorNube::NoExiste{}));
    EXPECT_EQ(c->estado(), kDentro);
    pruebas::esperar(c->borrarCuenta());
    EXPECT_EQ(servidor.peticionesDe("cuenta_borrar").last().json().value("confirmar"), true);
    EXPECT_EQ(c->estado(), kFuera);
    EXPECT_EQ(almacen->leer(), std::nullopt);
}

TEST_F(CuentaContraServidor, Un401DeSesionMientrasEstaDentro) {
    auto c = dentro();
    servidor.manejar("codigo_web", [](const pruebas::PeticionRecibida&) { return RespuestaGuion::error(401, "licencia"); });
    EXPECT_EQ(errorDe(c->codigoWeb()), ErrorNube(ErrorNube::Licencia{}));
    ASSERT_TRUE(pruebas::esperarQue([&] { return c->estado() == kFuera; }));
    EXPECT_EQ(almacen->leer(), std::nullopt);
    EXPECT_EQ(cache(), std::nullopt);
}

TEST_F(CuentaContraServidor, UnRefrescoQueLlegaTrasSalirNoVuelveAEntrar) {
    auto c = dentro();
    servidor.manejar("yo", [](const pruebas::PeticionRecibida&) {
        return RespuestaGuion::json(200, yo()).tarde(std::chrono::milliseconds(200));
    });
    bool terminado = false;
    auto refresco = [&]() -> QCoro::Task<void> {
        co_await c->refrescarDerecho();
        terminado = true;
    };
    auto tarea = refresco();
    ASSERT_TRUE(pruebas::esperarQue([&] { return servidor.peticionesDe("yo").size() == 1; }));
    c->salir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return terminado; }));
    EXPECT_EQ(c->estado(), kFuera);
    EXPECT_EQ(cache(), std::nullopt);
    EXPECT_EQ(c->usuarioServidor(), std::nullopt);

    // Nor does it after a new sign-in with another session.
    auto otra = [&]() -> QCoro::Task<void> {
        co_await c->refrescarDerecho();
    };
    almacen->guardar("lic-1");
    auto tarea2 = otra();
    ASSERT_TRUE(pruebas::esperarQue([&] { return servidor.peticionesDe("yo").size() == 2; }));
    almacen->guardar("lic-2");
    QTest::qWait(400);
    EXPECT_EQ(c->estado(), kFuera);
}

TEST_F(CuentaContraServidor, EntrarConGoogle) {
    auto c = cuenta(false);
    struct Caso {
        const char* nombre;
        std::function<QString()> respuesta;
        EstadoCuenta final;
    };
    const Caso casos[] = {
        {"cancelado", [] () -> QString { throw ErrorNube(ErrorNube::Cancelado{}); }, kFuera},
        {"token", [] () -> QString { throw ErrorNube(ErrorNube::Token{}); },
         EstadoCuenta::Fallo{ErrorNube(ErrorNube::Token{}).descripcion()}},
        {"bien", [] { return QStringLiteral("id-de-google"); }, kDentro},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        google->respuesta = caso.respuesta;
        estados = {c->estado()};
        pruebas::esperar(c->entrarConGoogle());
        ASSERT_GE(estados.size(), 2u);
        EXPECT_EQ(estados[1], EstadoCuenta(EstadoCuenta::Entrando{}));
        EXPECT_EQ(c->estado(), caso.final);
    }
    const QJsonObject enviado = servidor.peticionesDe("google_entrar").at(0).json();
    EXPECT_EQ(enviado.value("idToken"), "id-de-google");
    EXPECT_EQ(enviado.value("aparato"), "portatil");
    EXPECT_EQ(almacen->leer(), "lic-1");
}

TEST_F(CuentaContraServidor, EntrarConAppleSoloMandaUnNombreQueHaya) {
    auto apple = std::make_shared<AppleGuion>();
    servidor.manejar("apple_entrar", [](const pruebas::PeticionRecibida&) {
        return RespuestaGuion::json(200, {{"licencia", "lic-1"}, {"usuario", kUsuario}});
    });
    auto c = std::make_unique<CuentaTertulio>(cliente, almacen, apple, nullptr, *preferencias, false);
    for (const std::optional<QString>& nombre : {std::optional<QString>(), std::optional<QString>(QString()),
                                                 std::optional<QString>(QStringLiteral("Ana Pérez"))}) {
        apple->credencial = corro::CredencialApple{QStringLiteral("tok"), QStringLiteral("nonce-crudo"), nombre};
        pruebas::esperar(c->entrarConApple());
        EXPECT_EQ(c->estado(), kDentro);
        const QJsonObject enviado = servidor.peticionesDe("apple_entrar").last().json();
        EXPECT_EQ(enviado.value("identityToken"), "tok");
        EXPECT_EQ(enviado.value("nonce"), "nonce-crudo");
        EXPECT_EQ(enviado.contains("nombre"), nombre && !nombre->isEmpty());
        EXPECT_EQ(enviado.value("build"), "212");
    }
    EXPECT_EQ(servidor.peticionesDe("apple_entrar").last().json().value("nombre"), "Ana Pérez");
}

TEST_F(CuentaContraServidor, SinProveedorFallaSinPasarPorEntrando) {
    auto c = std::make_unique<CuentaTertulio>(cliente, almacen, nullptr, nullptr, *preferencias, false);
    QList<EstadoCuenta> vistos;
    QObject::connect(c.get(), &corro::Cuenta::estadoCambiado, c.get(), [&] { vistos << c->estado(); });
    const EstadoCuenta sinHacer = EstadoCuenta::Fallo{ErrorNube(ErrorNube::SinHacer{}).descripcion()};
    pruebas::esperar(c->entrarConGoogle());
    pruebas::esperar(c->entrarConApple());
    EXPECT_EQ(vistos, QList<EstadoCuenta>{sinHacer});
    EXPECT_TRUE(servidor.peticiones().isEmpty());
}

TEST_F(CuentaContraServidor, UnLlaveroQueRechazaLaLicencia) {
    auto rechaza = std::make_shared<AlmacenQueRechaza>();
    auto c = cuenta(false, rechaza);
    google->respuesta = [] { return QStringLiteral("id"); };
    pruebas::esperar(c->entrarConGoogle());
    const EstadoCuenta estado = c->estado();
    const auto* fallo = estado.como<EstadoCuenta::Fallo>();
    ASSERT_NE(fallo, nullptr);
    EXPECT_TRUE(fallo->texto.endsWith(QStringLiteral("no hay llavero"))) << fallo->texto.toStdString();
    EXPECT_THROW(pruebas::esperar(c->entrarConCodigo(kCorreo, "123456")), corro::LlaveroLicencia::ErrorLlavero);
}

TEST_F(CuentaContraServidor, AjustesCodigoWebYOtrosAparatos) {
    auto c = dentro();
    servidor.manejar("ajustes_cambiar", [](const pruebas::PeticionRecibida& p) {
        QJsonObject u = kUsuario;
        if (p.json().contains("nombre")) u.insert("nombre", p.json().value("nombre"));
        u.insert("guardarTranscripcion", false);
        return RespuestaGuion::json(200, {{"usuario", u}});
    });
    // 79 letters, then a flag made of two code points and a letter with a combining accent.
    const QString largo = QString(79, u'a') + QString::fromUtf8("🇪🇸") + QStringLiteral("e\u0301") + QStringLiteral("zz");
    pruebas::esperar(c->cambiarAjustes(std::nullopt, std::nullopt, QStringLiteral("  ") + largo + QStringLiteral("\n")));
    EXPECT_EQ(servidor.peticionesDe("ajustes_cambiar").last().json().value("nombre").toString(),
              QString(79, u'a') + QString::fromUtf8("🇪🇸"));
    EXPECT_FALSE(c->guardaTranscripcion());
    EXPECT_EQ(c->estado(), EstadoCuenta(EstadoCuenta::Dentro{corro::Usuario{"u1", kCorreo, QString(79, u'a') + QString::fromUtf8("🇪🇸")}}));

    pruebas::esperar(c->cambiarAjustes(std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(servidor.peticionesDe("ajustes_cambiar").last().json(), (QJsonObject{{"action", "ajustes_cambiar"}}));

    servidor.manejar("codigo_web", [](const pruebas::PeticionRecibida&) { return RespuestaGuion::json(200, {{"correo", kCorreo}}); });
    EXPECT_EQ(pruebas::esperar(c->codigoWeb()), (corro::CodigoWeb{kCorreo, std::nullopt}));

    pruebas::esperar(c->revocar(QStringLiteral("L2")));
    EXPECT_EQ(servidor.peticionesDe("licencia_revocar").last().json().value("licenciaId"), "L2");
    ASSERT_EQ(c->aparatos().size(), 1);
    EXPECT_EQ(c->aparatos()[0].id, "L1");
}

}  // namespace
