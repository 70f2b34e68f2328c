// What the user does to a meeting's notes while the server is out of reach, or while someone else
// changes the same notes, through the model on the real server parts against the stand-in server:
// what the server finally holds, and what the Markdown file holds.
#include "CorroCore/json/Primitivas.h"
#include "CorroUI/notas/ActaModelo.h"
#include "tests/CorroUI/ModeloConNotas.h"
#include "tests/fixtures/CarpetaSinEscritura.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QCoroTimer>
#include <QJsonDocument>

#include <gmock/gmock.h>

using namespace corro;
using namespace std::chrono_literals;

namespace {

using pruebas::RespuestaGuion;

constexpr const char* respuestaGuardada = "Tu respuesta no ha llegado todavía. La envío en cuanto se pueda.";

class Pendientes : public pruebas::ConNotas {
protected:
    // The notes with action number `cual` ticked, in the list and in the Markdown.
    static ActaLista marcada(ActaLista a, qsizetype cual) {
        a.acciones[cual].hecha = true;
        const QString linea = QStringLiteral("- [ ] ") + a.acciones[cual].texto;
        a.markdown.replace(a.markdown.indexOf(linea), 6, QStringLiteral("- [x] "));
        return a;
    }

    // Answers the question the card shows through the notes view.
    static void contestar(ActaModelo& v, const QString& texto) {
        v.setRespuesta(texto);
        v.siguiente(true);
    }

    QString ficheroGuardado() const { return cambios + u'/' + json::textoUuid(id) + QStringLiteral(".json"); }
};

// An answer given while the server is out of reach, then a quit: kept on disk like an edit (the
// quit asks nothing, since nothing would be lost), and sent once, at the next launch, once the
// server answers.
TEST_F(Pendientes, UnaRespuestaSinServidorSeGuardaYSeEnviaAlVolver) {
    auto m = conNotas();
    caido = true;
    {
        ActaModelo v(m.get(), id);
        contestar(v, QStringLiteral("Ana"));
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.mensaje() == loc(respuestaGuardada); }, 60s)) << v.mensaje().toStdString();
        // The card goes on to the next question; the answer is not handed back.
        EXPECT_EQ(v.preguntaActual(), tres[1]);
    }
    EXPECT_EQ(guardados(), QStringList{json::textoUuid(id) + QStringLiteral(".json")});

    const auto confirmacion = std::make_shared<pruebas::ConfirmacionAnotada>();
    m->confirmacionSalida = confirmacion;
    int terminados = 0;
    m->terminarPrograma = [&] { ++terminados; };
    pruebas::esperar(m->quit());
    EXPECT_TRUE(confirmacion->preguntas.isEmpty());
    EXPECT_EQ(terminados, 1);
    m.reset();
    EXPECT_EQ(envios("pregunta_responder"), 0);

    caido = false;
    auto otro = crear(conServidor());
    otro->alAbrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty(); }, 30s));
    todosTienen(*otro, respondida(inicial(), 0, QStringLiteral("Ana")));
    EXPECT_EQ(envios("pregunta_responder"), 1);
}

// The same answer where it cannot be kept on disk either: the quit question names it.
TEST_F(Pendientes, UnaRespuestaQueNoCabeEnElDiscoLaNombraLaPreguntaAlSalir) {
    auto m = conNotas();
    const pruebas::CarpetaSinEscritura sinSitio(cambios, pruebas::CarpetaSinEscritura::Forma::ficheroEnSuLugar);
    caido = true;
    ActaModelo v(m.get(), id);
    contestar(v, QStringLiteral("Ana"));
    ASSERT_TRUE(pruebas::esperarQue([&] { return v.mensaje() == loc(respuestaGuardada); }, 60s));

    const auto confirmacion = std::make_shared<pruebas::ConfirmacionAnotada>();
    m->confirmacionSalida = confirmacion;
    m->terminarPrograma = [] {};
    pruebas::esperar(m->quit());
    ASSERT_EQ(confirmacion->preguntas.size(), 1);
    EXPECT_EQ(confirmacion->preguntas.first().titulo, loc("Tienes cambios del acta sin guardar"));
}

