// What the user does to a meeting's notes while answers are on their way, through the model
// against the stand-in server: kept on disk until the server has it, made on the notes the
// answers refined, and each answer on its own question.
#include "CorroCore/json/FormasJson.h"
#include "CorroCore/json/Primitivas.h"
#include "CorroUI/modelo/ConfirmacionSalida.h"
#include "CorroUI/notas/ActaModelo.h"
#include "tests/CorroUI/ModeloConServidor.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gmock/gmock.h>

using namespace corro;

namespace {

using pruebas::PeticionRecibida;
using pruebas::RespuestaGuion;

// How an answer's reply fares.
enum class Contestacion {
    llega,      // it comes back
    cortada,    // the server takes the answer, and the reply is lost
    perdida,    // the answer is lost on the way, before the server sees it
};

class Respuestas : public pruebas::ConServidorPrueba {
protected:
    QUuid id = QUuid::createUuid();
    const QStringList tres{QStringLiteral("¿Quién lo lleva?"), QStringLiteral("¿Cuándo?"), QStringLiteral("¿Con qué dinero?")};
    // The server's notes. It keeps them itself, writes each answer into them in its own words
    // beside its question (the Markdown too), rewrites the summary, and takes the question out
    // of the open ones.
    QJsonObject notas;
    // Once an answer went out, the reads of the notes fail (the connection closes) while this holds.
    bool lecturasRotas = false;
    QString cambios = plataforma::CarpetasXdg::datos() + QStringLiteral("/cambios");

    ActaLista inicial() const {
        ActaLista a;
        a.id = id;
        a.titulo = QStringLiteral("Plan");
        a.fecha = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
        a.resumen = QStringLiteral("Se decidió el plan.");
        a.acciones = {{QStringLiteral("Mandar el presupuesto"), QStringLiteral("Ana"), false},
                      {QStringLiteral("Reservar sala"), std::nullopt, false}};
        a.preguntas = tres;
        a.markdown = QStringLiteral("# Plan\n\nSe decidió el plan.\n\n## Acciones\n\n- [ ] Mandar el presupuesto (Ana)\n"
                                    "- [ ] Reservar sala\n\n## Preguntas\n\n- ¿Quién lo lleva?\n- ¿Cuándo?\n- ¿Con qué dinero?\n");
        return a;
    }

    static QString redactada(const QString& pregunta, const QString& respuesta) {
        return pregunta + QStringLiteral(" → ") + respuesta;
    }

    void SetUp() override {
        notas = aJson(inicial());
        servidor.manejar(QStringLiteral("acta"), [this](const PeticionRecibida&) {
            if (lecturasRotas && !servidor.peticionesDe(QStringLiteral("pregunta_responder")).isEmpty()) {
                return RespuestaGuion::cerrada();
            }
            return RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
        });
        servidor.manejar(QStringLiteral("acta_guardar"), [this](const PeticionRecibida& p) {
            notas = p.json().value(QStringLiteral("acta")).toObject();
            return RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
        });
        servidor.manejar(QStringLiteral("pregunta_responder"), [this](const PeticionRecibida& p) {
            ActaLista a = desdeJson<ActaLista>(notas);
            const qint64 cual = p.json().value(QStringLiteral("indice")).toInteger();
            if (cual < 0 || cual >= a.preguntas.size()) return RespuestaGuion::error(400, QStringLiteral("indice"));
            const QString pregunta = a.preguntas.takeAt(cual);
            const QString texto = redactada(pregunta, p.json().value(QStringLiteral("respuesta")).toString());
            a.decisiones << texto;
            a.resumen += QStringLiteral(" ") + texto;
            a.markdown.replace(QStringLiteral("- ") + pregunta + u'\n', QStringLiteral("- ") + texto + u'\n');
            notas = aJson(a);
            return RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
        });
    }

    void contestacion(Contestacion c) {
        if (c == Contestacion::cortada) servidor.hacerYCortar(QStringLiteral("pregunta_responder"));
        if (c == Contestacion::perdida) servidor.encolar(QStringLiteral("pregunta_responder"), RespuestaGuion::cerrada());
    }

    // The model with the meeting's notes as the server has them, and their Markdown file.
    std::unique_ptr<AppModel> conNotas() {
        auto m = crear(conServidor());
        const ActaLista a = inicial();
        pruebas::esperar(m->guardar(a, a));
        EXPECT_TRUE(pruebas::esperarQue([&] { return fichero() == a.markdown; })) << fichero().toStdString();
        servidor.olvidarPeticiones();
        return m;
    }

    // The one Markdown file of the notes folder; empty while there is none, or more than one.
    QString fichero() const {
        const QStringList nombres = actasEnCarpeta();
        return nombres.size() == 1 ? leerActa(nombres.constFirst()) : QString();
    }

