#include "CorroCore/Reunion.h"

#include "tests/CorroCore/Impresion.h"

#include <QSet>

#include <gmock/gmock.h>

using namespace corro;
using T = FaseReunion::Tipo;
using testing::ElementsAre;

namespace {

const QUuid idReunion = QUuid::fromString(QStringLiteral("6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab"));

FaseReunion faseDe(T tipo, MotivoFallo motivo = MotivoFallo::SinRed{}) {
    if (auto fase = FaseReunion::sinMotivo(tipo)) return *fase;
    return FaseReunion::Fallida{std::move(motivo)};
}

Reunion reunionEn(FaseReunion fase, QList<Trozo> trozos = {}, bool borrarAudio = false) {
    return Reunion(idReunion, QStringLiteral("Semanal"),
                   QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC), 0, std::move(fase),
                   std::move(trozos), borrarAudio);
}

Trozo trozo(Pista pista, qint64 indice, bool subido = false, double segundos = 60) {
    return Trozo{idReunion, pista, indice,
                 QUrl::fromLocalFile(QStringLiteral("/tmp/t/%1-%2.aac").arg(texto(pista)).arg(indice)),
                 segundos, subido};
}

QString ids(const QList<Trozo>& trozos) {
    QStringList lista;
    for (const Trozo& t : trozos) lista.append(texto(t.pista) + QString::number(t.indice));
    return lista.join(u' ');
}

}  // namespace

// Every (from, to) pair of phase types: only the listed moves are allowed.
TEST(Reunion, PasarSigueLaTablaDeFasesEnLas36Parejas) {
    const auto tipos = todos<T>();
    // Rows: from; columns: to, in declared order (preparada … fallida).
    const bool permitido[6][6] = {
        {false, true, false, false, false, true},   // preparada
        {false, false, true, false, false, true},   // grabando
        {false, false, false, true, false, true},   // subiendo
        {false, false, false, false, true, true},   // procesando
        {false, false, false, false, false, false}, // lista
        {false, false, true, true, false, false},   // fallida
    };
    for (std::size_t d = 0; d < tipos.size(); ++d) {
        for (std::size_t a = 0; a < tipos.size(); ++a) {
            SCOPED_TRACE(traza(texto(tipos[d]) + QStringLiteral(" -> ") + texto(tipos[a])));
            Reunion r = reunionEn(faseDe(tipos[d]));
            const FaseReunion nueva = faseDe(tipos[a], MotivoFallo::Servidor{QStringLiteral("otra")});
            if (permitido[d][a]) {
                EXPECT_NO_THROW(r.pasar(nueva));
                EXPECT_EQ(r.fase(), nueva);
            } else {
                try {
                    r.pasar(nueva);
                    ADD_FAILURE() << "se permitió";
                } catch (const ErrorDeFase& e) {
                    EXPECT_EQ(e, ErrorDeFase(tipos[d], tipos[a]));
                }
                EXPECT_EQ(r.fase(), faseDe(tipos[d]));
            }
            // The non-throwing form follows the same table.
            Reunion otra = reunionEn(faseDe(tipos[d]));
            EXPECT_EQ(otra.pasarSiSePuede(nueva), permitido[d][a]);
            EXPECT_EQ(otra.fase(), permitido[d][a] ? nueva : faseDe(tipos[d]));
        }
    }
}

TEST(Reunion, SiguientesPosiblesEnSuOrden) {
    EXPECT_THAT(FaseReunion(FaseReunion::Preparada{}).siguientesPosibles(),
                ElementsAre(T::grabando, T::fallida));
    EXPECT_THAT(FaseReunion(FaseReunion::Fallida{MotivoFallo::SinRed{}}).siguientesPosibles(),
                ElementsAre(T::subiendo, T::procesando));
    EXPECT_TRUE(FaseReunion(FaseReunion::Lista{}).siguientesPosibles().isEmpty());
}

