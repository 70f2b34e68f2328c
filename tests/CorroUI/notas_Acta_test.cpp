// The notes view over the application model: the refine questions with and without a server,
// the ticks while an answer refines the notes, the download and the delete; against the
// stand-in server, a Markdown folder and files in a temporary home.
#include "CorroCore/json/Primitivas.h"
#include "CorroUI/notas/ActaModelo.h"
#include "CorroUI/notas/VentanaActa.h"
#include "tests/CorroUI/ModeloConServidor.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gmock/gmock.h>

using namespace corro;
using ::testing::HasSubstr;

namespace {

const QString cabecera = QStringLiteral("## ") + loc("Aclaraciones");

TEST(Aclaraciones, BloqueExacto) {
    const QStringList tres{QStringLiteral("¿Quién?"), QStringLiteral("¿Cuándo?"), QStringLiteral("¿Dónde?")};
    struct Caso {
        const char* nombre;
        QStringList preguntas;
        QStringList respuestas;
        QString bloque;
    };
    const Caso casos[] = {
        {"primera y tercera", tres, {QStringLiteral("Ana"), {}, QStringLiteral("en Bilbao")},
         QStringLiteral("\n\n") + cabecera + QStringLiteral("\n\n- **¿Quién?** Ana\n- **¿Dónde?** en Bilbao\n")},
        {"todas saltadas", tres, {{}, {}, {}}, {}},
        {"sin respuestas", tres, {}, {}},
        {"más respuestas que preguntas", {QStringLiteral("¿Quién?")}, {QStringLiteral("Ana"), QStringLiteral("Luis")},
         QStringLiteral("\n\n") + cabecera + QStringLiteral("\n\n- **¿Quién?** Ana\n")},
        {"un salto de línea dentro de la respuesta no rompe la lista", {QStringLiteral("¿Quién?")},
         {QStringLiteral("Ana\n## y Luis")}, QStringLiteral("\n\n") + cabecera + QStringLiteral("\n\n- **¿Quién?** Ana ## y Luis\n")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ActaModelo::aclaraciones(c.preguntas, c.respuestas), c.bloque);
    }
}

TEST(Aclaraciones, SeAnadenALaSeccionQueYaHay) {
    const QStringList p{QStringLiteral("¿Cuándo?")};
    const QStringList r{QStringLiteral("el lunes")};
    const QString alFinal = QStringLiteral("# Plan\n\n") + cabecera + QStringLiteral("\n\n- **¿Quién?** Ana\n");
    EXPECT_EQ(ActaModelo::conAclaraciones(alFinal, p, r),
              QStringLiteral("# Plan\n\n") + cabecera + QStringLiteral("\n\n- **¿Quién?** Ana\n- **¿Cuándo?** el lunes\n"));
    const QString enMedio = QStringLiteral("# Plan\n\n") + cabecera + QStringLiteral("\n\n- **¿Quién?** Ana\n\n## Otros\n\nx\n");
    EXPECT_EQ(ActaModelo::conAclaraciones(enMedio, p, r),
              QStringLiteral("# Plan\n\n") + cabecera +
                  QStringLiteral("\n\n- **¿Quién?** Ana\n- **¿Cuándo?** el lunes\n\n## Otros\n\nx\n"));
    EXPECT_EQ(ActaModelo::conAclaraciones(QStringLiteral("# Plan\n"), p, r),
              QStringLiteral("# Plan\n") + ActaModelo::aclaraciones(p, r));
    EXPECT_EQ(ActaModelo::conAclaraciones(QStringLiteral("# Plan\n"), p, {QString()}), QStringLiteral("# Plan\n"));
}

TEST(Acta, MarcarUnaAccionLaMarcaEnElMarkdown) {
    const auto acciones = [](std::initializer_list<const char*> textos) {
        QList<AccionActa> lista;
        for (const char* t : textos) lista << AccionActa{QString::fromUtf8(t), std::nullopt, false};
        return lista;
    };
    // One task line per action, two of them beginning alike, one worded with its owner.
    const QString una = QStringLiteral("# Plan\n\n## Acciones\n\n- [ ] Llamar a Ana\n- [X] Enviar el plan (Luis)\n- [ ] Llamar");
    const QList<AccionActa> tres = acciones({"Llamar a Ana", "Enviar el plan", "Llamar"});
    const QList<AccionActa> alReves = acciones({"Llamar", "Llamar a Ana"});
    const QString alRevesMd = QStringLiteral("- [ ] Llamar\n- [ ] Llamar a Ana\n");
    // A task line of another section before the actions': they take their lines by their text.
    const QString otra = QStringLiteral("- [ ] Llamar antes\n\n## Acciones\n\n- [ ] Llamar a Ana\n- [x] Llamar\n");
    const QList<AccionActa> dos = acciones({"Llamar a Ana", "Llamar"});
    const QString fuera = QStringLiteral("- [ ] Llamar a Ana mañana\n\n## Acciones\n\n- [ ] Llamar a Ana\n");
    const QString porDueno = QStringLiteral(
        "## Acciones\n\n### Ana\n\n- [ ] Enviar el informe\n- [ ] Reservar sala\n\n### Luis\n\n- [ ] Enviar el informe\n");
    const QList<AccionActa> deDos = {{QStringLiteral("Enviar el informe"), QStringLiteral("Luis"), false},
                                     {QStringLiteral("Enviar el informe"), QStringLiteral("Ana"), false},
                                     {QStringLiteral("Reservar sala"), QStringLiteral("Ana"), false}};
    struct Caso {
        QString md;
        QList<AccionActa> acciones;
        qsizetype indice;
        bool hecha;
        QString despues;
    };
    const Caso casos[] = {
        {una, tres, 0, true, QStringLiteral("# Plan\n\n## Acciones\n\n- [x] Llamar a Ana\n- [X] Enviar el plan (Luis)\n- [ ] Llamar")},
        {una, tres, 1, false, QStringLiteral("# Plan\n\n## Acciones\n\n- [ ] Llamar a Ana\n- [ ] Enviar el plan (Luis)\n- [ ] Llamar")},
        {una, tres, 2, true, QStringLiteral("# Plan\n\n## Acciones\n\n- [ ] Llamar a Ana\n- [X] Enviar el plan (Luis)\n- [x] Llamar")},
        {alRevesMd, alReves, 1, true, QStringLiteral("- [ ] Llamar\n- [x] Llamar a Ana\n")},
        {alRevesMd, alReves, 0, true, QStringLiteral("- [x] Llamar\n- [ ] Llamar a Ana\n")},
        {otra, dos, 0, true, QStringLiteral("- [ ] Llamar antes\n\n## Acciones\n\n- [x] Llamar a Ana\n- [x] Llamar\n")},
        {otra, dos, 1, false, QStringLiteral("- [ ] Llamar antes\n\n## Acciones\n\n- [ ] Llamar a Ana\n- [ ] Llamar\n")},
        {otra, acciones({"Algo que no está", "Llamar"}), 0, true, otra},
        {una, tres, 3, true, una},
        // As many task lines as actions, one of them outside the section: wording decides, not
        // position, and the line outside is never touched.
        {fuera, dos, 0, true, QStringLiteral("- [ ] Llamar a Ana mañana\n\n## Acciones\n\n- [x] Llamar a Ana\n")},
        {fuera, dos, 1, true, fuera},
        // Grouped by owner, in another order than the list: each owner's line is its own.
        {porDueno, deDos, 0, true, QStringLiteral("## Acciones\n\n### Ana\n\n- [ ] Enviar el informe\n- [ ] Reservar sala\n\n### Luis\n\n- [x] Enviar el informe\n")},
        {porDueno, deDos, 1, true, QStringLiteral("## Acciones\n\n### Ana\n\n- [x] Enviar el informe\n- [ ] Reservar sala\n\n### Luis\n\n- [ ] Enviar el informe\n")},
        // The owner written on the line, and equal lines taken in order.
        {QStringLiteral("## Acciones\n- [ ] Enviar el informe (Luis)\n- [ ] Enviar el informe (Ana)"), deDos, 1, true,
         QStringLiteral("## Acciones\n- [ ] Enviar el informe (Luis)\n- [x] Enviar el informe (Ana)")},
        {QStringLiteral("## Acciones\n- [ ] Llamar\n- [ ] Llamar\n## Notas\n- [ ] Llamar"), acciones({"Llamar", "Llamar"}), 1, true,
         QStringLiteral("## Acciones\n- [ ] Llamar\n- [x] Llamar\n## Notas\n- [ ] Llamar")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.md.toStdString() + " @" + std::to_string(c.indice));
        EXPECT_EQ(ActaModelo::conAccionMarcada(c.md, c.acciones, c.indice, c.hecha), c.despues);
    }
}

TEST(Acta, NombreDelArchivoDescargado) {
    struct Caso {
        QString titulo;
        QString nombre;
    };
    const Caso casos[] = {
        {QStringLiteral("Q3: plan"), QStringLiteral("Q3- plan.md")},
        {QStringLiteral("ventas/marketing"), QStringLiteral("ventas-marketing.md")},
        {QStringLiteral(" a/b "), QStringLiteral("a-b.md")},
        {QStringLiteral("///"), QStringLiteral("---.md")},
        {QString(), QStringLiteral("acta.md")},
        {QStringLiteral("   "), QStringLiteral("acta.md")},
        {QStringLiteral("Reunión ¿qué? 100% *ok* <sí> \"ya\" | ñ 🎉"), QStringLiteral("Reunión ¿qué- 100- -ok- -sí- -ya- - ñ 🎉.md")},
        // Cleaned as the Markdown folder's files are: no hidden files, no control characters,
        // no line breaks, within a file name's length.
        {QStringLiteral(".oculta"), QStringLiteral("oculta.md")},
        {QStringLiteral(".."), QStringLiteral("acta.md")},
        {QStringLiteral("uno\ndos\tcon\x01raro"), QStringLiteral("uno dos con raro.md")},
        {QString(200, u'x'), QString(120, u'x') + QStringLiteral(".md")},
    };
    for (const Caso& c : casos) EXPECT_EQ(ActaModelo::nombreArchivo(c.titulo), c.nombre) << c.titulo.toStdString();
}

class Notas : public pruebas::ConServidorPrueba {
protected:
    QUuid id = QUuid::createUuid();
    const QStringList tres{QStringLiteral("¿Quién lo lleva?"), QStringLiteral("¿Cuándo?"), QStringLiteral("¿Con qué dinero?")};

