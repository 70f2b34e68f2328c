#pragma once

#include "CorroCore/asincronia/Cancelacion.h"
#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/version/PoliticaVersion.h"
#include "CorroUI/modelo/Dependencias.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace plataforma {
class Despertador;
class Preferencias;
}  // namespace plataforma

namespace corro {

// Keeps an outdated copy from being used: fetches the server's version policy at start, every
// 4 hours and after each wake, and closes the gate while the installed version lies below the
// policy's minimum, never over a meeting that is being recorded, uploaded or processed. Main
// thread only.
class PuertaVersion : public QObject {
    Q_OBJECT
public:
    struct Estado {
        enum class Tipo { libre, esperando, tapada };
        Tipo tipo = Tipo::libre;
        // The policy a waiting or closed gate holds.
        std::optional<PoliticaVersion> politica;

        static Estado libre() { return {}; }
        static Estado esperando(PoliticaVersion p) { return {Tipo::esperando, std::move(p)}; }
        static Estado tapada(PoliticaVersion p) { return {Tipo::tapada, std::move(p)}; }
        bool operator==(const Estado&) const = default;
    };

    using Consultar = std::function<QCoro::Task<PoliticaVersion>()>;

    static constexpr std::chrono::milliseconds intervalo{std::chrono::hours(4)};
    static constexpr std::chrono::milliseconds intervaloRevision{std::chrono::seconds(15)};
    static inline const QString clavePolitica = QStringLiteral("TertulioPoliticaVersion");

    // No timer and no fetch until arrancar(). `dormidor` carries both timers.
    PuertaVersion(Variante variante, QString instalada, Consultar consultar, std::function<bool()> ocupado,
                  std::function<bool(const PoliticaVersion&)> forzarActualizador,
                  std::shared_ptr<plataforma::Preferencias> defaults,
                  std::shared_ptr<Dormidor> dormidor = std::make_shared<DormidorReal>(), QObject* parent = nullptr);
    ~PuertaVersion() override;

    // The installed version: the program's version, "0" when it has none.
    static QString versionInstalada();
    // Where the gate window's download button leads: the service's site.
    static QUrl destino(Variante variante, const PoliticaVersion& politica);

    const Estado& estado() const { return estado_; }
    const QString& instalada() const { return instalada_; }

    // Shows the gate window with the policy (or brings it to the front); removes it.
    std::function<void(const PoliticaVersion&)> alTapar;
    std::function<void()> alDestapar;

    // Starts the first fetch, the two timers and, with `despertador`, a fetch after each wake.
    // Called once.
    void arrancar(const plataforma::Despertador* despertador);
    // Fetches the policy and applies it, or the cached one when the fetch fails. Only the answer
    // of the latest fetch started is applied.
    QCoro::Task<void> comprobar();
    // Closes a waiting gate when the application is idle.
    void revisar();
    void aplicar(const std::optional<PoliticaVersion>& politica);
    // The last policy fetched, or none.
    std::optional<PoliticaVersion> recordada() const;

Q_SIGNALS:
    void estadoChanged();

private:
    void setEstado(Estado estado);
    void tapar(PoliticaVersion politica);
    void lanzarComprobacion();
    static QCoro::Task<void> cadaIntervalo(QPointer<PuertaVersion> yo, std::shared_ptr<Dormidor> dormidor,
                                           std::chrono::milliseconds espera, std::function<void(PuertaVersion&)> paso,
                                           Cancelacion cancelacion);

    Variante variante_;
    QString instalada_;
    Consultar consultar_;
    std::function<bool()> ocupado_;
    std::function<bool(const PoliticaVersion&)> forzarActualizador_;
    std::shared_ptr<plataforma::Preferencias> defaults_;
    std::shared_ptr<Dormidor> dormidor_;
    Estado estado_;
    // Grows with every fetch started; an answer is applied only while its number is the latest.
    quint64 consultas_ = 0;
    Cancelacion temporizadores_;
};

}  // namespace corro
