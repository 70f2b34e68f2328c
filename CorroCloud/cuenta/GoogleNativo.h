#pragma once

#include "CorroCloud/cuenta/ProveedorGoogle.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace plataforma {
class Preferencias;
}

namespace corro {

class EscuchaRedireccion;

// Google's OAuth 2.0 endpoints; tests point them at a stand-in.
struct PuntosGoogle {
    QUrl autorizacion = QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    QUrl token = QUrl(QStringLiteral("https://oauth2.googleapis.com/token"));
};

// Google sign-in with the OAuth 2.0 authorization-code flow for installed applications: the
// system browser shows Google's page, the redirect comes back to a listener on 127.0.0.1, PKCE
// (S256) and a random state protect the exchange, and the code is traded for Google's ID token.
class GoogleNativo : public QObject, public ProveedorGoogle {
    Q_OBJECT
public:
    // Opens an address in the user's browser; false when it could not.
    using AbrirNavegador = std::function<bool(const QUrl&)>;

    using Puntos = PuntosGoogle;

    // Every OAuth client id Google issues ends with this.
    static inline const QString sufijoClienteId = QStringLiteral(".apps.googleusercontent.com");
    static inline const QString clavePreferencia = QStringLiteral("TertulioGoogleClientID");
    static inline const QString clavePreferenciaSecreto = QStringLiteral("TertulioGoogleClientSecret");

    // The client id: the preference "TertulioGoogleClientID" when set, else the build's; only
    // when it ends with Google's suffix. A preference that fails the test does not fall back.
    static std::optional<QString> configurado(const plataforma::Preferencias& preferencias,
                                              const QString& deLaCompilacion = clienteIdDeLaCompilacion());
    static QString clienteIdDeLaCompilacion();
    // Google requires the (public) client secret of a desktop client in the exchange; none is
    // sent when none is configured.
    static std::optional<QString> secretoConfigurado(const plataforma::Preferencias& preferencias);

    GoogleNativo(QString clienteId, QNetworkAccessManager* red, std::optional<QString> secreto = std::nullopt,
                 Puntos puntos = {}, AbrirNavegador abrir = {}, QObject* padre = nullptr);
    ~GoogleNativo() override;

    // Fails with ErrorNube token (refused or unusable answer), cancelado (the user gave up, or a
    // newer sign-in replaced this one) or sinRed (the exchange could not be made).
    QCoro::Task<QString> pedirIdToken() override;

    // How long the browser may take before the sign-in counts as abandoned.
    static constexpr std::chrono::minutes kEsperaNavegador{10};
    static constexpr std::chrono::seconds kEsperaToken{60};

private:
    QCoro::Task<QString> canjear(QString codigo, QString verificador, QUrl redireccion);

    QString clienteId_;
    QNetworkAccessManager* red_;
    std::optional<QString> secreto_;
    Puntos puntos_;
    AbrirNavegador abrir_;
    QPointer<EscuchaRedireccion> escucha_;
};

}  // namespace corro