    ActaLista acta(QStringList preguntas = {}) const {
        ActaLista a;
        a.id = id;
        a.titulo = QStringLiteral("Plan");
        a.fecha = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
        a.acciones = {{QStringLiteral("Mandar el presupuesto"), QStringLiteral("Ana"), false},
                      {QStringLiteral("Reservar sala"), std::nullopt, false}};
        a.preguntas = std::move(preguntas);
        a.markdown = QStringLiteral("# Plan\n\nSe decidió el plan.\n");
        return a;
    }

    // Answers questions from the stand-in's own copy of the notes, late, so the user can act
    // while the answer is on its way.
    void respuestasLentas(std::chrono::milliseconds espera) {
        servidor.manejar(QStringLiteral("pregunta_responder"), [this, espera](const pruebas::PeticionRecibida& p) {
            const QJsonObject cuerpo = p.json();
            QJsonObject a = servidor.actaDe(json::textoUuid(id));
            QJsonArray preguntas = a.value(QStringLiteral("preguntas")).toArray();
            preguntas.removeAt(cuerpo.value(QStringLiteral("indice")).toInt());
            QJsonArray decisiones = a.value(QStringLiteral("decisiones")).toArray();
            decisiones.append(cuerpo.value(QStringLiteral("respuesta")));
            a.insert(QStringLiteral("preguntas"), preguntas);
            a.insert(QStringLiteral("decisiones"), decisiones);
            // Kept, as the server keeps what it refined; its reply comes late.
            servidor.ponerActa(json::textoUuid(id), a);
            return pruebas::RespuestaGuion::json(200, {{QStringLiteral("acta"), a}}).tarde(espera);
        });
    }

