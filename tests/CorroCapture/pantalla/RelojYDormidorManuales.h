#pragma once

#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/asincronia/Reloj.h"
#include "tests/fixtures/Esperar.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QObject>

namespace pruebas {

// A clock that only moves when told.
class RelojManual final : public corro::Reloj {
public:
    QDateTime ahora() const override { return ahora_; }
    void avanzar(std::chrono::milliseconds cuanto) { ahora_ = ahora_.addMSecs(cuanto.count()); }

private:
    QDateTime ahora_ = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
};

// A sleeper that sleeps until the test wakes it, then moves the clock by the time asked for:
// a loop that sleeps between samples is driven one sample at a time, without waiting.
class DormidorManual final : public QObject, public corro::Dormidor {
    Q_OBJECT
public:
    explicit DormidorManual(RelojManual& reloj) : reloj_(reloj) {}

    QCoro::Task<void> dormir(std::chrono::milliseconds espera, corro::Cancelacion cancelacion) override {
        ++dormidas_;
        esperaPedida_ = espera;
        cancelacion.comprobar();
        co_await qCoro(this, &DormidorManual::despertar);
        reloj_.avanzar(espera);
        cancelacion.comprobar();
    }

    // Wakes the sleeper and returns once it sleeps again (one whole turn of the loop).
    bool paso() {
        const int antes = dormidas_;
        Q_EMIT despertar();
        return esperarQue([&] { return dormidas_ > antes; });
    }

    // Wakes a sleeper whose loop was stopped, so that it ends before the test does.
    void soltar() {
        Q_EMIT despertar();
        QCoreApplication::processEvents();
    }

    int dormidas() const { return dormidas_; }
    std::chrono::milliseconds esperaPedida() const { return esperaPedida_; }

Q_SIGNALS:
    void despertar();

private:
    RelojManual& reloj_;
    int dormidas_ = 0;
    std::chrono::milliseconds esperaPedida_{0};
};

}  // namespace pruebas
