// The "Tu cerebro" card in a real window, over the application model and the real archive queue.
#include "CorroUI/cerebro/CerebroActaModelo.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloConCerebro.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gmock/gmock.h>

using namespace corro;
using pruebas::BancoCerebro;
using pruebas::notas;
using prueba::TemaDePrueba;
using prueba::VentanaDePrueba;

namespace {

const QByteArray conTarjeta = R"(
import QtQuick
import Tertulio.Interfaz
Item {
    id: raiz
    required property CerebroActaModelo modelo
    CerebroActaView { x: 20; y: 20; width: 440; modelo: raiz.modelo }
}
)";

const QSize tamano{480, 330};

class TarjetaEnVentana : public pruebas::ModeloCerebro {
protected:
    // The notes window the model opens when notes arrive has an engine of its own.
    prueba::VigiaAvisosQml vigia;

    TarjetaEnVentana() {
        QFile::remove(banco.config.archivador());  // the test plays the worker
        banco.ponerVeredicto(R"({"entity":"Acme Ibérica","project":"Web","senal_dura":{"resultado":"coincide","entidad":"Acme Ibérica","padron":"p"}})");
    }

    static QVariantMap con(CerebroActaModelo& tarjeta) {
        return {{QStringLiteral("modelo"), QVariant::fromValue(&tarjeta)}};
    }
    // Chooses an entity the way a user does: opens the list and picks with the keyboard.
    static void elegir(VentanaDePrueba& v, int indice) {
        QQuickItem* lista = v.item(QStringLiteral("entidadCerebro"));
        v.clic(lista);
        const int desde = lista->property("currentIndex").toInt();
        for (int i = desde; i < indice; ++i) v.tecla(Qt::Key_Down);
        for (int i = desde; i > indice; --i) v.tecla(Qt::Key_Up);
        v.tecla(Qt::Key_Return);
    }
};

TEST_F(TarjetaEnVentana, CadaEstadoDelArchivoEnClaroYOscuro) {
    enum Como { preparando, porGuardar, enCola, archivada, aparcada, colaFallida, sinVoz };
    struct Caso {
        const char* estado;
        Como como;
        std::vector<const char*> visibles;
        std::vector<const char*> ocultos;
    } casos[] = {
        {"preparando", preparando, {"esperaCerebro"}, {"selectorCerebro", "archivadaCerebro", "avisoCerebro"}},
        {"por-guardar", porGuardar, {"selectorCerebro", "explicacionCerebro", "marcarCerebro"}, {"avisoCerebro", "esperaCerebro"}},
        {"en-cola", enCola, {"esperaCerebro"}, {"selectorCerebro"}},
        {"archivada", archivada, {"archivadaCerebro"}, {"selectorCerebro", "esperaCerebro"}},
        {"aparcada", aparcada, {"avisoCerebro", "motivoCerebro", "selectorCerebro"}, {"esperaCerebro"}},
        {"cola-fallida", colaFallida, {"avisoCerebro", "selectorCerebro"}, {"motivoCerebro"}},
        {"sin-voz", sinVoz, {"notaCerebro"}, {"selectorCerebro", "avisoCerebro"}},
    };
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(caso.estado) + (oscuro ? " oscuro" : " claro"));
            auto m = crearConCerebro();
            const QUuid id = banco.reunion(caso.como == sinVoz ? QStringLiteral("# Grabación sin voz reconocible\n") : notas);
            m->setReuniones({pruebas::reunionEn(FaseReunion::Lista{}, id)});
            banco.puerta.cerrada = caso.como == preparando;
            m->archivarEnCerebro(id);
            CerebroActaModelo tarjeta(m.get(), id);
            if (caso.como != preparando) {
                ASSERT_TRUE(pruebas::esperarQue([&] { return !tarjeta.estado()->es<EstadoCerebro::Preparando>(); }));
            }
            const QString failed = banco.config.outbox + QStringLiteral("/failed/") + base(id);
            switch (caso.como) {
            case enCola: pruebas::esperar(m->guardarEnCerebro(id, QStringLiteral("acme"), true)); break;
            case archivada: m->marcarGuardadaEnCerebro(id); break;
            case aparcada:
                BancoCerebro::escribir(failed + QStringLiteral(".needs-confirmation.json"), "{}");
                BancoCerebro::escribir(failed + QStringLiteral(".needs-confirmation.reason.json"),
                                       R"({"reason":"Dudo entre <b>Acme</b> y Nube Norte: el acta habla de las dos."})");
                m->refrescarCerebro({id});
                break;
            case colaFallida:
                QDir().mkpath(job(id));
                pruebas::esperar(m->guardarEnCerebro(id, QStringLiteral("acme"), true));
                break;
            default: break;
            }

            VentanaDePrueba v(conTarjeta, con(tarjeta), tamano);
            ASSERT_TRUE(v.cargada());
            for (const char* nombre : caso.visibles) EXPECT_TRUE(v.visible(nombre)) << nombre;
            for (const char* nombre : caso.ocultos) EXPECT_FALSE(v.visible(nombre)) << nombre;
            // The card is as tall as what it shows, never cut.
            QQuickItem* card = v.item(QStringLiteral("tarjetaCerebro"));
            EXPECT_LE(card->y() + card->height(), tamano.height());
            v.capturar(QStringLiteral("cerebro"), QString::fromLatin1(caso.estado));
            banco.puerta.abrir();
            QDir(job(id)).removeRecursively();
        }
    }
}