    void contestar(ActaModelo& v, const QString& texto) {
        v.setRespuesta(texto);
        v.siguiente(true);
    }

    // An answer whose reply is lost while the reads of the notes fail for a while (below).
    void respuestaPerdida(bool recogida);

    // Ticks action `indice` of notes holding `markdown` through the notes view; the notes the
    // server keeps, the model's and the Markdown file all end as `marcada`.
    void marcarEnElFichero(const QList<AccionActa>& acciones, const QString& markdown, qsizetype indice,
                           const QString& marcada) {
        auto m = crear(conServidor());
        ActaLista a = acta();
        a.acciones = acciones;
        a.markdown = markdown;
        sembrar(*m, a);
        ASSERT_TRUE(pruebas::esperarQue([&] { return fichero() == a.markdown; })) << fichero().toStdString();
        servidor.olvidarPeticiones();

        ActaModelo v(m.get(), id);
        v.marcar(int(indice), true);
        ASSERT_TRUE(pruebas::esperarQue([&] { return servidor.peticionesDe(QStringLiteral("acta_guardar")).size() == 1; }));
        const QJsonObject alla = servidor.actaDe(json::textoUuid(id));
        const QJsonArray hechas = alla.value(QStringLiteral("acciones")).toArray();
        ASSERT_EQ(hechas.size(), acciones.size());
        for (qsizetype i = 0; i < acciones.size(); ++i) {
            EXPECT_EQ(hechas.at(i).toObject().value(QStringLiteral("hecha")).toBool(), i == indice) << i;
        }
        EXPECT_EQ(alla.value(QStringLiteral("markdown")).toString(), marcada);
        EXPECT_EQ(m->actas().at(id).markdown, marcada);
        EXPECT_TRUE(pruebas::esperarQue([&] { return fichero() == marcada; })) << fichero().toStdString();
    }
};

TEST_F(Notas, SinServidorLasRespuestasVanAUnaSolaSeccionYNoSePreguntanOtraVez) {
    auto m = crear(dependencias());
    ASSERT_FALSE(m->respondeElServidor());
    sembrar(*m, acta(tres));

    ActaModelo v(m.get(), id);
    EXPECT_EQ(v.contador(), locf("%lld de %lld", {qint64(1), qint64(3)}));
    // Return on a blank answer does nothing.
    contestar(v, QStringLiteral("   "));
    EXPECT_EQ(v.pregunta(), 0);
    contestar(v, QStringLiteral(" Ana "));
    EXPECT_EQ(v.contador(), locf("%lld de %lld", {qint64(2), qint64(3)}));
    EXPECT_TRUE(v.escribiendo());
    v.siguiente(false);
    // Nothing is saved until the last question is passed.
    EXPECT_EQ(m->actas().at(id).markdown, acta().markdown);
    contestar(v, QStringLiteral("de la partida de marzo"));
    EXPECT_FALSE(v.conTarjeta());
    EXPECT_TRUE(v.conGracias());
    EXPECT_FALSE(v.escribiendo());
    const QString conDos = acta().markdown + QStringLiteral("\n\n") + cabecera +
                           QStringLiteral("\n\n- **¿Quién lo lleva?** Ana\n- **¿Con qué dinero?** de la partida de marzo\n");
    EXPECT_EQ(m->actas().at(id).markdown, conDos);
    EXPECT_EQ(m->actas().at(id).preguntas, QStringList{tres[1]});

    // Opened again: only the skipped question, and its answer joins the same section.
    ActaModelo otra(m.get(), id);
    ASSERT_TRUE(otra.conTarjeta());
    EXPECT_EQ(otra.preguntaActual(), tres[1]);
    EXPECT_TRUE(otra.contador().isEmpty());
    contestar(otra, QStringLiteral("el lunes"));
    EXPECT_EQ(m->actas().at(id).markdown, conDos + QStringLiteral("- **¿Cuándo?** el lunes\n"));
    EXPECT_TRUE(m->actas().at(id).preguntas.isEmpty());
    EXPECT_EQ(m->actas().at(id).markdown.count(cabecera), 1);

    ActaModelo tercera(m.get(), id);
    EXPECT_FALSE(tercera.conTarjeta());
    EXPECT_FALSE(tercera.conGracias());
}

TEST_F(Notas, SinServidorSaltarlasTodasNoGuardaNada) {
    auto m = crear(dependencias());
    sembrar(*m, acta(tres));
    ActaModelo v(m.get(), id);
    for (int i = 0; i < 3; ++i) v.siguiente(false);
    EXPECT_FALSE(v.conTarjeta());
    EXPECT_FALSE(v.conGracias());
    EXPECT_TRUE(v.respuestas().isEmpty());
    EXPECT_EQ(m->actas().at(id), acta(tres));
}

TEST_F(Notas, UnaRespuestaQueElServidorNoGuardaVuelveASuPregunta) {
    auto m = crear(conServidor());
    sembrar(*m, acta(tres));
    servidor.encolar(QStringLiteral("pregunta_responder"), pruebas::RespuestaGuion::json(200, {}).tarde(std::chrono::milliseconds(0)));
    servidor.olvidarPeticiones();
    ActaModelo v(m.get(), id);

    // The first is refused (an answer without notes), so the card goes back to it.
    contestar(v, QStringLiteral("Ana"));
    EXPECT_TRUE(v.enviando());
    EXPECT_EQ(v.pregunta(), 1);
    // While it is on its way, nothing moves.
    v.siguiente(false);
    EXPECT_EQ(v.pregunta(), 1);
    ASSERT_TRUE(pruebas::esperarQue([&] { return !v.enviando(); }));
    EXPECT_EQ(v.pregunta(), 0);
    EXPECT_EQ(v.respuesta(), QStringLiteral("Ana"));
    EXPECT_TRUE(v.respuestas().isEmpty());
    EXPECT_EQ(v.mensaje(), loc("No se ha guardado la respuesta. Mira la conexión y vuelve a probar."));
    EXPECT_TRUE(m->aviso().isEmpty());

    // Sent again, accepted: the server's notes replace the shown ones.
    v.siguiente(true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return !v.enviando(); }));
    EXPECT_EQ(m->actas().at(id).decisiones, QStringList{QStringLiteral("Ana")});
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("pregunta_responder")).size(), 2);
}