    QStringList guardados() const { return QDir(cambios).entryList({QStringLiteral("*.json")}, QDir::Files); }
    ActaLista enElServidor() const { return desdeJson<ActaLista>(notas); }
    qsizetype envios(const char* accion) const { return servidor.peticionesDe(QString::fromLatin1(accion)).size(); }

    // The server, the model and the Markdown file all hold `espera`.
    void todosTienen(const AppModel& m, const ActaLista& espera) {
        EXPECT_EQ(enElServidor(), espera);
        ASSERT_EQ(m.actas().count(id), 1u);
        EXPECT_EQ(m.actas().at(id), espera);
        EXPECT_TRUE(pruebas::esperarQue([&] { return fichero() == espera.markdown; })) << fichero().toStdString();
    }
};

const char* nombre(Contestacion c) {
    switch (c) {
    case Contestacion::llega: return "llega";
    case Contestacion::cortada: return "cortada";
    case Contestacion::perdida: return "perdida";
    }
    return "?";
}

std::string nombreDelCaso(const ::testing::TestParamInfo<Contestacion>& caso) { return nombre(caso.param); }

class RespuestasSegun : public Respuestas, public ::testing::WithParamInterface<Contestacion> {};

// The reply of an answer is lost and every read of the notes fails, so the answer's fate stays
// unknown; meanwhile the user ticks an action and edits an older copy, then quits. Nothing of it
// is lost: made again from disk, the model learns whether the answer arrived (sending it again
// only when it did not), then sends the edits, once, on the notes the answer refined; the server,
// the model and the Markdown file end with the answer and the edits.
class SalirMientrasSeComprueba : public RespuestasSegun {};

TEST_P(SalirMientrasSeComprueba, NadaDeLoHechoSePierde) {
    auto m = conNotas();
    const ActaLista copia = m->actas().at(id);
    lecturasRotas = true;
    contestacion(GetParam());
    {
        ActaModelo v(m.get(), id);
        v.setRespuesta(QStringLiteral("Ana"));
        v.siguiente(true);
        const QString comprobando = loc("Compruebo si tu respuesta ha llegado. No la envío otra vez hasta saberlo.");
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.mensaje() == comprobando; }, std::chrono::seconds(30)));
        v.marcar(1, true);
    }
    ActaLista editada = copia;
    editada.titulo = QStringLiteral("Plan de marzo");
    auto guardado = m->guardar(copia, editada);
    // Shown, and on disk, before the server has any of it.
    EXPECT_EQ(m->actas().at(id).titulo, editada.titulo);
    EXPECT_TRUE(m->actas().at(id).acciones[1].hecha);
    EXPECT_EQ(guardados(), QStringList{json::textoUuid(id) + QStringLiteral(".json")});
    m.reset();
    EXPECT_EQ(envios("acta_guardar"), 0);
    EXPECT_EQ(envios("pregunta_responder"), 1);

    // The next launch, with the server reachable again.
    lecturasRotas = false;
    auto otro = crear(conServidor());
    otro->alAbrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return guardados().isEmpty() && envios("acta_guardar") > 0; }));
    EXPECT_EQ(envios("acta_guardar"), 1);
    EXPECT_EQ(envios("pregunta_responder"), GetParam() == Contestacion::cortada ? 1 : 2);
    ActaLista espera = inicial();
    espera.titulo = editada.titulo;
    espera.acciones[1].hecha = true;
    espera.preguntas = {tres[1], tres[2]};
    const QString respuesta = redactada(tres[0], QStringLiteral("Ana"));
    espera.decisiones = {respuesta};
    espera.resumen += QStringLiteral(" ") + respuesta;
    espera.markdown.replace(QStringLiteral("- [ ] Reservar sala"), QStringLiteral("- [x] Reservar sala"));
    espera.markdown.replace(QStringLiteral("- ") + tres[0] + u'\n', QStringLiteral("- ") + respuesta + u'\n');
    todosTienen(*otro, espera);
    EXPECT_TRUE(otro->aviso().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Respuestas, SalirMientrasSeComprueba, ::testing::Values(Contestacion::cortada, Contestacion::perdida),
                         nombreDelCaso);

// Two answers in a row, the reply of the first faring as each case says: the second waits for
// the first and then goes to its own question, wherever the first left it.
class DosSeguidas : public RespuestasSegun {};