TEST_F(TarjetaEnVentana, LaEleccionSeMantieneMientrasCambiaElEstadoYGuardarLlegaAlArchivo) {
    auto m = crearConCerebro();
    const QUuid id = preparada(*m);
    CerebroActaModelo tarjeta(m.get(), id);
    VentanaDePrueba v(conTarjeta, con(tarjeta), tamano);
    ASSERT_TRUE(v.cargada());
    QQuickItem* lista = v.item(QStringLiteral("entidadCerebro"));
    // The chooser starts on the routing's suggestion.
    EXPECT_EQ(lista->property("currentText").toString(), QStringLiteral("Acme Ibérica"));

    elegir(v, int(tarjeta.nombres().indexOf(QStringLiteral("Nube Norte"))));
    ASSERT_EQ(lista->property("currentText").toString(), QStringLiteral("Nube Norte"));

    // A save that cannot be queued: the warning shows and the pick stays.
    QDir().mkpath(job(id));
    v.clic(v.item(QStringLiteral("guardarCerebro")));
    ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("avisoCerebro") && !tarjeta.guardando(); }));
    EXPECT_EQ(cacheado(*m, id), EstadoCerebro(EstadoCerebro::Pendiente{}));
    EXPECT_EQ(lista->property("currentText").toString(), QStringLiteral("Nube Norte"));
    v.capturar(QStringLiteral("cerebro"), QStringLiteral("eleccion-tras-fallo"));

    // Saved again: the job carries the pick, and the card follows the worker to the end.
    QDir(job(id)).removeRecursively();
    rondas->alDormir = [&](int ronda) {
        if (ronda == 2) archivarJob(id);
    };
    v.clic(v.item(QStringLiteral("guardarCerebro")));
    ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("archivadaCerebro"); }));
    const QJsonObject trabajo = QJsonDocument::fromJson(BancoCerebro::leer(hecho(id))).object();
    EXPECT_EQ(trabajo.value(QStringLiteral("entity_hint_id")).toString(), QStringLiteral("nube"));
    EXPECT_EQ(trabajo.value(QStringLiteral("entidad_origen")).toString(), QStringLiteral("manual"));
    EXPECT_EQ(rondas->esperas.size(), 2u);
    EXPECT_EQ(notificador->enviados.last().titulo, locf("Guardada en %@", {QStringLiteral("Nube Norte")}));
}

TEST_F(TarjetaEnVentana, LaMarcaAManoLlegaAlModeloYAlDisco) {
    auto m = crearConCerebro();
    const QUuid id = preparada(*m);
    CerebroActaModelo tarjeta(m.get(), id);
    VentanaDePrueba v(conTarjeta, con(tarjeta), tamano);
    ASSERT_TRUE(v.cargada());
    v.clic(v.item(QStringLiteral("marcarCerebro")));
    EXPECT_EQ(cacheado(*m, id), EstadoCerebro(EstadoCerebro::Archivada{}));
    EXPECT_TRUE(QFileInfo(banco.config.carpeta + u'/' + base(id) + QStringLiteral(".guardada.json")).isFile());
    EXPECT_TRUE(pruebas::esperarQue([&] { return v.visible("archivadaCerebro"); }));
}

