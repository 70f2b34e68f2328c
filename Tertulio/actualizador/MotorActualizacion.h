#pragma once

#include "CorroCore/asincronia/Cancelacion.h"
#include "CorroCore/asincronia/Dormidor.h"
#include "Tertulio/actualizador/ClavePublica.h"
#include "Tertulio/actualizador/ConductorMotor.h"
#include "Tertulio/actualizador/Instalacion.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace tertulio {

// Tertulio's own updater: reads the signed list of builds, downloads the chosen one to a
// preparation folder (on a thread of its own), checks its length, SHA-256 and signature before unpacking it safely (on a
// thread of its own), moves it into place beside the old version, switches `actual` in one step,
// starts the new copy, keeps only the previous build besides it and lets this one end. Nothing
// downloaded runs before it is verified; every outcome goes to the diagnostic log.
class MotorActualizacion final : public QObject, public Motor {
    Q_OBJECT
public:
    struct Config {
        Instalacion instalacion;
        QString buildInstalada;
        ClavePublica clave;
        QUrl lista;
        QNetworkAccessManager* red = nullptr;
        // Checked once more just before switching versions: false while a meeting is under way.
        std::function<bool()> permitido;
        // Starts the new copy; false when it does not start.
        std::function<bool(const QString& programa, const QStringList& argumentos)> lanzar;
        QStringList argumentos;
        // Ends this copy once the new one runs.
        std::function<void()> salir;
        std::shared_ptr<corro::Dormidor> dormidor = std::make_shared<corro::DormidorReal>();
    };

    static constexpr std::chrono::milliseconds intervalo{std::chrono::hours(24)};
    static constexpr std::chrono::milliseconds esperaRed{std::chrono::seconds(60)};
    // How many times its signed length an archive may unpack to.
    static constexpr qint64 factorDesempaquetado = 20;
    // What any archive may unpack to, however small: room for its folders' own blocks.
    static constexpr qint64 desempaquetadoMinimo = qint64(1) << 20;

    MotorActualizacion(ConductorMotor& conductor, Config config, QObject* parent = nullptr);
    ~MotorActualizacion() override;

    void arrancar() override;
    void comprobar(bool visible) override;
    bool puedeComprobar() const override { return !ocupado_; }

private:
    QCoro::Task<void> ronda(bool visible);
    QCoro::Task<void> instalarSiToca(bool visible);
    QCoro::Task<QByteArray> bajarLista();
    QCoro::Task<QString> bajar(ElementoActualizacion elemento);
    void instalar(const ElementoActualizacion& elemento, const QString& desempaquetada);
    ConductorMotor::Respuesta preguntar(const std::function<void(const ConductorMotor::Responder&)>& pregunta);
    static QCoro::Task<void> diario(QPointer<MotorActualizacion> yo, std::shared_ptr<corro::Dormidor> dormidor,
                                    corro::Cancelacion cancelacion);

    ConductorMotor& conductor_;
    Config config_;
    bool ocupado_ = false;
    corro::Cancelacion diario_;
    // Cancelled when the engine goes: a download under way on its own thread ends at once.
    corro::Cancelacion descarga_;
};

}  // namespace tertulio