// The stand-in server drops an answered question from the notes it returns: the card goes on
// with the question that came next, whatever its new place in the list.
TEST_F(Notas, TrasUnaRespuestaDelServidorSigueLaPreguntaSiguiente) {
    auto m = crear(conServidor());
    sembrar(*m, acta(tres));
    ActaModelo v(m.get(), id);

    contestar(v, QStringLiteral("Ana"));
    ASSERT_TRUE(pruebas::esperarQue([&] { return !v.enviando(); }));
    EXPECT_EQ(m->actas().at(id).preguntas, (QStringList{tres[1], tres[2]}));
    EXPECT_EQ(v.preguntaActual(), tres[1]);
    EXPECT_EQ(v.contador(), locf("%lld de %lld", {qint64(1), qint64(2)}));
    EXPECT_TRUE(v.escribiendo());

    // A skip, then an answer to the last: the skipped question stays, the card is done.
    v.siguiente(false);
    EXPECT_EQ(v.preguntaActual(), tres[2]);
    contestar(v, QStringLiteral("de la partida de marzo"));
    ASSERT_TRUE(pruebas::esperarQue([&] { return !v.enviando(); }));
    EXPECT_EQ(m->actas().at(id).preguntas, QStringList{tres[1]});
    EXPECT_FALSE(v.conTarjeta());
    EXPECT_TRUE(v.conGracias());
    EXPECT_EQ(m->actas().at(id).decisiones, (QStringList{QStringLiteral("Ana"), QStringLiteral("de la partida de marzo")}));
}