// The card in the notes window, in its place in the notes view.
TEST_F(TarjetaEnVentana, EnElLugarDeLaVistaDeNotasLeeElEstadoAlAparecer) {
    // Prepared in an earlier run: the archive's files are there, the new model knows nothing yet.
    const QUuid id = banco.reunion(notas);
    ASSERT_EQ(pruebas::esperar(archivo->actaLista(id)), EstadoCerebro(EstadoCerebro::PorGuardar{}));
    auto m = crearConCerebro();
    ASSERT_TRUE(m->cerebro().empty());

    pruebas::esperar(m->abrirActa(id));
    ASSERT_TRUE(m->ventanaActa() && m->ventanaActa()->ventana());
    VentanaDePrueba v(*m->ventanaActa()->ventana());
    EXPECT_EQ(cacheado(*m, id), EstadoCerebro(EstadoCerebro::PorGuardar{}));
    EXPECT_TRUE(v.visible("selectorCerebro"));
    EXPECT_EQ(v.item(QStringLiteral("entidadCerebro"))->property("currentText").toString(), QStringLiteral("Acme Ibérica"));
    v.clic(v.item(QStringLiteral("marcarCerebro")));
    EXPECT_TRUE(pruebas::esperarQue([&] { return v.visible("archivadaCerebro"); }));
}

// The one notes window shows meeting A, then B, then A again: each opening starts the view afresh
// and its card shows the state of the meeting it shows, read from the archive's files for a
// meeting prepared in an earlier run; a save still followed for A holds A's card only.
TEST_F(TarjetaEnVentana, LaVentanaDeNotasEmpiezaDeNuevoConCadaReunion) {
    const QUuid b = banco.reunion(notas);
    ASSERT_EQ(pruebas::esperar(archivo->actaLista(b)), EstadoCerebro(EstadoCerebro::PorGuardar{}));
    auto m = crearConCerebro();
    m->setReuniones({pruebas::reunionEn(FaseReunion::Lista{}, b)});
    const QUuid a = preparada(*m);
    ASSERT_EQ(cacheado(*m, b), EstadoCerebro(EstadoCerebro::Apagado{}));
    // A's save is followed until the test lets it go.
    bool soltar = false;
    rondas->hasta = [&] { return soltar; };

    pruebas::esperar(m->abrirActa(a));
    ASSERT_TRUE(m->ventanaActa() && m->ventanaActa()->ventana());
    QQuickWindow& ventana = *m->ventanaActa()->ventana();
    VentanaDePrueba v(ventana);
    ASSERT_TRUE(v.visible("selectorCerebro"));
    v.clic(v.item(QStringLiteral("borrar")));
    ASSERT_TRUE(v.mostrado("confirmarBorrar"));
    v.clic(v.item(QStringLiteral("guardarCerebro")));
    ASSERT_TRUE(pruebas::esperarQue([&] { return cacheado(*m, a) == EstadoCerebro(EstadoCerebro::EnCola{}); }));
    ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("esperaCerebro"); }));

    pruebas::esperar(m->abrirActa(b));
    const auto muestra = [&](QUuid id) { return ventana.property("idActa").toString() == id.toString(QUuid::WithoutBraces); };
    ASSERT_TRUE(muestra(b));
    EXPECT_EQ(cacheado(*m, b), EstadoCerebro(EstadoCerebro::PorGuardar{}));
    EXPECT_FALSE(v.visible("confirmarBorrar"));
    EXPECT_FALSE(v.visible("esperaCerebro"));
    ASSERT_TRUE(v.visible("selectorCerebro"));
    EXPECT_TRUE(v.item(QStringLiteral("guardarCerebro"))->isEnabled());
    EXPECT_TRUE(v.item(QStringLiteral("entidadCerebro"))->isEnabled());
    EXPECT_TRUE(v.item(QStringLiteral("marcarCerebro"))->isEnabled());

    // Back to A: its own state, still being followed.
    v.clic(v.item(QStringLiteral("borrar")));
    ASSERT_TRUE(v.mostrado("confirmarBorrar"));
    pruebas::esperar(m->abrirActa(a));
    ASSERT_TRUE(muestra(a));
    EXPECT_FALSE(v.visible("confirmarBorrar"));
    EXPECT_TRUE(v.visible("esperaCerebro"));
    EXPECT_FALSE(v.visible("selectorCerebro"));

    // The worker archives A's job and the follow-up reads it.
    archivarJob(a);
    soltar = true;
    EXPECT_TRUE(pruebas::esperarQue([&] { return v.visible("archivadaCerebro"); }, std::chrono::seconds(30)));
}

