#pragma once

#include "CorroCloud/ClienteAPI.h"
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "tests/fixtures/DormidorAnotado.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>

namespace pruebas {

inline const QString licenciaPrueba = QStringLiteral("licencia-de-prueba");

// A client on the stand-in server, signed in, in a temporary home, with a sleeper that never
// sleeps and, unless told otherwise, short time-outs.
struct EntornoNube {
    static constexpr std::chrono::milliseconds limiteCorto{400};

    static corro::PoliticaReintentos politica(std::shared_ptr<DormidorAnotado> dormidor,
                                              std::chrono::milliseconds limite = limiteCorto) {
        corro::PoliticaReintentos p;
        p.dormir = std::move(dormidor);
        p.limitePeticion = limite;
        p.limiteTransferencia = limite;
        return p;
    }

    // Before the client, which is made with it.
    std::chrono::milliseconds limite;
    HogarTemporal hogar;
    ServidorPrueba servidor;
    QNetworkAccessManager red;
    std::shared_ptr<DormidorAnotado> dormidor = std::make_shared<DormidorAnotado>();
    std::shared_ptr<pruebas::LicenciaEnMemoria> almacen = std::make_shared<pruebas::LicenciaEnMemoria>(licenciaPrueba);
    corro::IdentidadApp identidad{QStringLiteral("web"), QStringLiteral("1.4"), QStringLiteral("212"),
                                  QStringLiteral("portatil")};
    corro::ClienteAPI cliente{servidor.api(), identidad, almacen, &red, politica(dormidor, limite)};

    explicit EntornoNube(std::chrono::milliseconds espera = limiteCorto) : limite(espera) {
        servidor.exigirLicencia(licenciaPrueba);
        // "eco": an action the client tests use, answered {"ok": true} unless scripted.
        servidor.manejar(QStringLiteral("eco"),
                         [](const PeticionRecibida&) { return RespuestaGuion::json(200, {{QStringLiteral("ok"), true}}); });
    }
};

}  // namespace pruebas
