#include "CorroCloud/ErrorNube.h"
#include "CorroCloud/cuenta/AppleNativo.h"
#include "CorroCloud/cuenta/GoogleNativo.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/CorroCloud/FalloNube.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using corro::AppleNativo;
using corro::ErrorNube;
using corro::GoogleNativo;

namespace {

const QString kCliente = QStringLiteral("1234-abc.apps.googleusercontent.com");
const QRegularExpression kUrlSegura(QStringLiteral("^[A-Za-z0-9_-]+$"));

using pruebas::errorDe;

// Google's two endpoints on loopback, and a "browser" that follows the sign-in page by calling
// the redirect address with whatever query the test chooses.
class GoogleFalso : public ::testing::Test {
protected:
    pruebas::ServidorPrueba google;
    QNetworkAccessManager red;
    QUrl autorizacion;  // what the browser was asked to open
    // Builds the redirect query from the state that was sent; empty: the browser never comes back.
    std::function<QString(const QString& estado)> vuelta = [](const QString& estado) {
        return QStringLiteral("state=") + estado + QStringLiteral("&code=el-codigo");
    };
    bool navegadorAbre = true;

    void SetUp() override {
        google.manejar(pruebas::ServidorPrueba::transferencia, [](const pruebas::PeticionRecibida&) {
            return pruebas::RespuestaGuion::json(200, {{"id_token", "el-id-token"}, {"access_token", "x"}});
        });
    }

