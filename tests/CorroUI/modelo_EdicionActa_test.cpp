// A change to the notes made again on notes the server changed meanwhile: what the user changed
// against the copy the change started from, and nothing else.
#include "CorroUI/modelo/EdicionActa.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gtest/gtest.h>

using namespace corro;

namespace {

ActaLista notas(QString markdown) {
    ActaLista a;
    a.id = QUuid(QStringLiteral("{4f1c9d2e-8a3b-4c5d-9e6f-1a2b3c4d5e6f}"));
    a.titulo = QStringLiteral("Plan");
    a.fecha = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    a.resumen = QStringLiteral("Se decidió el plan.");
    a.decisiones = {QStringLiteral("Seguir")};
    a.acciones = {{QStringLiteral("Mandar el presupuesto"), QStringLiteral("Ana"), false},
                  {QStringLiteral("Reservar sala"), std::nullopt, false}};
    a.preguntas = {QStringLiteral("¿Quién lo lleva?"), QStringLiteral("¿Cuándo?")};
    a.markdown = std::move(markdown);
    return a;
}

const QString base = QStringLiteral(
    "# Plan\n\n## Acciones\n\n- [ ] Mandar el presupuesto (Ana)\n- [ ] Reservar sala\n\n## Preguntas\n\n- ¿Quién lo lleva?\n- ¿Cuándo?\n");

// The server's answer to the first question: out of the questions and the Markdown, into the
// decisions, and a summary of its own.
ActaLista respondida(ActaLista a) {
    a.preguntas.removeFirst();
    a.decisiones << QStringLiteral("Lo lleva Ana");
    a.resumen = QStringLiteral("Se decidió el plan; lo lleva Ana.");
    a.markdown.replace(QStringLiteral("- ¿Quién lo lleva?\n"), QString());
    a.markdown += QStringLiteral("\n## Decisiones\n\n- Lo lleva Ana\n");
    return a;
}

ActaLista marcada(ActaLista a) {
    a.acciones[1].hecha = true;
    a.markdown.replace(QStringLiteral("- [ ] Reservar sala"), QStringLiteral("- [x] Reservar sala"));
    return a;
}

// The server's refinement after an answer: the room is Ana's to book, in the list and in the
// Markdown.
ActaLista conDueno(ActaLista a) {
    a.acciones[1].responsable = QStringLiteral("Ana");
    a.markdown.replace(QStringLiteral("] Reservar sala\n"), QStringLiteral("] Reservar sala (Ana)\n"));
    return a;
}

TEST(EdicionActa, SeHaceDeNuevoSobreLoQueCambioElServidor) {
    const ActaLista desde = notas(base);
    ActaLista titulada = desde;
    titulada.titulo = QStringLiteral("Plan de marzo");
    ActaLista sinPregunta = desde;
    sinPregunta.preguntas.removeLast();
    sinPregunta.markdown.replace(QStringLiteral("- ¿Cuándo?\n"), QString());
    ActaLista conLinea = desde;
    conLinea.markdown.replace(QStringLiteral("- [ ] Reservar sala\n"), QStringLiteral("- [ ] Reservar sala\n- [ ] Pedir café\n"));
    ActaLista conLineaRespondida = respondida(desde);
    conLineaRespondida.markdown = conLinea.markdown;
    conLineaRespondida.markdown.replace(QStringLiteral("- ¿Quién lo lleva?\n"), QString());
    conLineaRespondida.markdown += QStringLiteral("\n## Decisiones\n\n- Lo lleva Ana\n");
    ActaLista tituladaRespondida = respondida(desde);
    tituladaRespondida.titulo = titulada.titulo;
    ActaLista ambasPreguntasFuera = respondida(desde);
    ambasPreguntasFuera.preguntas.removeLast();
    ambasPreguntasFuera.markdown.replace(QStringLiteral("- ¿Cuándo?\n"), QString());

    const struct Caso {
        const char* que;
        ActaLista hasta;   // the user's change of `desde`
        ActaLista ahora;   // the notes as they are when it is made again
        ActaLista espera;
    } casos[] = {
        {"a tick on notes an answer refined", marcada(desde), respondida(desde), marcada(respondida(desde))},
        {"a tick on the action the answer gave an owner", marcada(desde), conDueno(respondida(desde)),
         conDueno(marcada(respondida(desde)))},
        {"the title changed, the summary the server rewrote stays", titulada, respondida(desde), tituladaRespondida},
        {"an edit that changed nothing sends back nothing old", desde, respondida(desde), respondida(desde)},
        {"a question taken out, another answered", sinPregunta, respondida(desde), ambasPreguntasFuera},
        {"a line added where it was added", conLinea, respondida(desde), conLineaRespondida},
        {"made twice, made once", marcada(desde), marcada(respondida(desde)), marcada(respondida(desde))},
        {"a line added twice, added once", conLinea, conLineaRespondida, conLineaRespondida},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ((EdicionActa{desde, c.hasta}.sobre(c.ahora)), c.espera);
    }
}

// A line the server rewrote keeps the server's words and takes the user's tick, as the list's own
// element does.
TEST(EdicionActa, UnaLineaQueElServidorReescribioTomaLaMarca) {
    const ActaLista desde = notas(base);
    ActaLista ahora = desde;
    ahora.markdown.replace(QStringLiteral("- [ ] Reservar sala"), QStringLiteral("- [ ] Reservar la sala grande"));
    ActaLista espera = ahora;
    espera.acciones[1].hecha = true;
    espera.markdown.replace(QStringLiteral("- [ ] Reservar la sala grande"), QStringLiteral("- [x] Reservar la sala grande"));
    EXPECT_EQ((EdicionActa{desde, marcada(desde)}.sobre(ahora)), espera);
}

// On the very copy it started from, a change makes exactly the notes it made, also where the
// lines it adds repeat the lines around them.
TEST(EdicionActa, SobreSuPropiaCopiaDaLoQueHizo) {
    const ActaLista desde = notas(base);
    ActaLista blancas = desde;
    blancas.markdown.replace(QStringLiteral("\n\n## Preguntas"), QStringLiteral("\n\n\n\n## Preguntas"));
    ActaLista aclarada = desde;
    aclarada.preguntas.clear();
    aclarada.markdown += QStringLiteral("\n\n## Aclaraciones\n\n- **¿Quién lo lleva?** Ana\n- **¿Cuándo?** el lunes\n");
    ActaLista repetida = desde;
    repetida.decisiones << QStringLiteral("Seguir");
    for (const ActaLista& hasta : {marcada(desde), blancas, aclarada, repetida, respondida(desde)}) {
        SCOPED_TRACE(hasta.markdown.toStdString());
        EXPECT_EQ((EdicionActa{desde, hasta}.sobre(desde)), hasta);
    }
}

TEST(EdicionActa, SuFormaJsonLaDevuelveIgual) {
    const EdicionActa edicion{notas(base), marcada(notas(base))};
    EXPECT_EQ(EdicionActa::deJson(edicion.json()), edicion);
}

}  // namespace