// The connection drops once the answer went out, after the server took it: the answer is in
// the notes once, and the card is on the next question.
TEST_F(Notas, UnaRespuestaCortadaNoSeAplicaDosVeces) {
    auto m = crear(conServidor());
    sembrar(*m, acta(tres));
    servidor.olvidarPeticiones();
    // The finished meeting's notes, as the server holds them.
    servidor.manejar(QStringLiteral("acta"), [this](const pruebas::PeticionRecibida&) {
        return pruebas::RespuestaGuion::json(200, {{QStringLiteral("acta"), servidor.actaDe(json::textoUuid(id))}});
    });
    servidor.hacerYCortar(QStringLiteral("pregunta_responder"));
    ActaModelo v(m.get(), id);

    contestar(v, QStringLiteral("Ana"));
    ASSERT_TRUE(pruebas::esperarQue([&] { return !v.enviando(); }, std::chrono::seconds(30)));
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("pregunta_responder")).size(), 1);
    EXPECT_EQ(m->actas().at(id).decisiones, QStringList{QStringLiteral("Ana")});
    EXPECT_EQ(m->actas().at(id).preguntas, (QStringList{tres[1], tres[2]}));
    EXPECT_EQ(v.preguntaActual(), tres[1]);
    EXPECT_TRUE(v.mensaje().isEmpty());
}

