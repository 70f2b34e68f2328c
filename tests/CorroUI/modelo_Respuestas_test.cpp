// What the user does to a meeting's notes while answers are on their way, through the model
// against the stand-in server: kept on disk until the server has it, made on the notes the
// answers refined, and each answer on its own question.
#include "CorroCore/json/Primitivas.h"
#include "CorroUI/notas/ActaModelo.h"
#include "tests/CorroUI/ModeloConNotas.h"
#include "tests/fixtures/CarpetaSinEscritura.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gmock/gmock.h>

using namespace corro;

namespace {

using pruebas::Contestacion;
using pruebas::PeticionRecibida;
using pruebas::RespuestaGuion;
using Respuestas = pruebas::ConNotas;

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
    EXPECT_EQ(pruebas::esperar(std::move(primera)), AppModel::Respondida::tomada);
    EXPECT_EQ(pruebas::esperar(std::move(segunda)), AppModel::Respondida::tomada);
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
    ASSERT_EQ(pruebas::esperar(m->responder(0, id, QStringLiteral("Ana"))), AppModel::Respondida::tomada);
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

// A change the server does not have and that cannot be kept on disk either: the quit question
// names it.
TEST_F(Respuestas, SinSitioEnElDiscoLaPreguntaAlSalirLosNombra) {
    auto m = conNotas();
    const pruebas::CarpetaSinEscritura sinSitio(cambios, pruebas::CarpetaSinEscritura::Forma::ficheroEnSuLugar);
    servidor.encolar(QStringLiteral("acta_guardar"), RespuestaGuion::error(409, QStringLiteral("estado")));
    ActaModelo(m.get(), id).marcar(0, true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->aviso().isEmpty(); }));

    const auto confirmacion = std::make_shared<pruebas::ConfirmacionAnotada>();
    m->confirmacionSalida = confirmacion;
    int terminados = 0;
    m->terminarPrograma = [&] { ++terminados; };
    pruebas::esperar(m->quit());
    ASSERT_EQ(confirmacion->preguntas.size(), 1);
    EXPECT_EQ(confirmacion->preguntas.first().titulo, loc("Tienes cambios del acta sin guardar"));
    EXPECT_EQ(terminados, 1);
}

}  // namespace
