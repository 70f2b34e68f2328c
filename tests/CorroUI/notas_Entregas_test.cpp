// Deliveries of notes to the destinations take turns: two meetings finishing at once, or an edit
// saved while a meeting finishes, never interleave a destination's work.
#include "CorroUI/notas/DestinoMarkdown.h"
#include "tests/CorroUI/ModeloConServidor.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QCoroTimer>

using namespace corro;

namespace {

// A destination that takes a while and notes how many deliveries it runs at the same time.
class DestinoLento final : public DestinoActa {
public:
    explicit DestinoLento(std::shared_ptr<DestinoActa> detras) : detras_(std::move(detras)) {}
    QString id() const override { return QStringLiteral("lento"); }
    QCoro::Task<void> entregar(ActaLista acta) override {
        ++aLaVez;
        maximo = std::max(maximo, aLaVez);
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        // The real destination reads its file table here, after the wait.
        try {
            co_await detras_->entregar(acta);
        } catch (...) {
            --aLaVez;
            throw;
        }
        --aLaVez;
        entregadas << acta.id;
    }

    int aLaVez = 0;
    int maximo = 0;
    QList<QUuid> entregadas;

private:
    std::shared_ptr<DestinoActa> detras_;
};

class Entregas : public pruebas::ConServidorPrueba {};

TEST_F(Entregas, DosReunionesALaVezDejanDosFicherosYSusEntradas) {
    Dependencias d = conServidor();
    auto lento = std::make_shared<DestinoLento>(d.destinos.first());
    d.destinos = {lento};
    auto m = crear(d);

    ActaLista una;
    una.id = QUuid::createUuid();
    una.titulo = QStringLiteral("Plan");
    una.fecha = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    una.markdown = QStringLiteral("# Una\n");
    ActaLista otra = una;
    otra.id = QUuid::createUuid();
    otra.markdown = QStringLiteral("# Otra\n");

    m->entregar(una);
    m->entregar(otra);
    // The same meeting again while the first delivery still runs: its file is rewritten.
    m->entregar(una);
    ASSERT_TRUE(pruebas::esperarQue([&] { return lento->entregadas.size() == 3; }));
    EXPECT_EQ(lento->maximo, 1);
    EXPECT_EQ(lento->entregadas, (QList<QUuid>{una.id, otra.id, una.id}));
    EXPECT_EQ(actasEnCarpeta().size(), 2);
    const auto tabla = preferencias->objeto(QString::fromLatin1(DestinoMarkdown::claveFicheros));
    ASSERT_TRUE(tabla);
    EXPECT_EQ(tabla->size(), 2);
    EXPECT_TRUE(m->aviso().isEmpty());
}

}  // namespace
