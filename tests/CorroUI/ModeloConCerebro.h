#pragma once

#include "CorroAnselmo/ArchivadoCerebro.h"
#include "CorroCloud/provisional/CuentaProvisional.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/BancoCerebro.h"
#include "tests/fixtures/Esperar.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <functional>

namespace pruebas {

inline const QString notas = QStringLiteral("# Revisión semanal\n\nAcuerdos.\n");

// Notes every wait of the follow-up and lets the test act at a given round (the worker finishing,
// the user deleting the meeting). With `hasta`, a round lasts until it holds (a real worker running
// beside the test has ended), however busy the machine, within a generous limit.
class DormidorDeRondas final : public corro::Dormidor {
public:
    QCoro::Task<void> dormir(std::chrono::milliseconds espera, corro::Cancelacion cancelacion) override {
        esperas.push_back(espera);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            co_await QCoro::sleepFor(std::chrono::milliseconds(hasta ? 10 : 0));
        } while (hasta && !hasta() && std::chrono::steady_clock::now() < limite);
        cancelacion.comprobar();
        if (alDormir) alDormir(int(esperas.size()));
    }
    std::vector<std::chrono::milliseconds> esperas;
    std::function<bool()> hasta;
    std::function<void(int)> alDormir;
};

class ModeloCerebro : public ConModelo {
protected:
    BancoCerebro banco;
    std::shared_ptr<corro::ArchivadoCerebro> archivo = std::make_shared<corro::ArchivadoCerebro>(banco.destino(true));
    std::shared_ptr<DormidorDeRondas> rondas = std::make_shared<DormidorDeRondas>();
    std::shared_ptr<corro::CuentaProvisional> cuenta = std::make_shared<corro::CuentaProvisional>(*preferencias);
    // The archive's ten operations, which a test may change before the model is made.
    corro::CerebroAutomatico cerebro = corro::ArchivadoCerebro::automatico(archivo);
    int lecturas = 0;

    ModeloCerebro() {
        banco.instalarEnrutador();
        banco.instalarArchivador();
        pruebas::esperar(cuenta->entrarConCodigo(QStringLiteral("ana@example.com"), {}));
    }

    std::unique_ptr<corro::AppModel> crearConCerebro(bool conCerebro = true) {
        corro::Dependencias d = dependencias();
        d.cuenta = cuenta;
        if (conCerebro) {
            corro::CerebroAutomatico contado = cerebro;
            contado.estado = [this, estado = cerebro.estado](QUuid id) {
                ++lecturas;
                return estado(id);
            };
            d.cerebro = contado;
        }
        auto modelo = std::make_unique<corro::AppModel>(std::move(d), preferencias, rondas,
                                                 std::shared_ptr<corro::Reloj>(&reloj, [](corro::Reloj*) {}));
        modelo->setNotificador(notificador);
        return modelo;
    }

    QString base(QUuid id) const { return corro::DestinoCerebro::base(id); }
    QString job(QUuid id) const { return banco.config.outbox + u'/' + base(id) + QStringLiteral(".json"); }
    QString hecho(QUuid id) const { return banco.config.outbox + QStringLiteral("/done/") + base(id) + QStringLiteral(".json"); }
    QString acta(QUuid id) const { return banco.config.carpeta + u'/' + base(id) + QStringLiteral(".acta.md"); }
    // Rounds of the follow-up last until the real worker has handled the job of `id`: moved it to
    // the finished ones, or parked it with its reason.
    void seguirAlArchivador(QUuid id) {
        const QString aparcada = banco.config.outbox + QStringLiteral("/failed/") + base(id) +
                                 QStringLiteral(".needs-confirmation.reason.json");
        rondas->hasta = [hecha = hecho(id), aparcada] { return QFileInfo::exists(hecha) || QFileInfo::exists(aparcada); };
    }
    // The worker's part, played by the test at a chosen moment: the queued job is done.
    void archivarJob(QUuid id) const {
        QDir().mkpath(banco.config.outbox + QStringLiteral("/done"));
        QFile::rename(job(id), hecho(id));
    }
    // The real worker, run to its end at the first round of every follow-up, while the model's own
    // launches are only counted: one launched beside the test may end before the model's first
    // look, which would tell nothing of whether the model waited for it. For models made after it.
    void archivarEnLaPrimeraRonda() {
        archivo = std::make_shared<corro::ArchivadoCerebro>(banco.destino());
        cerebro = corro::ArchivadoCerebro::automatico(archivo);
        rondas->hasta = nullptr;
        rondas->alDormir = [this](int ronda) {
            if (ronda == 1) {
                EXPECT_EQ(QProcess::execute(banco.config.archivador(), {}), 0);
            }
        };
    }

    // A meeting whose notes arrived, listed with its title, and prepared by the archive.
    QUuid preparada(corro::AppModel& m, const QString& titulo = QStringLiteral("Revisión semanal")) {
        const QUuid id = banco.reunion(notas);
        corro::Reunion r = pruebas::reunionEn(corro::FaseReunion::Lista{}, id);
        r.titulo = titulo;
        m.setReuniones(QList<corro::Reunion>{r} + m.reuniones());
        m.archivarEnCerebro(id);
        EXPECT_TRUE(pruebas::esperarQue([&] { return !m.cerebro().at(id).es<corro::EstadoCerebro::Preparando>(); }));
        return id;
    }

    corro::EstadoCerebro cacheado(const corro::AppModel& m, QUuid id) const {
        const auto e = m.cerebro().find(id);
        return e == m.cerebro().end() ? corro::EstadoCerebro(corro::EstadoCerebro::Apagado{}) : e->second;
    }
};

}  // namespace pruebas