// The reply to an answer is lost, and the reads of the notes that would tell whether the server
// took it fail for a while (two reads of four 500s each) before they answer again. Meanwhile the
// user is told the answer is being checked, and neither a tick nor an edit of a copy that does
// not hold the answer is saved over the server's notes. The answer ends in the notes once:
// taken, or kept and sent again when it did not arrive; every save carries what the server
// answered last.
void Notas::respuestaPerdida(bool recogida) {
    auto modelo = crear(conServidor());
    AppModel& m = *modelo;
    sembrar(m, acta(tres));
    servidor.olvidarPeticiones();
    int fallos = 8;
    servidor.manejar(QStringLiteral("acta"), [&](const pruebas::PeticionRecibida&) {
        if (!servidor.peticionesDe(QStringLiteral("pregunta_responder")).isEmpty() && fallos > 0) {
            --fallos;
            return pruebas::RespuestaGuion::error(500, QStringLiteral("interno"));
        }
        return pruebas::RespuestaGuion::json(200, {{QStringLiteral("acta"), servidor.actaDe(json::textoUuid(id))}});
    });
    if (recogida) {
        servidor.hacerYCortar(QStringLiteral("pregunta_responder"));
    } else {
        servidor.encolar(QStringLiteral("pregunta_responder"), pruebas::RespuestaGuion::cerrada());
    }
    ActaModelo v(&m, id);
    v.setRespuesta(QStringLiteral("Ana"));
    v.siguiente(true);

    const QString comprobando = loc("Compruebo si tu respuesta ha llegado. No la envío otra vez hasta saberlo.");
    ASSERT_TRUE(pruebas::esperarQue([&] { return v.mensaje() == comprobando; }, std::chrono::seconds(30)));
    EXPECT_TRUE(v.enviando());
    v.marcar(1, true);
    // An edit of the copy the user has, which does not hold the answer yet.
    const ActaLista copia = m.actas().at(id);
    ActaLista editada = copia;
    editada.resumen = QStringLiteral("Cambiado mientras tanto.");
    auto guardado = m.guardar(copia, editada);
    // Shown at once, sent only once the answer is known.
    EXPECT_TRUE(m.actas().at(id).acciones[1].hecha);
    EXPECT_EQ(m.actas().at(id).resumen, editada.resumen);
    EXPECT_TRUE(servidor.peticionesDe(QStringLiteral("acta_guardar")).isEmpty());

    ASSERT_TRUE(pruebas::esperarQue([&] { return !v.enviando(); }, std::chrono::seconds(60)));
    EXPECT_EQ(fallos, 0);
    pruebas::esperar(std::move(guardado));
    // One that did not arrive is kept and sent again once the reads say so; both changes then go
    // out together, in one save after the answer.
    ASSERT_TRUE(pruebas::esperarQue([&] { return m.cambiosSinEnviar().de(id).isEmpty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("acta_guardar")).size(), 1);
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("pregunta_responder")).size(), recogida ? 1 : 2);
    const QStringList decisiones{QStringLiteral("Ana")};
    const QStringList abiertas{tres[1], tres[2]};
    EXPECT_EQ(m.actas().at(id).decisiones, decisiones);
    EXPECT_EQ(m.actas().at(id).preguntas, abiertas);
    EXPECT_EQ(v.preguntaActual(), tres[1]);
    if (recogida) {
        EXPECT_TRUE(v.mensaje().isEmpty());
    } else {
        EXPECT_EQ(v.mensaje(), loc("Tu respuesta no ha llegado todavía. La envío en cuanto se pueda."));
        EXPECT_TRUE(v.respuesta().isEmpty());
    }
    // Every save sent the notes as the server answered them, with the user's changes on top.
    for (const auto& peticion : servidor.peticionesDe(QStringLiteral("acta_guardar"))) {
        const QJsonObject enviada = peticion.json().value(QStringLiteral("acta")).toObject();
        EXPECT_EQ(enviada.value(QStringLiteral("decisiones")).toArray().size(), decisiones.size());
        EXPECT_EQ(enviada.value(QStringLiteral("preguntas")).toArray().size(), abiertas.size());
    }
    const QJsonObject alla = servidor.actaDe(json::textoUuid(id));
    EXPECT_EQ(alla.value(QStringLiteral("decisiones")).toArray().size(), decisiones.size());
    EXPECT_EQ(alla.value(QStringLiteral("resumen")).toString(), editada.resumen);
    EXPECT_TRUE(alla.value(QStringLiteral("acciones")).toArray().at(1).toObject().value(QStringLiteral("hecha")).toBool());

    // A later edit keeps the answer.
    const ActaLista ultima = m.actas().at(id);
    ActaLista despues = ultima;
    despues.resumen = QStringLiteral("Y otra vez.");
    pruebas::esperar(m.guardar(ultima, despues));
    EXPECT_EQ(servidor.actaDe(json::textoUuid(id)).value(QStringLiteral("decisiones")).toArray().size(), decisiones.size());
    EXPECT_TRUE(m.aviso().isEmpty());
}

TEST_F(Notas, UnaRespuestaRecogidaSinContestacionSeQuedaAunqueFallenLasLecturas) { respuestaPerdida(true); }

TEST_F(Notas, UnaRespuestaPerdidaSeEnviaOtraVezCuandoLasLecturasVuelven) { respuestaPerdida(false); }

// Each opening of the window starts the view afresh, also for the meeting shown before.
TEST_F(Notas, CadaAperturaEmpiezaDeCero) {
    auto m = crear(dependencias());
    sembrar(*m, acta(tres));
    ActaModelo v(m.get(), id);
    contestar(v, QStringLiteral("Ana"));
    v.decir(QStringLiteral("aviso"));
    v.setConfirmandoBorrar(true);
    v.setRespuesta(QStringLiteral("a medias"));
    v.empezar();
    EXPECT_EQ(v.pregunta(), 0);
    EXPECT_TRUE(v.respuestas().isEmpty());
    EXPECT_TRUE(v.respuesta().isEmpty());
    EXPECT_TRUE(v.mensaje().isEmpty());
    EXPECT_FALSE(v.confirmandoBorrar());
}

