// Saving edited notes, answering the server's questions and deleting a meeting, against the
// stand-in server, the real recording store and a Markdown folder.
#include "CorroCore/json/Primitivas.h"
#include "CorroUI/notas/VentanaActa.h"
#include "tests/CorroUI/ModeloConServidor.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gmock/gmock.h>

using namespace corro;
using ::testing::HasSubstr;

namespace {

class ModeloActas : public pruebas::ConServidorPrueba {
protected:
    QUuid id = QUuid::createUuid();
    QList<QUuid> olvidadas;

    ActaLista actaCon(const QString& linea, QStringList preguntas = {}) const {
        ActaLista acta;
        acta.id = id;
        acta.titulo = QStringLiteral("Plan");
        acta.fecha = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
        acta.preguntas = std::move(preguntas);
        acta.markdown = QStringLiteral("# Plan\n\n") + linea + u'\n';
        return acta;
    }

    // With the archive noting what the deletion does to it.
    std::unique_ptr<AppModel> crearCompleto() {
        Dependencias d = conServidor();
        CerebroAutomatico cerebro;
        cerebro.actaLista = [](QUuid) -> QCoro::Task<EstadoCerebro> { co_return EstadoCerebro::EnCola{}; };
        cerebro.olvidar = [this](QUuid r) -> QCoro::Task<void> {
            olvidadas << r;
            co_return;
        };
        d.cerebro = cerebro;
        auto m = crear(d);
        return m;
    }

    // The meeting as an earlier run saved it: listed without chunks, with notes and an archive state.
    void conocida(AppModel& m) {
        m.setReuniones({pruebas::reunionEn(FaseReunion::Lista{}, id)});
        sembrar(m, actaCon(QStringLiteral("uno")));
        pruebas::esperar(m.abrirActa(id));
        ASSERT_TRUE(m.ventanaActa() && m.ventanaActa()->visible());
        m.archivarEnCerebro(id);
        ASSERT_TRUE(pruebas::esperarQue([&] { return m.cerebro().count(id) && m.cerebro().at(id).es<EstadoCerebro::EnCola>(); }));
    }
};

TEST_F(ModeloActas, UnGuardadoFallidoSeQuedaEnPantallaYElSiguienteSeEntrega) {
    auto m = crear(conServidor());
    const ActaLista base = actaCon(QStringLiteral("- [ ] uno"));
    sembrar(*m, base);
    servidor.encolar(QStringLiteral("acta_guardar"), pruebas::RespuestaGuion::error(409, QStringLiteral("estado")));
    const ActaLista primera = actaCon(QStringLiteral("- [x] uno"));
    pruebas::esperar(m->guardar(base, primera));
    EXPECT_EQ(m->actas().at(id), primera);
    EXPECT_EQ(m->aviso(), loc("No se ha guardado el cambio. Prueba otra vez."));
    EXPECT_EQ(leerActa(actasEnCarpeta().value(0)), base.markdown);

    const ActaLista segunda = actaCon(QStringLiteral("- [x] uno, y dos"));
    pruebas::esperar(m->guardar(primera, segunda));
    EXPECT_EQ(m->actas().at(id), segunda);
    ASSERT_TRUE(pruebas::esperarQue([&] { return actasEnCarpeta().size() == 1; }));
    EXPECT_THAT(leerActa(actasEnCarpeta().first()).toStdString(), HasSubstr("uno, y dos"));
    EXPECT_THAT(servidor.actaDe(json::textoUuid(id)).value(QStringLiteral("markdown")).toString().toStdString(),
                HasSubstr("uno, y dos"));
}

TEST_F(ModeloActas, UnaRespuestaAceptadaSustituyeLasNotas) {
    auto sinServidor = crear(dependencias());
    EXPECT_FALSE(sinServidor->respondeElServidor());
    EXPECT_EQ(pruebas::esperar(sinServidor->responder(0, id, QStringLiteral("Ana"))), AppModel::Respondida::rechazada);

    auto m = crear(conServidor());
    ASSERT_TRUE(m->respondeElServidor());
    sembrar(*m, actaCon(QStringLiteral("uno"), {QStringLiteral("¿Quién lo lleva?")}));
    const ActaLista antes = m->actas().at(id);

    // A question the server does not have: refused, silently, nothing changes.
    EXPECT_EQ(pruebas::esperar(m->responder(3, id, QStringLiteral("Ana"))), AppModel::Respondida::rechazada);
    EXPECT_EQ(m->actas().at(id), antes);
    EXPECT_TRUE(m->aviso().isEmpty());

    EXPECT_EQ(pruebas::esperar(m->responder(0, id, QStringLiteral("Ana"))), AppModel::Respondida::tomada);
    EXPECT_TRUE(m->actas().at(id).preguntas.isEmpty());
    EXPECT_EQ(m->actas().at(id).decisiones, QStringList{QStringLiteral("Ana")});
}

TEST_F(ModeloActas, BorrarUnaReunionDeOtraSesionSeLlevaSuCarpeta) {
    dejarEnDisco(id);
    auto m = crearCompleto();
    conocida(*m);

    EXPECT_TRUE(pruebas::esperar(m->borrarReunion(id)));
    // Its chunks, markers and screenshots, although the saved meeting listed no chunks.
    EXPECT_FALSE(QFileInfo::exists(carpetaDe(id)));
    EXPECT_TRUE(m->reuniones().isEmpty());
    EXPECT_EQ(m->actas().count(id), 0u);
    EXPECT_EQ(m->cerebro().count(id), 0u);
    EXPECT_EQ(olvidadas, QList<QUuid>{id});
    EXPECT_FALSE(m->ventanaActa()->visible());
    EXPECT_TRUE(m->aviso().isEmpty());
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("reunion_borrar")).size(), 1);
}