    std::unique_ptr<GoogleNativo> proveedor(QUrl token = {}) {
        corro::PuntosGoogle puntos;
        puntos.autorizacion = QUrl(QStringLiteral("https://cuentas.example/o/oauth2/v2/auth"));
        puntos.token = token.isEmpty() ? google.base().resolved(QUrl(QStringLiteral("/token"))) : token;
        return std::make_unique<GoogleNativo>(kCliente, &red, std::nullopt, puntos, [this](const QUrl& url) {
            autorizacion = url;
            if (!navegadorAbre) return false;
            const QUrlQuery q(url);
            QUrl redireccion(q.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            const QString consulta = vuelta(q.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
            if (consulta.isNull()) return true;
            QTimer::singleShot(0, &red, [this, redireccion, consulta]() mutable {
                // A stray request first: the listener answers 404 and keeps waiting.
                QUrl otra = redireccion;
                otra.setPath(QStringLiteral("/favicon.ico"));
                red.get(QNetworkRequest(otra));
                redireccion.setPath(QStringLiteral("/"));
                redireccion.setQuery(consulta);
                red.get(QNetworkRequest(redireccion));
            });
            return true;
        });
    }

    QList<pruebas::PeticionRecibida> canjes() const { return google.peticionesDe(pruebas::ServidorPrueba::transferencia); }
};

TEST_F(GoogleFalso, InicioCompletoConPkceYEstado) {
    auto g = proveedor();
    EXPECT_EQ(pruebas::esperar(g->pedirIdToken()), QStringLiteral("el-id-token"));

    const QList<QPair<QString, QString>> items = QUrlQuery(autorizacion).queryItems(QUrl::FullyDecoded);
    QStringList nombres;
    for (const auto& [n, v] : items) nombres << n;
    EXPECT_EQ(nombres, (QStringList{"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                                    "code_challenge_method", "state"}));
    const QUrlQuery a(autorizacion);
    const auto valor = [&a](const char* n) { return a.queryItemValue(QString::fromLatin1(n), QUrl::FullyDecoded); };
    EXPECT_EQ(valor("client_id"), kCliente);
    EXPECT_EQ(valor("response_type"), "code");
    EXPECT_EQ(valor("scope"), "openid email profile");
    EXPECT_EQ(valor("code_challenge_method"), "S256");
    const QUrl redireccion(valor("redirect_uri"));
    EXPECT_EQ(redireccion.scheme(), "http");
    EXPECT_EQ(redireccion.host(), "127.0.0.1");
    EXPECT_GT(redireccion.port(), 0);
    EXPECT_EQ(valor("state").size(), 43);
    EXPECT_TRUE(kUrlSegura.match(valor("state")).hasMatch());

    ASSERT_EQ(canjes().size(), 1);
    const pruebas::PeticionRecibida canje = canjes().first();
    EXPECT_EQ(canje.metodo, "POST");
    EXPECT_EQ(canje.ruta, "/token");
    EXPECT_EQ(canje.cabecera("content-type"), "application/x-www-form-urlencoded");
    const QUrlQuery cuerpo(QString::fromUtf8(canje.cuerpo));
    nombres.clear();
    for (const auto& [n, v] : cuerpo.queryItems()) nombres << n;
    EXPECT_EQ(nombres, (QStringList{"code", "client_id", "redirect_uri", "grant_type", "code_verifier"}));
    EXPECT_EQ(cuerpo.queryItemValue("code"), "el-codigo");
    EXPECT_EQ(cuerpo.queryItemValue("redirect_uri", QUrl::FullyDecoded), valor("redirect_uri"));
    EXPECT_EQ(cuerpo.queryItemValue("grant_type"), "authorization_code");
    const QString verificador = cuerpo.queryItemValue("code_verifier");
    EXPECT_EQ(verificador.size(), 86);
    EXPECT_TRUE(kUrlSegura.match(verificador).hasMatch());
    const QString desafio = QString::fromLatin1(QCryptographicHash::hash(verificador.toUtf8(), QCryptographicHash::Sha256)
                                                    .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    EXPECT_EQ(valor("code_challenge"), desafio);
    EXPECT_EQ(desafio.size(), 43);
}

TEST_F(GoogleFalso, RedireccionesRechazadasSinTocarElCanje) {
    const std::pair<const char*, std::function<QString(const QString&)>> casos[] = {
        {"estado distinto", [](const QString&) { return QStringLiteral("state=otro&code=c"); }},
        {"sin estado", [](const QString&) { return QStringLiteral("code=c"); }},
        {"estado vacío", [](const QString&) { return QStringLiteral("state=&code=c"); }},
        {"sin código", [](const QString& e) { return QStringLiteral("state=") + e; }},
        {"código vacío", [](const QString& e) { return QStringLiteral("state=") + e + QStringLiteral("&code="); }},
        {"respuesta de error", [](const QString& e) { return QStringLiteral("error=access_denied&state=") + e; }},
    };
    for (const auto& [nombre, consulta] : casos) {
        SCOPED_TRACE(nombre);
        vuelta = consulta;
        auto g = proveedor();
        EXPECT_EQ(errorDe(g->pedirIdToken()), ErrorNube(ErrorNube::Token{}));
    }
    EXPECT_TRUE(canjes().isEmpty());
}

TEST_F(GoogleFalso, RespuestasDelCanje) {
    struct Caso {
        const char* nombre;
        pruebas::RespuestaGuion respuesta;
        ErrorNube esperado;
    };
    const Caso casos[] = {
        {"400", pruebas::RespuestaGuion::error(400, "invalid_grant"), ErrorNube(ErrorNube::Token{})},
        {"201", pruebas::RespuestaGuion::json(201, {{"id_token", "x"}}), ErrorNube(ErrorNube::Token{})},
        {"200 sin id_token", pruebas::RespuestaGuion::json(200, {{"access_token", "x"}}), ErrorNube(ErrorNube::SinRed{})},
        {"200 con id_token numérico", pruebas::RespuestaGuion::json(200, {{"id_token", 5}}), ErrorNube(ErrorNube::SinRed{})},
        {"200 que no es JSON", pruebas::RespuestaGuion::texto(200, "<html>"), ErrorNube(ErrorNube::SinRed{})},
        {"conexión cerrada", pruebas::RespuestaGuion::cerrada(), ErrorNube(ErrorNube::SinRed{})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        google.manejar(pruebas::ServidorPrueba::transferencia, [r = c.respuesta](const pruebas::PeticionRecibida&) { return r; });
        auto g = proveedor();
        EXPECT_EQ(errorDe(g->pedirIdToken()), c.esperado);
    }
}

TEST_F(GoogleFalso, SinServidorDeTokensEsSinRed) {
    QTcpServer cerrado;
    ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost, 0));
    QUrl token(QStringLiteral("http://127.0.0.1/token"));
    token.setPort(cerrado.serverPort());
    cerrado.close();
    auto g = proveedor(token);
    EXPECT_EQ(errorDe(g->pedirIdToken()), ErrorNube(ErrorNube::SinRed{}));
}

TEST_F(GoogleFalso, NavegadorQueNoAbreEsToken) {
    navegadorAbre = false;
    auto g = proveedor();
    EXPECT_EQ(errorDe(g->pedirIdToken()), ErrorNube(ErrorNube::Token{}));
}

TEST_F(GoogleFalso, UnInicioNuevoCancelaElQueEspera) {
    vuelta = [](const QString&) { return QString(); };  // the first browser never comes back
    auto g = proveedor();
    std::optional<ErrorNube> primero;
    auto cuerpo = [&]() -> QCoro::Task<void> {
        try {
            co_await g->pedirIdToken();
        } catch (const ErrorNube& e) {
            primero = e;
        }
    };
    auto esperaPrimero = cuerpo();
    ASSERT_FALSE(primero);
    vuelta = [](const QString& e) { return QStringLiteral("state=") + e + QStringLiteral("&code=c"); };
    EXPECT_EQ(pruebas::esperar(g->pedirIdToken()), QStringLiteral("el-id-token"));
    EXPECT_EQ(primero, ErrorNube(ErrorNube::Cancelado{}));
}

TEST(GoogleConfigurado, PreferenciaYCompilacion) {
    QTemporaryDir dir;
    plataforma::Preferencias preferencias(dir.filePath(QStringLiteral("p.json")));
    const QString valido = kCliente;
    const QString otro = QStringLiteral("9-z.apps.googleusercontent.com");
    EXPECT_EQ(GoogleNativo::configurado(preferencias, QString()), std::nullopt);
    EXPECT_EQ(GoogleNativo::configurado(preferencias, otro), otro);
    EXPECT_EQ(GoogleNativo::configurado(preferencias, QStringLiteral("sin-sufijo")), std::nullopt);
    preferencias.poner(GoogleNativo::clavePreferencia, valido);
    EXPECT_EQ(GoogleNativo::configurado(preferencias, otro), valido);
    for (const QString& malo : {QString(), QStringLiteral("sin-sufijo")}) {
        preferencias.poner(GoogleNativo::clavePreferencia, malo);
        EXPECT_EQ(GoogleNativo::configurado(preferencias, otro), std::nullopt);
    }
    // A value of another type is no preference at all.
    preferencias.poner(GoogleNativo::clavePreferencia, 5);
    EXPECT_EQ(GoogleNativo::configurado(preferencias, otro), otro);
}

TEST(AppleNativo, NonceYSha256) {
    QSet<QString> vistos;
    for (int i = 0; i < 200; ++i) {
        const QString n = AppleNativo::nonceAleatorio();
        EXPECT_EQ(n.size(), 43);
        EXPECT_TRUE(kUrlSegura.match(n).hasMatch()) << n.toStdString();
        vistos.insert(n);
    }
    EXPECT_EQ(vistos.size(), 200);
    EXPECT_EQ(AppleNativo::sha256(QString()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(AppleNativo::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(AppleNativo::sha256(QString::fromUtf8("ñ")).size(), 64);
}

}  // namespace