// A tick, an edit and an answer made while the server is out of reach, the program left open:
// all go out as soon as the server answers again, in this run, each once.
TEST_F(Pendientes, AlVolverElServidorTodoSaleSinEsperarAOtroGuardado) {
    auto m = conNotas();
    const ActaLista copia = m->actas().at(id);
    caido = true;
    ActaModelo v(m.get(), id);
    v.marcar(1, true);
    contestar(v, QStringLiteral("Ana"));
    ActaLista editada = copia;
    editada.titulo = QStringLiteral("Plan de marzo");
    auto guardado = m->guardar(copia, editada);
    ASSERT_TRUE(pruebas::esperarQue([&] { return v.mensaje() == loc(respuestaGuardada); }, 60s));
    EXPECT_EQ(m->actas().at(id).titulo, editada.titulo);
    EXPECT_TRUE(m->actas().at(id).acciones[1].hecha);
    EXPECT_EQ(envios("acta_guardar") + envios("pregunta_responder"), 0);

    caido = false;
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty(); }, 30s));
    ActaLista espera = marcada(respondida(inicial(), 0, QStringLiteral("Ana")), 1);
    espera.titulo = editada.titulo;
    todosTienen(*m, espera);
    EXPECT_EQ(envios("pregunta_responder"), 1);
}

// Another writer changed the summary after this run read the notes; the user then ticks an
// action. The save reads the notes as the server has them: the other writer's summary stays.
TEST_F(Pendientes, UnGuardadoSoloCambiaLoQueCambioElUsuario) {
    auto m = conNotas();
    ActaLista deOtro = enElServidor();
    deOtro.resumen = QStringLiteral("El plan se aplaza.");
    deOtro.markdown.replace(QStringLiteral("Se decidió el plan."), deOtro.resumen);
    notas = aJson(deOtro);

    ActaModelo(m.get(), id).marcar(1, true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty() && envios("acta_guardar") > 0; }));
    todosTienen(*m, marcada(deOtro, 1));
    EXPECT_EQ(envios("acta_guardar"), 1);
}

// An answer to a question another computer answered first: no request goes out, the user is
// told, and the questions shown are those the server still asks.
TEST_F(Pendientes, UnaPreguntaYaRespondidaEnOtroOrdenadorSeDiceYSeLeeDeNuevo) {
    auto m = conNotas();
    notas = aJson(respondida(enElServidor(), 0, QStringLiteral("Luis")));
    ActaModelo v(m.get(), id);
    contestar(v, QStringLiteral("Ana"));
    ASSERT_TRUE(pruebas::esperarQue([&] {
        return v.mensaje() == loc("Esa pregunta ya la habían respondido desde otro ordenador. Te enseño las que quedan.");
    })) << v.mensaje().toStdString();
    EXPECT_EQ(envios("pregunta_responder"), 0);
    EXPECT_EQ(m->actas().at(id).preguntas, (QStringList{tres[1], tres[2]}));
    EXPECT_EQ(v.preguntaActual(), tres[1]);
    EXPECT_TRUE(guardados().isEmpty());
    todosTienen(*m, respondida(inicial(), 0, QStringLiteral("Luis")));
}

