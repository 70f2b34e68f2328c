#include "CorroCloud/ErrorNube.h"
#include "CorroCloud/IdentidadApp.h"
#include "CorroCloud/Servidor.h"
#include "CorroCloud/version/ErrorTransporte.h"
#include "CorroCore/asincronia/Cancelacion.h"
#include "CorroCore/CorroLanguage.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/HogarTemporal.h"

#include <gmock/gmock.h>

using namespace corro;

namespace {

TEST(Servidor, DireccionSegura) {
    struct Caso {
        const char* direccion;
        bool segura;
    };
    const Caso casos[]{
        {"https://api.ejemplo.es/api/app", true},
        {"HTTPS://api.ejemplo.es", true},
        {"https:///sin-anfitrion", false},
        {"http://localhost:8080/api/app", true},
        {"http://LOCALHOST/api/app", true},
        {"http://127.0.0.1:4000", true},
        {"http://[::1]:4000/api/app", true},
        {"http://192.168.1.10/api/app", false},
        {"http://ejemplo.es", false},
        {"ftp://localhost/x", false},
        {"file:///etc/passwd", false},
        {"api.ejemplo.es/api/app", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.direccion);
        EXPECT_EQ(Servidor::esSegura(QUrl(QString::fromUtf8(caso.direccion))), caso.segura);
    }
}

TEST(Servidor, DireccionConfiguradaPorEntornoOPreferencia) {
    pruebas::HogarTemporal hogar;
    plataforma::Preferencias preferencias(plataforma::CarpetasXdg::preferencias());
    const QUrl local(QStringLiteral("http://127.0.0.1:9000/api/app"));

    QProcessEnvironment vacio;
    EXPECT_EQ(Servidor::apiConfigurada(vacio, preferencias), std::nullopt);
    preferencias.poner(Servidor::clavePreferencia, local.toString());
    EXPECT_EQ(Servidor::apiConfigurada(vacio, preferencias), local);

    struct Caso {
        const char* valor;
        std::optional<QUrl> esperado;
    };
    const Caso casos[]{
        {"  https://pruebas.ejemplo.es/api/app \n", QUrl(QStringLiteral("https://pruebas.ejemplo.es/api/app"))},
        {"", std::nullopt},           // present but empty: the preference is not consulted
        {"   \n", std::nullopt},
        {"http://[no", std::nullopt},  // does not parse
        {"http://10.0.0.2/api/app", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        QProcessEnvironment entorno;
        entorno.insert(Servidor::claveEntorno, QString::fromUtf8(caso.valor));
        EXPECT_EQ(Servidor::apiConfigurada(entorno, preferencias), caso.esperado);
    }
    preferencias.poner(Servidor::clavePreferencia, 42);
    EXPECT_EQ(Servidor::apiConfigurada(vacio, preferencias), std::nullopt) << "a preference of another type is absent";
}

TEST(ErrorNube, TextosPorCasoYCodigo) {
    struct Caso {
        ErrorNube error;
        const char* es;
        const char* en;
    };
    const Caso casos[]{
        {ErrorNube::Tope{QStringLiteral("abiertas"), std::nullopt},
         "Tienes demasiadas reuniones esperando su acta. Espera a que salga alguna.",
         "Too many meetings are waiting for their notes. Wait for one to finish."},
        {ErrorNube::Tope{QStringLiteral("segundosReunion"), std::nullopt}, "Esta reunión ha pasado del máximo de horas por reunión.",
         "This meeting went past the maximum hours per meeting."},
        {ErrorNube::Tope{QStringLiteral("abiertas "), std::nullopt},
         "Has subido mucho audio hoy. Lo grabado se queda en este ordenador y sube mañana.",
         "You've uploaded a lot of audio today. It stays on this computer and uploads tomorrow."},
        {ErrorNube::Tope{}, "Has subido mucho audio hoy. Lo grabado se queda en este ordenador y sube mañana.",
         "You've uploaded a lot of audio today. It stays on this computer and uploads tomorrow."},
        {ErrorNube::CodigoMal{QStringLiteral("expired")}, "El código ha caducado. Pide otro.", "The code has expired. Ask for another one."},
        {ErrorNube::CodigoMal{}, "Ese código no es correcto.", "That code isn't right."},
        {ErrorNube::Servidor{QStringLiteral("respuesta")}, "Tertulio no responde bien ahora mismo. Prueba en un momento.",
         "Tertulio isn't responding properly right now. Try again in a moment."},
        {ErrorNube::Servidor{QStringLiteral("http_500")}, "Tertulio no responde bien ahora mismo. Prueba en un momento.",
         "Tertulio isn't responding properly right now. Try again in a moment."},
        {ErrorNube::FaltaAudio{}, "Parte del audio no ha llegado bien al servidor.", "Part of the audio didn't reach the server properly."},
        {ErrorNube::SinEntrar{}, "Tu sesión en este ordenador ha terminado. Vuelve a entrar.",
         "Your session on this computer has ended. Sign in again."},
        {ErrorNube::Cancelado{}, "Cancelado.", "Cancelled."},
        {ErrorNube::CorreoDesechable{}, "Ese correo es de usar y tirar. Usa tu correo de siempre.",
         "That's a disposable email. Use your usual email."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.error.what());
        EXPECT_EQ(caso.error.descripcion(), CorroLanguage::pick(QString::fromUtf8(caso.es), QString::fromUtf8(caso.en)));
    }
    EXPECT_NE(ErrorNube(ErrorNube::Tope{QStringLiteral("abiertas"), std::nullopt}),
              ErrorNube(ErrorNube::Tope{QStringLiteral("abiertas"), QDateTime::currentDateTimeUtc()}));
}

TEST(ErrorNube, MotivoDeUnFallo) {
    EXPECT_EQ(ErrorNube(ErrorNube::SinRed{}).motivo(), MotivoFallo(MotivoFallo::SinRed{}));
    const ErrorNube estado(ErrorNube::Estado{});
    EXPECT_EQ(ErrorNube::motivoDe(std::make_exception_ptr(estado)), MotivoFallo(MotivoFallo::Servidor{estado.descripcion()}));
    EXPECT_EQ(ErrorNube::motivoDe(std::make_exception_ptr(std::runtime_error("otro"))), std::nullopt);
    EXPECT_EQ(ErrorNube::motivoDe(std::make_exception_ptr(TareaCancelada{})), std::nullopt);
    for (const QNetworkReply::NetworkError sinRespuesta :
         {QNetworkReply::TimeoutError, QNetworkReply::HostNotFoundError, QNetworkReply::ConnectionRefusedError,
          QNetworkReply::RemoteHostClosedError, QNetworkReply::SslHandshakeFailedError}) {
        SCOPED_TRACE(int(sinRespuesta));
        EXPECT_EQ(ErrorNube::motivoDe(std::make_exception_ptr(ErrorTransporte(sinRespuesta, QStringLiteral("x")))),
                  MotivoFallo(MotivoFallo::SinRed{}));
    }
}

TEST(IdentidadApp, UserAgentConElNucleo) {
    const IdentidadApp identidad{QStringLiteral("web"), QStringLiteral("1.4"), QStringLiteral("212"), QStringLiteral("x")};
    EXPECT_EQ(identidad.userAgent(QStringLiteral("6.1.0-13-amd64")), QStringLiteral("Tertulio/1.4 (212; Linux 6.1; web)"));
    EXPECT_EQ(identidad.userAgent(QStringLiteral("10.02.3")), QStringLiteral("Tertulio/1.4 (212; Linux 10.2; web)"));
    const IdentidadApp aqui = IdentidadApp::deEsteOrdenador(QStringLiteral("web"), {}, QStringLiteral("7"));
    EXPECT_EQ(aqui.version, QStringLiteral("0"));
    EXPECT_EQ(aqui.build, QStringLiteral("7"));
    EXPECT_FALSE(aqui.aparato.isEmpty());
}

}  // namespace