TEST_F(Notas, UnaAccionMarcadaMientrasLlegaUnaRespuestaNoSePierde) {
    auto m = crear(conServidor());
    sembrar(*m, acta(tres));
    respuestasLentas(std::chrono::milliseconds(300));
    ActaModelo v(m.get(), id);

    contestar(v, QStringLiteral("Ana"));
    ASSERT_TRUE(v.enviando());
    v.marcar(1, true);
    // Shown at once.
    EXPECT_TRUE(m->actas().at(id).acciones[1].hecha);
    ASSERT_TRUE(pruebas::esperarQue([&] { return !v.enviando(); }));
    ASSERT_TRUE(pruebas::esperarQue([&] { return servidor.peticionesDe(QStringLiteral("acta_guardar")).size() == 1; }));
    // Here and on the server: the refined notes with the tick.
    const ActaLista aqui = m->actas().at(id);
    EXPECT_TRUE(aqui.acciones[1].hecha);
    EXPECT_EQ(aqui.decisiones, QStringList{QStringLiteral("Ana")});
    const QJsonObject alla = servidor.actaDe(json::textoUuid(id));
    EXPECT_TRUE(alla.value(QStringLiteral("acciones")).toArray().at(1).toObject().value(QStringLiteral("hecha")).toBool());
    EXPECT_EQ(alla.value(QStringLiteral("decisiones")).toArray().size(), 1);
    EXPECT_TRUE(m->aviso().isEmpty());
}

TEST_F(Notas, UnaMarcaQueElServidorNoGuardaSeQuedaConElAviso) {
    auto m = crear(conServidor());
    sembrar(*m, acta());
    servidor.encolar(QStringLiteral("acta_guardar"), pruebas::RespuestaGuion::error(409, QStringLiteral("estado")));
    ActaModelo v(m.get(), id);
    v.marcar(0, true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->aviso().isEmpty(); }));
    EXPECT_EQ(m->aviso(), loc("No se ha guardado el cambio. Prueba otra vez."));
    EXPECT_TRUE(v.acciones().at(0).toMap().value(QStringLiteral("hecha")).toBool());
}

// Two actions that begin with the same words: ticking the second changes only the second, in the
// notes the server keeps and in the Markdown file.
TEST_F(Notas, MarcarLaSegundaDeDosAccionesQueEmpiezanIgualSoloMarcaLaSuya) {
    marcarEnElFichero({{QStringLiteral("Llamar a Ana"), std::nullopt, false}, {QStringLiteral("Llamar"), QStringLiteral("Luis"), false}},
                      QStringLiteral("# Plan\n\n## Acciones\n\n- [ ] Llamar a Ana\n- [ ] Llamar\n"), 1,
                      QStringLiteral("# Plan\n\n## Acciones\n\n- [ ] Llamar a Ana\n- [x] Llamar\n"));
}

// A task line of the summary, before the actions, that begins with an action's words: the tick
// goes to the action's own line, and the summary's stays as it was.
TEST_F(Notas, UnaTareaFueraDeLasAccionesNoSeMarca) {
    marcarEnElFichero({{QStringLiteral("Enviar el informe"), std::nullopt, false}, {QStringLiteral("Reservar sala"), std::nullopt, false}},
                      QStringLiteral("# Plan\n\nPendiente de antes:\n\n- [ ] Enviar el informe al equipo\n\n## Acciones\n\n"
                                     "- [ ] Enviar el informe\n"),
                      0,
                      QStringLiteral("# Plan\n\nPendiente de antes:\n\n- [ ] Enviar el informe al equipo\n\n## Acciones\n\n"
                                     "- [x] Enviar el informe\n"));
}

// The actions grouped by owner, in another order than their list: the tick finds its owner's line.
TEST_F(Notas, AccionesAgrupadasPorResponsable) {
    const QString antes = QStringLiteral("# Plan\n\n## Acciones\n\n**Ana**\n\n- [ ] Reservar sala\n- [ ] Enviar el informe\n\n"
                                         "**Luis**\n\n- [ ] Enviar el informe\n\n## Decisiones\n\n- Seguir\n");
    QString despues = antes;
    despues.replace(QStringLiteral("**Luis**\n\n- [ ]"), QStringLiteral("**Luis**\n\n- [x]"));
    marcarEnElFichero({{QStringLiteral("Enviar el informe"), QStringLiteral("Luis"), false},
                       {QStringLiteral("Enviar el informe"), QStringLiteral("Ana"), false},
                       {QStringLiteral("Reservar sala"), QStringLiteral("Ana"), false}},
                      antes, 0, despues);
}