// Two open questions with the same text, both answered while the server is out of reach (the
// second first), then a kill: at the next launch each answer goes to its own question, once.
TEST_F(Pendientes, DosPreguntasIgualesCadaRespuestaASuPregunta) {
    ActaLista conDos = inicial();
    conDos.preguntas = {tres[0], tres[0], tres[2]};
    conDos.markdown.replace(QStringLiteral("- ¿Cuándo?\n"), QStringLiteral("- ") + tres[0] + u'\n');
    notas = aJson(conDos);
    auto m = conNotas();
    caido = true;
    EXPECT_EQ(pruebas::esperar(m->responder(1, id, QStringLiteral("Luis"))), AppModel::Respondida::guardada);
    EXPECT_EQ(pruebas::esperar(m->responder(0, id, QStringLiteral("Ana"))), AppModel::Respondida::guardada);
    m.reset();

    caido = false;
    auto otro = crear(conServidor());
    otro->alAbrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty(); }, 30s));
    const auto enviadas = servidor.peticionesDe(QStringLiteral("pregunta_responder"));
    ASSERT_EQ(enviadas.size(), 2);
    EXPECT_EQ(enviadas[0].json().value(QStringLiteral("indice")).toInteger(), 1);
    EXPECT_EQ(enviadas[0].json().value(QStringLiteral("respuesta")).toString(), QStringLiteral("Luis"));
    EXPECT_EQ(enviadas[1].json().value(QStringLiteral("indice")).toInteger(), 0);
    EXPECT_EQ(enviadas[1].json().value(QStringLiteral("respuesta")).toString(), QStringLiteral("Ana"));
    todosTienen(*otro, respondida(respondida(conDos, 1, QStringLiteral("Luis")), 0, QStringLiteral("Ana")));
}

// At launch the server refuses a kept answer: the user is told which, and the tick kept after
// it still goes out.
TEST_F(Pendientes, UnaRespuestaGuardadaQueElServidorRechazaSeDiceYLoDemasSale) {
    auto m = conNotas();
    caido = true;
    EXPECT_EQ(pruebas::esperar(m->responder(0, id, QStringLiteral("Ana"))), AppModel::Respondida::guardada);
    ActaModelo(m.get(), id).marcar(1, true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->cambiosSinEnviar().de(id).size() == 2; }));
    m.reset();

    caido = false;
    servidor.encolar(QStringLiteral("pregunta_responder"), RespuestaGuion::error(409, QStringLiteral("rechazada")));
    auto otro = crear(conServidor());
    otro->alAbrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty(); }, 30s));
    EXPECT_EQ(otro->aviso(), locf("El servidor no ha aceptado tu respuesta a «%@». Escríbela otra vez si aún hace falta.", {tres[0]}));
    todosTienen(*otro, marcada(inicial(), 1));
    EXPECT_EQ(envios("pregunta_responder"), 1);
    EXPECT_EQ(envios("acta_guardar"), 1);
}

// At launch the reads of the notes are refused (the session ran out): the kept change stays on
// disk, the reads are not repeated without end, and the meeting's turn is not held: a tick made
// meanwhile is tried at once, and once the reads are taken again, both go out.
TEST_F(Pendientes, UnaLecturaRechazadaNoRetieneLaReunion) {
    auto m = conNotas();
    caido = true;
    ActaModelo(m.get(), id).marcar(1, true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return !guardados().isEmpty(); }));
    m.reset();

    caido = false;
    bool sinSesion = true;
    servidor.manejar(QStringLiteral("acta"), [&](const pruebas::PeticionRecibida&) {
        if (sinSesion) return RespuestaGuion::error(401, QStringLiteral("token"));
        return RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
    });
    auto otro = crear(conServidor());
    otro->alAbrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return envios("acta") > 0; }));
    pruebas::esperar(QCoro::sleepFor(500ms));
    const qsizetype lecturas = envios("acta");
    pruebas::esperar(QCoro::sleepFor(500ms));
    EXPECT_EQ(envios("acta"), lecturas);
    EXPECT_LE(lecturas, 2);

    sinSesion = false;
    ASSERT_TRUE(pruebas::esperar(otro->leerActa(id)));
    sinSesion = true;
    // Tried at once, refused, and over: the save does not wait behind the launch's try.
    pruebas::esperar(otro->cambiarActa(id, [](ActaLista a) { return marcada(std::move(a), 0); }), 10s);
    EXPECT_GT(envios("acta"), lecturas + 1);
    EXPECT_EQ(otro->aviso(), loc("No se ha guardado el cambio. Prueba otra vez."));
    EXPECT_FALSE(enElServidor().acciones[0].hecha);

    sinSesion = false;
    pruebas::esperar(otro->cambiarActa(id, [](ActaLista a) { return a; }));
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty(); }));
    todosTienen(*otro, marcada(marcada(inicial(), 1), 0));
}

