// The recording-health watchers, the track watch pass by pass and the end-of-meeting question.
#include "CorroUI/modelo/EstadoVigiaPistas.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QPromise>

using namespace corro;
using namespace std::chrono_literals;

namespace {

const QUuid id = QUuid::fromString(QStringLiteral("{6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b}"));
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

QDateTime en(double segundos) { return t0.addMSecs(qint64(segundos * 1000)); }

QStringList ids(const QList<AvisoSistema>& avisos) {
    QStringList r;
    for (const auto& a : avisos) r << a.id;
    return r;
}

// Passes 0.25 s apart: what the recorder reports down at each, and the notices that go out.
TEST(VigiaAvisosGrabacion, PistasQueCaen) {
    const QString ID = textoId(id);
    const QString mic1 = QStringLiteral("caida-") + ID + QStringLiteral("-mic-1");
    const QString mic2 = QStringLiteral("caida-") + ID + QStringLiteral("-mic-2");
    const QString sistema1 = QStringLiteral("caida-") + ID + QStringLiteral("-sistema-1");
    const QSet<Pista> nada;
    const QSet<Pista> mic{Pista::mic};
    const QSet<Pista> sistema{Pista::sistema};
    const QSet<Pista> ambas{Pista::mic, Pista::sistema};
    struct Tramo {
        QSet<Pista> caidas;
        double segundos;  // how long the recorder reports it
    };
    struct Caso {
        const char* nombre;
        QList<Tramo> tramos;
        // Each notice with the second of the pass that sends it.
        QList<std::pair<QString, double>> avisos;
    };
    const Caso casos[] = {
        {"one track drops: noticed once, two seconds on", {{mic, 5}}, {{mic1, 2.0}}},
        {"back before two seconds: nothing to tell", {{mic, 1.5}, {nada, 3}}, {}},
        {"both at once", {{ambas, 5}}, {}},
        {"both, reported half a second apart", {{mic, 0.5}, {ambas, 5}}, {}},
        {"both, then the system audio returns: the microphone alone is noticed two seconds after both were down",
         {{sistema, 0.25}, {ambas, 3}, {mic, 3}},
         {{mic1, 5.0}}},
        {"a second drop of the same track counts again", {{mic, 2.5}, {nada, 1}, {mic, 2.5}}, {{mic1, 2.0}, {mic2, 5.5}}},
        {"the second track drops after the first was noticed: no contradicting notice",
         {{sistema, 2.5}, {ambas, 5}},
         {{sistema1, 2.0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        VigiaAvisosGrabacion v(id);
        QList<std::pair<QString, double>> avisos;
        double t = 0;
        for (const Tramo& tramo : c.tramos) {
            for (const double fin = t + tramo.segundos; t < fin - 1e-9; t += 0.25) {
                for (const AvisoSistema& a : v.revisar(tramo.caidas, 0, en(t))) avisos << std::pair(a.id, t);
            }
        }
        EXPECT_EQ(avisos, c.avisos);
    }
}

TEST(VigiaAvisosGrabacion, CambiosDeMicroCadaTreintaSegundos) {
    VigiaAvisosGrabacion v(id);
    const QString ID = textoId(id);
    EXPECT_TRUE(v.revisar({}, 0, en(0)).isEmpty());
    EXPECT_EQ(ids(v.revisar({}, 1, en(0))), QStringList{QStringLiteral("micro-") + ID + QStringLiteral("-1")});
    EXPECT_TRUE(v.revisar({}, 2, en(10)).isEmpty());
    EXPECT_EQ(ids(v.revisar({}, 3, en(40))), QStringList{QStringLiteral("micro-") + ID + QStringLiteral("-3")});
    // A change while the microphone is down is never noticed, not even after it comes back.
    EXPECT_TRUE(v.revisar({Pista::mic}, 4, en(100)).isEmpty());
    EXPECT_TRUE(v.revisar({}, 4, en(200)).isEmpty());
}

// Samples 0.25 s apart from `desde` for `n` calls with these levels; returns the notices.
QList<AvisoSistema> muestras(VigiaOtrosCallados& v, double& t, int n, double mic, double sistema) {
    QList<AvisoSistema> avisos;
    for (int i = 0; i < n; ++i, t += 0.25) {
        if (auto a = v.revisar({mic, sistema}, en(t))) avisos << *a;
    }
    return avisos;
}

TEST(VigiaOtrosCallados, OidosConDosSegundosEnDiez) {
    VigiaOtrosCallados v(id, 45);
    double t = 0;
    muestras(v, t, 7, 0, 0.01);
    // 1.75 s: not heard yet, so any silence counts for nothing.
    muestras(v, t, 400, 0.5, 0);
    EXPECT_FALSE(v.callados());
    VigiaOtrosCallados w(id, 45);
    t = 0;
    muestras(w, t, 8, 0, 0.01);
    // Heard (and still heard for 10 s); then 3 turns of the user over 45 s of silence of the others.
    QList<AvisoSistema> avisos = muestras(w, t, 48, 0, 0);
    for (int turno = 0; turno < 3; ++turno) {
        avisos << muestras(w, t, 4, 0.5, 0);
        avisos << muestras(w, t, 60, 0, 0);
    }
    EXPECT_EQ(ids(avisos), QStringList{QStringLiteral("callados-") + textoId(id) + QStringLiteral("-1")});
    EXPECT_TRUE(w.callados());
}

TEST(VigiaOtrosCallados, HablarSinPausaEsUnSoloTurno) {
    VigiaOtrosCallados v(id, 45);
    double t = 0;
    muestras(v, t, 8, 0, 0.01);
    EXPECT_TRUE(muestras(v, t, 1000, 0.5, 0).isEmpty());
    EXPECT_FALSE(v.callados());
}

TEST(VigiaOtrosCallados, DosAvisosAlMenosCadaTrescientosSegundos) {
    VigiaOtrosCallados v(id, 45);
    double t = 0;
    auto silencio = [&] {
        muestras(v, t, 8, 0, 0.01);
        QList<AvisoSistema> avisos = muestras(v, t, 48, 0, 0);
        for (int turno = 0; turno < 3; ++turno) {
            avisos << muestras(v, t, 4, 0.5, 0);
            avisos << muestras(v, t, 60, 0, 0);
        }
        return avisos;
    };
    EXPECT_EQ(silencio().size(), 1);
    const double primero = t;
    t = primero + 200;
    EXPECT_TRUE(silencio().isEmpty());
    EXPECT_TRUE(v.callados());
    t = primero + 300;
    EXPECT_EQ(ids(silencio()), QStringList{QStringLiteral("callados-") + textoId(id) + QStringLiteral("-2")});
}

class VigiaPistas : public pruebas::ConModelo {
protected:
    std::optional<bool> llamadaAhora;
    // When set, the call checks answer only when the test ends this promise.
    std::shared_ptr<QPromise<std::optional<bool>>> consultaPendiente;
    int llamadas = 0;
    int faceTimes = 0;

    std::unique_ptr<AppModel> modeloConLlamada() {
        Dependencias d = dependencias();
        d.llamada = [this] {
            ++llamadas;
            if (consultaPendiente) return consultaPendiente->future();
            return QtFuture::makeReadyFuture(llamadaAhora);
        };
        d.faceTime = [this] {
            ++faceTimes;
            return true;
        };
        return crear(d);
    }
    EstadoVigiaPistas estado(const AppModel& m) {
        return EstadoVigiaPistas(id, t0, m.plazosFin, m.intervaloLlamada, m.esperaPistaMuda, m.esperaOtrosCallados);
    }
};

TEST_F(VigiaPistas, PistaMudaTrasCuarentaYCincoSegundos) {
    auto m = modeloConLlamada();
    auto e = estado(*m);
    double t = 0;
    for (; t < 45; t += 0.25) {
        m->pasadaPistas(e, en(t));
        ASSERT_EQ(m->pistaMuda(), std::nullopt) << t;
    }
    m->pasadaPistas(e, en(t));
    EXPECT_EQ(m->pistaMuda(), Pista::mic);
    // Exactly the threshold is not heard.
    grabadora->ponerNiveles(0.003, 0.003);
    m->pasadaPistas(e, en(t += 0.25));
    EXPECT_EQ(m->pistaMuda(), Pista::mic);
    grabadora->ponerNiveles(0.0031, 0.0031);
    m->pasadaPistas(e, en(t += 0.25));
    EXPECT_EQ(m->pistaMuda(), Pista::sistema);
    // A stalled pass counts one second at most: 0.25 + 1 + 0.5 = 1.75 s, then 2.0 s.
    m->pasadaPistas(e, en(t += 3));
    m->pasadaPistas(e, en(t += 0.25));
    m->pasadaPistas(e, en(t += 0.25));
    EXPECT_EQ(m->pistaMuda(), Pista::sistema);
    m->pasadaPistas(e, en(t += 0.25));
    EXPECT_EQ(m->pistaMuda(), std::nullopt);
}

TEST_F(VigiaPistas, LlamadaYFaceTimeCadaDosSegundos) {
    auto m = modeloConLlamada();
    auto e = estado(*m);
    m->pasadaPistas(e, en(0));
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(faceTimes, 1);
    EXPECT_TRUE(m->llamadaFaceTime());
    for (double t = 0.25; t < 2; t += 0.25) m->pasadaPistas(e, en(t));
    EXPECT_EQ(llamadas, 1);
    m->pasadaPistas(e, en(2));
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(faceTimes, 2);
}

// A sound server slow to answer the call check holds no pass up and gets no second question
// meanwhile; its answer counts from the pass after it came.
TEST_F(VigiaPistas, UnaConsultaDeLlamadaLentaNoDetieneLasPasadas) {
    consultaPendiente = std::make_shared<QPromise<std::optional<bool>>>();
    consultaPendiente->start();
    auto m = modeloConLlamada();
    auto e = estado(*m);
    for (double t = 0; t < 10; t += 0.25) m->pasadaPistas(e, en(t));
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(e.llamada, std::nullopt);
    consultaPendiente->addResult(std::optional<bool>(true));
    consultaPendiente->finish();
    consultaPendiente.reset();
    llamadaAhora = false;
    m->pasadaPistas(e, en(10));
    EXPECT_EQ(e.llamada, true);
    EXPECT_EQ(llamadas, 1);
    m->pasadaPistas(e, en(10.25));
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(e.llamada, false);
}

TEST_F(VigiaPistas, OtrosCalladosReiniciaElAudioDelSistema) {
    auto m = modeloConLlamada();
    auto e = estado(*m);
    double t = 0;
    std::optional<double> calladosDesde;
    auto pasar = [&](int n, double mic, double sistema) {
        grabadora->ponerNiveles(mic, sistema);
        for (int i = 0; i < n; ++i, t += 0.25) {
            m->pasadaPistas(e, en(t));
            if (m->otrosCallados() && !calladosDesde) calladosDesde = t;
        }
    };
    pasar(8, 0, 0.01);
    pasar(48, 0, 0);
    for (int turno = 0; turno < 3; ++turno) {
        pasar(4, 0.5, 0);
        pasar(60, 0, 0);
    }
    EXPECT_TRUE(m->otrosCallados());
    EXPECT_EQ(grabadora->reiniciosSistema, 1);
    EXPECT_EQ(notificador->enviados.last().id, QStringLiteral("callados-") + textoId(id) + QStringLiteral("-1"));
    ASSERT_TRUE(calladosDesde);
    grabadora->ponerNiveles(0, 0);
    while (t < *calladosDesde + 120) {
        m->pasadaPistas(e, en(t));
        ASSERT_EQ(grabadora->reiniciosSistema, 1) << t;
        t += 0.25;
    }
    m->pasadaPistas(e, en(t));
    EXPECT_EQ(grabadora->reiniciosSistema, 2);
    t += 0.25;
    pasar(8, 0, 0.01);
    EXPECT_FALSE(m->otrosCallados());
}

TEST_F(VigiaPistas, PreguntaDeFinYSuNumeracion) {
    auto m = modeloConLlamada();
    auto e = estado(*m);
    grabadora->ponerNiveles(0.5, 0);
    m->pasadaPistas(e, en(0));
    grabadora->ponerNiveles(0.25, 0.25);
    double t = 0;
    while (!m->preguntaFin() && t < 400) m->pasadaPistas(e, en(t += 0.25));
    EXPECT_EQ(m->preguntaFin(), VigiaFinReunion::Motivo::silencio);
    // Silence began at the second pass.
    EXPECT_DOUBLE_EQ(t, 180.25);
    ASSERT_FALSE(notificador->enviados.isEmpty());
    const AvisoSistema pregunta = notificador->enviados.last();
    EXPECT_EQ(pregunta.id, QStringLiteral("fin-") + textoId(id) + QStringLiteral("-1"));
    EXPECT_TRUE(pregunta.conTerminar);
    EXPECT_EQ(pregunta.reunion, std::nullopt);
    EXPECT_EQ(m->textoFin(VigiaFinReunion::Motivo::silencio),
              locf("¿Has terminado? No se oye nada desde hace %lld minutos.", {3}));
    grabadora->ponerNiveles(0.2501, 0);
    m->pasadaPistas(e, en(t += 0.25));
    EXPECT_EQ(m->preguntaFin(), std::nullopt);

    // The count goes on across watches of the same run.
    auto otra = estado(*m);
    llamadaAhora = true;
    m->pasadaPistas(otra, en(t += 0.25));
    llamadaAhora = false;
    for (int i = 0; i < 100 && !m->preguntaFin(); ++i) m->pasadaPistas(otra, en(t += 0.25));
    EXPECT_EQ(m->preguntaFin(), VigiaFinReunion::Motivo::llamadaTerminada);
    EXPECT_EQ(notificador->enviados.last().id, QStringLiteral("fin-") + textoId(id) + QStringLiteral("-2"));
}

TEST_F(VigiaPistas, UnaVigiaReemplazadaNoBorraLoDeLaNueva) {
    auto m = modeloConLlamada();
    Reunion r(id, QStringLiteral("R"), t0, 0, FaseReunion::Preparada{}, {}, true);
    r.pasar(FaseReunion::Grabando{});
    m->setEnCurso(r);
    m->vigilarPistas(id);
    m->vigilarPistas(id);
    EXPECT_TRUE(m->llamadaFaceTime());
    // The first watch ends at its next pass; the second goes on and keeps what it set.
    ASSERT_TRUE(pruebas::esperarQue([&] { return dormidor->esperas.size() >= 6; }));
    EXPECT_TRUE(m->llamadaFaceTime());
    // Once the meeting leaves recording the watch ends and clears its state.
    r.pasar(FaseReunion::Subiendo{});
    m->setEnCurso(r);
    EXPECT_TRUE(pruebas::esperarQue([&] { return !m->llamadaFaceTime(); }));
}

}  // namespace