TEST_F(ModeloActas, SiElServidorNoLaBorraNadaCambiaAqui) {
    dejarEnDisco(id);
    auto m = crearCompleto();
    conocida(*m);
    servidor.encolar(QStringLiteral("reunion_borrar"), pruebas::RespuestaGuion::error(409, QStringLiteral("estado")));

    EXPECT_FALSE(pruebas::esperar(m->borrarReunion(id)));
    EXPECT_EQ(m->aviso(), loc("No se ha podido borrar la reunión. Mira la conexión y vuelve a probar."));
    EXPECT_EQ(m->reuniones().size(), 1);
    EXPECT_EQ(m->actas().count(id), 1u);
    EXPECT_EQ(m->cerebro().count(id), 1u);
    EXPECT_TRUE(QFileInfo::exists(carpetaDe(id) + QStringLiteral("/mic-0000.aac")));
    EXPECT_TRUE(olvidadas.isEmpty());
    EXPECT_TRUE(m->ventanaActa()->visible());
}

TEST_F(ModeloActas, UnaReunionQueNoEstaEnLaListaTambienSeBorra) {
    auto m = crearCompleto();
    sembrar(*m, actaCon(QStringLiteral("uno")));
    pruebas::esperar(m->abrirActa(id));
    EXPECT_TRUE(pruebas::esperar(m->borrarReunion(id)));
    EXPECT_EQ(m->actas().count(id), 0u);
    EXPECT_FALSE(m->ventanaActa()->visible());
    EXPECT_EQ(olvidadas, QList<QUuid>{id});
}

TEST_F(ModeloActas, SiSusArchivosSeQuedanEnDiscoLoDice) {
    // A file where the meeting's folder should be cannot be deleted as a folder.
    QDir().mkpath(raiz);
    QFile estorbo(carpetaDe(id));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    auto m = crearCompleto();
    conocida(*m);

    EXPECT_FALSE(pruebas::esperar(m->borrarReunion(id)));
    EXPECT_EQ(m->aviso(), loc("La reunión se ha borrado, pero su audio o sus capturas siguen en este ordenador."));
    // Gone from the server, so gone from the list too.
    EXPECT_TRUE(m->reuniones().isEmpty());
    EXPECT_EQ(m->actas().count(id), 0u);
}

TEST_F(ModeloActas, BorrarNoSigueUnEnlaceEnLugarDeLaCarpeta) {
    const QString fuera = hogar.ruta() + QStringLiteral("/fuera");
    QDir().mkpath(fuera);
    QFile ajeno(fuera + QStringLiteral("/mic-0000.aac"));
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.close();
    QDir().mkpath(raiz);
    ASSERT_TRUE(QFile::link(fuera, carpetaDe(id)));
    auto m = crearCompleto();

    EXPECT_TRUE(pruebas::esperar(m->borrarReunion(id)));
    EXPECT_FALSE(QFileInfo(carpetaDe(id)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(fuera + QStringLiteral("/mic-0000.aac")));
}

}  // namespace