TEST_F(TarjetaEnVentana, AbiertaMientrasSePreparaLlegaALaSugerencia) {
    auto m = crearConCerebro();
    const QUuid id = banco.reunion(notas);
    m->setReuniones({pruebas::reunionEn(FaseReunion::Lista{}, id)});
    banco.puerta.cerrada = true;
    m->archivarEnCerebro(id);
    CerebroActaModelo tarjeta(m.get(), id);
    VentanaDePrueba v(conTarjeta, con(tarjeta), tamano);
    ASSERT_TRUE(v.cargada());
    EXPECT_TRUE(v.visible("esperaCerebro"));

    banco.puerta.abrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("selectorCerebro"); }));
    EXPECT_FALSE(v.visible("esperaCerebro"));
    EXPECT_EQ(v.item(QStringLiteral("entidadCerebro"))->property("currentText").toString(), QStringLiteral("Acme Ibérica"));
    EXPECT_EQ(v.item(QStringLiteral("sugeridoCerebro"))->property("text").toString(),
              locf("Sugerido: %@", {QStringLiteral("Acme Ibérica \u00B7 Web")}));
}

// The whole road: a meeting recorded and closed, its notes arrive, the archive prepares them and
// asks the user; the card in the notes window saves with the user's entity, the real worker
// archives the job and the user is told.
TEST_F(TarjetaEnVentana, DeLasNotasListasAlArchivoPorLaTarjeta) {
    banco.instalarArchivador();
    auto m = crearConCerebro();
    pruebas::esperar(m->grabar());
    ASSERT_TRUE(m->enCurso());
    const QUuid id = m->enCurso()->id();
    seguirAlArchivador(id);
    // What the server gives the archive: the same notes, with the speakers' transcript.
    const QUuid deBanco = banco.reunion(QStringLiteral("# Plan del trimestre\n\nSe decidió el plan.\n"));
    banco.servidor[id] = banco.servidor.at(deBanco);
    banco.servidor[id].first.id = id;
    grabadora->cerrarTrozo(Pista::mic, 60);
    grabadora->cerrarTrozo(Pista::sistema, 60);
    pruebas::esperar(m->terminar());

    // The notes come, then the archive's routing script prepares them: child processes, which a
    // busy machine may keep waiting for many seconds.
    ASSERT_TRUE(pruebas::esperarQue([&] { return cacheado(*m, id) == EstadoCerebro(EstadoCerebro::PorGuardar{}); },
                                    std::chrono::seconds(30)));
    const auto elegir = std::find_if(notificador->enviados.cbegin(), notificador->enviados.cend(),
                                     [&](const AvisoSistema& a) { return a.id == QStringLiteral("cerebro-elegir-") + textoId(id); });
    ASSERT_NE(elegir, notificador->enviados.cend());
    EXPECT_EQ(elegir->titulo, locf("Elige dónde guardar «%@» en tu cerebro", {QStringLiteral("Plan del trimestre")}));

    // The notes window has opened by itself with the notes.
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->ventanaActa() && m->ventanaActa()->ventana(); }));
    VentanaDePrueba v(*m->ventanaActa()->ventana());
    v.capturar(QStringLiteral("acta"), QStringLiteral("cerebro"));
    v.clic(v.item(QStringLiteral("guardarCerebro")));
    ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("archivadaCerebro"); }, std::chrono::seconds(20)));
    EXPECT_TRUE(QFileInfo::exists(hecho(id)));
    EXPECT_EQ(notificador->enviados.last(),
              (AvisoSistema{QStringLiteral("cerebro-fin-") + textoId(id), locf("Guardada en %@", {QStringLiteral("Acme Ibérica")}),
                            QStringLiteral("Plan del trimestre"), id, false}));
}

}  // namespace