TEST_P(DosSeguidas, CadaUnaVaASuPregunta) {
    auto m = conNotas();
    contestacion(GetParam());
    auto primera = m->responder(0, id, QStringLiteral("Ana"));
    auto segunda = m->responder(1, id, QStringLiteral("el lunes"));
    EXPECT_TRUE(pruebas::esperar(std::move(primera)));
    EXPECT_TRUE(pruebas::esperar(std::move(segunda)));
    ActaLista espera = inicial();
    espera.preguntas = {tres[2]};
    for (const auto& [pregunta, respuesta] :
         {std::pair{tres[0], QStringLiteral("Ana")}, std::pair{tres[1], QStringLiteral("el lunes")}}) {
        const QString texto = redactada(pregunta, respuesta);
        espera.decisiones << texto;
        espera.resumen += QStringLiteral(" ") + texto;
        espera.markdown.replace(QStringLiteral("- ") + pregunta + u'\n', QStringLiteral("- ") + texto + u'\n');
    }
    todosTienen(*m, espera);
    EXPECT_TRUE(guardados().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Respuestas, DosSeguidas,
                         ::testing::Values(Contestacion::llega, Contestacion::cortada, Contestacion::perdida),
                         nombreDelCaso);

// An edit of a copy taken before an answer, saved after it: the title the user changed goes out,
// and the answer and the summary the server rewrote with it stay, with or without a lost reply.
class CopiaAnterior : public RespuestasSegun {};

TEST_P(CopiaAnterior, NoDeshaceLoDelServidor) {
    auto m = conNotas();
    const ActaLista copia = m->actas().at(id);
    contestacion(GetParam());
    ASSERT_TRUE(pruebas::esperar(m->responder(0, id, QStringLiteral("Ana"))));
    const ActaLista respondida = enElServidor();
    ASSERT_NE(respondida.resumen, copia.resumen);

    ActaLista editada = copia;
    editada.titulo = QStringLiteral("Plan de marzo");
    pruebas::esperar(m->guardar(copia, editada));
    ActaLista espera = respondida;
    espera.titulo = editada.titulo;
    todosTienen(*m, espera);
    EXPECT_EQ(envios("acta_guardar"), 1);
    EXPECT_EQ(envios("pregunta_responder"), 1);
}

INSTANTIATE_TEST_SUITE_P(Respuestas, CopiaAnterior, ::testing::Values(Contestacion::llega, Contestacion::cortada),
                         nombreDelCaso);

// Kept changes that can no longer be read (a file cut short by a full disk): at the next
// launch they are set aside, never read as nothing, and the user is told where they lie.
TEST_F(Respuestas, UnosCambiosIlegiblesSeApartanYSeDiceDonde) {
    ASSERT_TRUE(QDir().mkpath(cambios));
    const QString roto = cambios + u'/' + json::textoUuid(id) + QStringLiteral(".json");
    {
        QFile f(roto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"cambios\": [{\"numero\": 1, \"edicion\": {\"desde\"");
    }
    auto m = crear(conServidor());
    m->alAbrir();
    EXPECT_EQ(m->aviso(), locf("Hay cambios de un acta guardados en este ordenador que no se pueden leer. Están apartados en %@.",
                               {QDir::toNativeSeparators(cambios)}));
    EXPECT_FALSE(QFile::exists(roto));
    const QStringList apartados = QDir(cambios).entryList({json::textoUuid(id) + QStringLiteral(".json.ilegible-*")}, QDir::Files);
    ASSERT_EQ(apartados.size(), 1);
    EXPECT_EQ(envios("acta_guardar"), 0);
}

// Notes what it is asked, and quits.
class ConfirmacionAnotada : public ConfirmacionSalida {
public:
    QCoro::Task<bool> confirmar(TextoSalida texto) override {
        preguntas << texto;
        co_return true;
    }
    QList<TextoSalida> preguntas;
};

// A change the server does not have and that cannot be kept on disk either: the quit question
// names it.
TEST_F(Respuestas, SinSitioEnElDiscoLaPreguntaAlSalirLosNombra) {
    auto m = conNotas();
    // A file where the folder would go.
    QDir(cambios).removeRecursively();
    QFile estorbo(cambios);
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    servidor.encolar(QStringLiteral("acta_guardar"), RespuestaGuion::error(409, QStringLiteral("estado")));
    ActaModelo(m.get(), id).marcar(0, true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->aviso().isEmpty(); }));

    const auto confirmacion = std::make_shared<ConfirmacionAnotada>();
    m->confirmacionSalida = confirmacion;
    int terminados = 0;
    m->terminarPrograma = [&] { ++terminados; };
    pruebas::esperar(m->quit());
    ASSERT_EQ(confirmacion->preguntas.size(), 1);
    EXPECT_EQ(confirmacion->preguntas.first().titulo, loc("Tienes cambios del acta sin guardar"));
    EXPECT_EQ(terminados, 1);
}

}  // namespace