// A tick made while an answer is on its way, whose refinement gives that action an owner: both
// stay, the tick and the owner, in the list and in the Markdown.
TEST_F(Pendientes, UnaMarcaMientrasLaRespuestaDaDuenoASuAccion) {
    auto m = conNotas();
    servidor.manejar(QStringLiteral("pregunta_responder"), [this](const pruebas::PeticionRecibida& p) {
        ActaLista a = respondida(enElServidor(), p.json().value(QStringLiteral("indice")).toInteger(),
                                 p.json().value(QStringLiteral("respuesta")).toString());
        a.acciones[1].responsable = QStringLiteral("Luis");
        a.markdown.replace(QStringLiteral("Reservar sala\n"), QStringLiteral("Reservar sala (Luis)\n"));
        notas = aJson(a);
        return RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
    });
    servidor.retener([](const pruebas::PeticionRecibida& p) { return p.accion() == QLatin1String("pregunta_responder"); });
    auto respuesta = m->responder(0, id, QStringLiteral("Ana"));
    ASSERT_TRUE(pruebas::esperarQue([&] { return envios("pregunta_responder") == 1; }));
    ActaModelo(m.get(), id).marcar(1, true);
    servidor.soltar();
    EXPECT_EQ(pruebas::esperar(std::move(respuesta)), AppModel::Respondida::tomada);
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty() && envios("acta_guardar") == 1; }));
    ActaLista espera = respondida(inicial(), 0, QStringLiteral("Ana"));
    espera.acciones[1] = {QStringLiteral("Reservar sala"), QStringLiteral("Luis"), true};
    espera.markdown.replace(QStringLiteral("- [ ] Reservar sala\n"), QStringLiteral("- [x] Reservar sala (Luis)\n"));
    todosTienen(*m, espera);
}

// A decision the user added went out and its reply was lost; before the next launch sends it
// again, the server put another line in front of it. It is not added a second time.
TEST_F(Pendientes, UnaLineaQueElServidorYaTieneNoSeRepite) {
    const QString a = QStringLiteral("Se reserva la sala."), b = QStringLiteral("Se manda el presupuesto.");
    const QString x = QStringLiteral("Se invita a Luis."), y = QStringLiteral("Se aplaza la compra.");
    ActaLista base = inicial();
    base.decisiones = {a, b};
    notas = aJson(base);
    auto m = conNotas();
    bool cortar = true;
    servidor.manejar(QStringLiteral("acta_guardar"), [&](const pruebas::PeticionRecibida& p) {
        notas = p.json().value(QStringLiteral("acta")).toObject();
        return cortar ? cortada() : RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
    });
    ActaLista conX = base;
    conX.decisiones = {a, x, b};
    auto guardado = m->guardar(base, conX);
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->aviso() == loc("Sin conexión. Envío tus cambios del acta en cuanto vuelva."); }, 60s));
    m.reset();
    // The saves of the gone model still on their way land before the other writer.
    sinPeticiones();
    ActaLista delServidor = enElServidor();
    ASSERT_EQ(delServidor.decisiones, conX.decisiones);
    delServidor.decisiones = {a, y, x, b};
    notas = aJson(delServidor);

    cortar = false;
    auto otro = crear(conServidor());
    otro->alAbrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty(); }, 30s));
    todosTienen(*otro, delServidor);
}

// Two adjacent lines of the Markdown changed in one edit of an older copy, one of them rewritten
// by another writer meanwhile: one version of each line, the user's.
TEST_F(Pendientes, DosLineasSeguidasCambiadasQuedanUnaVezCadaUna) {
    auto m = conNotas();
    const ActaLista copia = m->actas().at(id);
    ActaLista deOtro = enElServidor();
    deOtro.markdown.replace(QStringLiteral("- [ ] Reservar sala\n"), QStringLiteral("- [ ] Reservar la sala grande\n"));
    notas = aJson(deOtro);

    ActaLista editada = copia;
    editada.markdown.replace(QStringLiteral("- [ ] Mandar el presupuesto (Ana)\n- [ ] Reservar sala\n"),
                             QStringLiteral("- [ ] Mandar el presupuesto hoy (Ana)\n- [ ] Reservar sala el lunes\n"));
    pruebas::esperar(m->guardar(copia, editada));
    ActaLista espera = deOtro;
    espera.markdown = editada.markdown;
    todosTienen(*m, espera);
}