TEST_F(Notas, LoQueEnsenaLaVista) {
    auto m = crear(dependencias());
    ActaModelo v(m.get(), id);
    EXPECT_FALSE(v.presente());
    EXPECT_FALSE(v.conTarjeta());
    sembrar(*m, acta({tres[0]}));
    EXPECT_TRUE(v.presente());
    const QVariantMap ana = v.acciones().at(0).toMap();
    EXPECT_EQ(ana.value(QStringLiteral("pista")).toString(), locf("Lo hace %@", {QStringLiteral("Ana")}));
    EXPECT_TRUE(v.acciones().at(1).toMap().value(QStringLiteral("pista")).toString().isEmpty());
    // One question: no counter.
    EXPECT_TRUE(v.contador().isEmpty());
    // No meeting remembered: the date alone; with its duration, both.
    EXPECT_FALSE(v.meta().contains(QStringLiteral(" · ")));
    Reunion r = pruebas::reunionEn(FaseReunion::Lista{}, id);
    r.duracion = 125;
    m->setReuniones({r});
    EXPECT_TRUE(v.meta().endsWith(QStringLiteral(" · ") + locf("%lld min", {qint64(2)})));

    struct Caso {
        std::optional<EstadoCerebro> estado;
        bool tarjeta;
    };
    for (const Caso& c : {Caso{std::nullopt, false}, Caso{EstadoCerebro::Apagado{}, false}, Caso{EstadoCerebro::EnCola{}, true}}) {
        auto conCerebro = crear(dependencias());
        sembrar(*conCerebro, acta());
        if (c.estado) {
            CerebroAutomatico cerebro;
            const EstadoCerebro estado = *c.estado;
            Dependencias d = dependencias();
            cerebro.actaLista = [estado](QUuid) -> QCoro::Task<EstadoCerebro> { co_return estado; };
            d.cerebro = cerebro;
            conCerebro = crear(d);
            sembrar(*conCerebro, acta());
            conCerebro->archivarEnCerebro(id);
            ASSERT_TRUE(pruebas::esperarQue([&] { return conCerebro->cerebro().count(id) == 1; }));
        }
        EXPECT_EQ(ActaModelo(conCerebro.get(), id).conCerebro(), c.tarjeta);
    }
}

TEST_F(Notas, DescargarEscribeLasNotasTalCual) {
    auto m = crear(dependencias());
    sembrar(*m, acta());
    ActaModelo v(m.get(), id);
    const QString carpeta = hogar.ruta() + QStringLiteral("/Descargas");
    QDir().mkpath(carpeta);
    const QString ruta = carpeta + u'/' + ActaModelo::nombreArchivo(acta().titulo);
    {
        QFile previo(ruta);
        ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
        previo.write("lo de antes");
    }
    EXPECT_TRUE(v.guardarEn(ruta));
    QFile escrito(ruta);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll(), acta().markdown.toUtf8());
    EXPECT_EQ(v.mensaje(), locf("Guardada en %@.", {QStringLiteral("Descargas")}));

    EXPECT_FALSE(v.guardarEn(hogar.ruta() + QStringLiteral("/no-existe/Plan.md")));
    EXPECT_EQ(v.mensaje(), loc("No se ha podido guardar ahí. Prueba en otra carpeta."));
    EXPECT_FALSE(QFileInfo::exists(hogar.ruta() + QStringLiteral("/no-existe")));
}

TEST_F(Notas, SinIAConectadaLoDice) {
    auto m = crear(dependencias());
    sembrar(*m, acta());
    ActaModelo v(m.get(), id);
    v.enviarAMiIA();
    EXPECT_EQ(v.mensaje(), loc("Conecta tu IA en Ajustes y podrá leer todas tus actas."));
}

TEST_F(Notas, BorrarRechazadoLoDiceYSePuedeVolverAPulsar) {
    auto m = crear(conServidor());
    sembrar(*m, acta());
    pruebas::esperar(m->abrirActa(id));
    servidor.encolar(QStringLiteral("reunion_borrar"), pruebas::RespuestaGuion::error(409, QStringLiteral("estado")));
    ActaModelo v(m.get(), id);
    v.setConfirmandoBorrar(true);
    v.borrar();
    EXPECT_FALSE(v.confirmandoBorrar());
    EXPECT_TRUE(v.borrando());
    // A second press while it runs starts nothing.
    v.borrar();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !v.borrando(); }));
    EXPECT_EQ(v.mensaje(), loc("No se ha podido borrar la reunión. Mira la conexión y vuelve a probar."));
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("reunion_borrar")).size(), 1);
    EXPECT_TRUE(v.presente());

    v.borrar();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !v.presente(); }));
    EXPECT_FALSE(m->ventanaActa()->visible());
}

}  // namespace