TEST(Reunion, ElMotivoViajaConLaFaseYNoSeReemplaza) {
    Reunion r = reunionEn(FaseReunion::Grabando{});
    r.pasar(FaseReunion::Fallida{MotivoFallo::Rescatada{true}});
    EXPECT_EQ(r.fase(), FaseReunion(FaseReunion::Fallida{MotivoFallo::Rescatada{true}}));
    EXPECT_NE(r.fase(), FaseReunion(FaseReunion::Fallida{MotivoFallo::Rescatada{false}}));
    const QSet<FaseReunion> fases{FaseReunion::Fallida{MotivoFallo::Rescatada{true}},
                                  FaseReunion::Fallida{MotivoFallo::Rescatada{false}},
                                  FaseReunion::Fallida{MotivoFallo::Rescatada{true}}, FaseReunion::Lista{}};
    EXPECT_EQ(fases.size(), 3);

    Reunion sinRed = reunionEn(FaseReunion::Fallida{MotivoFallo::SinRed{}});
    EXPECT_THROW(sinRed.pasar(FaseReunion::Fallida{MotivoFallo::Servidor{QStringLiteral("caído")}}),
                 ErrorDeFase);
    EXPECT_EQ(sinRed.fase(), FaseReunion(FaseReunion::Fallida{MotivoFallo::SinRed{}}));
    sinRed.pasar(FaseReunion::Subiendo{});
    EXPECT_EQ(sinRed.fase().tipo(), T::subiendo);
}

TEST(Reunion, ElIdDelTrozoNoRellenaElIndice) {
    EXPECT_EQ(trozo(Pista::sistema, 3).id(),
              QStringLiteral("6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB-sistema-3"));
    EXPECT_TRUE(trozo(Pista::mic, 12).id().endsWith(QStringLiteral("-mic-12")));
    EXPECT_NE(trozo(Pista::mic, 0).id(), trozo(Pista::sistema, 0).id());
    // Equality uses every field, not only the id.
    EXPECT_NE(trozo(Pista::mic, 0), trozo(Pista::mic, 0, true));
    EXPECT_EQ(qHash(trozo(Pista::mic, 4)), qHash(trozo(Pista::mic, 4)));
}

TEST(Reunion, ApuntarReemplazaEnSuSitioOAnade) {
    Reunion r = reunionEn(FaseReunion::Grabando{});
    EXPECT_TRUE(r.pendientesDeSubir().isEmpty());
    r.apuntar(trozo(Pista::mic, 0));
    r.apuntar(trozo(Pista::sistema, 0));
    r.apuntar(trozo(Pista::mic, 1));
    EXPECT_EQ(ids(r.trozos()), QStringLiteral("mic0 sistema0 mic1"));

    // Same track and index: replaced in place, all fields, so the upload mark sticks.
    r.apuntar(trozo(Pista::sistema, 0, true, 42.5));
    EXPECT_EQ(ids(r.trozos()), QStringLiteral("mic0 sistema0 mic1"));
    EXPECT_EQ(r.trozos().at(1), trozo(Pista::sistema, 0, true, 42.5));
    EXPECT_EQ(ids(r.pendientesDeSubir()), QStringLiteral("mic0 mic1"));

    // A chunk of another meeting is never recorded.
    Trozo ajeno = trozo(Pista::mic, 7);
    ajeno.reunion = QUuid::createUuid();
    r.apuntar(ajeno);
    EXPECT_EQ(r.trozos().size(), 3);
}

TEST(Reunion, TrozosABorrarSegunLaAccionLaFaseYLaEleccion) {
    const QList<Trozo> trozos{trozo(Pista::mic, 0, true), trozo(Pista::sistema, 0, false),
                              trozo(Pista::mic, 1, true)};
    struct Caso {
        const char* nombre;
        FaseReunion fase;
        bool borrarAudio;
        AccionFinal accion;
        QString esperado;
    };
    const Caso casos[] = {
        {"descartar lo borra todo, también lo no subido", FaseReunion::Grabando{}, false,
         AccionFinal::descartar, QStringLiteral("mic0 sistema0 mic1")},
        {"guardar con acta y borrarAudio: solo lo subido", FaseReunion::Lista{}, true,
         AccionFinal::guardar, QStringLiteral("mic0 mic1")},
        {"guardar sin acta todavía", FaseReunion::Procesando{}, true, AccionFinal::guardar, {}},
        {"guardar cuando el usuario conserva el audio", FaseReunion::Lista{}, false,
         AccionFinal::guardar, {}},
        {"guardar una reunión fallida", FaseReunion::Fallida{MotivoFallo::SinRed{}}, true,
         AccionFinal::guardar, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ids(reunionEn(c.fase, trozos, c.borrarAudio).trozosABorrar(c.accion)), c.esperado);
    }
}