// Delivers nothing until let go, and then fails: a kill while the Markdown file is written.
class DestinoSinAcabar final : public DestinoActa {
public:
    QString id() const override { return QStringLiteral("sin-acabar"); }
    QCoro::Task<void> entregar(ActaLista) override {
        ++llamadas;
        while (!soltar) co_await QCoro::sleepFor(10ms);
        throw std::runtime_error("cortado");
    }
    int llamadas = 0;
    bool soltar = false;
};

// A kill after the server took a kept change and before the Markdown file was written: after the
// next launch the file holds the server's notes.
TEST_F(Pendientes, MatadoAntesDeEscribirElMarkdownLoEscribeAlVolver) {
    conNotas().reset();
    const auto colgado = std::make_shared<DestinoSinAcabar>();
    Dependencias d = conServidor();
    d.destinos = {colgado};
    auto m = crear(d);
    ASSERT_TRUE(pruebas::esperar(m->leerActa(id)));
    ActaModelo(m.get(), id).marcar(1, true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return envios("acta_guardar") == 1 && colgado->llamadas == 1; }));
    m.reset();
    colgado->soltar = true;
    EXPECT_EQ(fichero(), inicial().markdown);

    auto otro = crear(conServidor());
    otro->alAbrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty(); }));
    todosTienen(*otro, marcada(inicial(), 1));
}

// A kept-changes file that can be neither read nor moved aside is never written over: that
// meeting's changes live in this run only (the quit question names them), and the changes of
// other meetings carry the files' version.
TEST_F(Pendientes, UnFicheroIlegibleQueNoSeApartaNuncaSeSobrescribe) {
    ASSERT_TRUE(QDir().mkpath(cambios));
    const QByteArray roto = "{\"cambios\": [{\"numero\": 1, \"edicion\": {\"desde\"";
    {
        QFile f(ficheroGuardado());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(roto);
    }
    // Every name it could be moved to, for the next two minutes, is taken.
    const qint64 ahora = QDateTime::currentSecsSinceEpoch();
    for (qint64 s = ahora - 1; s < ahora + 120; ++s) {
        ASSERT_TRUE(QDir().mkpath(ficheroGuardado() + QStringLiteral(".ilegible-") + QString::number(s)));
    }
    auto m = conNotas();
    m->alAbrir();
    EXPECT_FALSE(m->aviso().isEmpty());
    caido = true;
    ActaModelo(m.get(), id).marcar(1, true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->cambiosSinEnviar().soloEnMemoria() == QList<QUuid>{id}; }));
    QFile f(ficheroGuardado());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), roto);

    const auto confirmacion = std::make_shared<pruebas::ConfirmacionAnotada>();
    m->confirmacionSalida = confirmacion;
    m->terminarPrograma = [] {};
    pruebas::esperar(m->quit());
    EXPECT_EQ(confirmacion->preguntas.size(), 1);
}

// The files carry their version; one of a later version is set aside, not read as this one.
TEST_F(Pendientes, LosFicherosLlevanSuVersion) {
    auto m = conNotas();
    caido = true;
    ActaModelo(m.get(), id).marcar(1, true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return !guardados().isEmpty(); }));
    m.reset();
    QFile f(ficheroGuardado());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonObject objeto = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    EXPECT_EQ(objeto.value(QStringLiteral("version")).toInteger(), CambiosSinEnviar::version);

    objeto.insert(QStringLiteral("version"), CambiosSinEnviar::version + 1);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(objeto).toJson());
    f.close();
    const CambiosSinEnviar leidos(cambios);
    EXPECT_TRUE(leidos.reuniones().isEmpty());
    ASSERT_EQ(leidos.ilegibles().size(), 1);
    EXPECT_FALSE(QFile::exists(ficheroGuardado()));
}

}  // namespace
