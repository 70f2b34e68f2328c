// The three-way merge of a list as the notes' Markdown lines are merged: what the user did made
// again on what the server made of the same lines, field by field within a line.
#include "CorroCore/ActaLista.h"
#include "CorroUI/modelo/MezclaTres.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gtest/gtest.h>

using namespace corro;

namespace {

TEST(MezclaTres, CadaCambioSeHaceUnaVezSobreLoQueHizoElOtro) {
    const QString acciones = QStringLiteral("## Acciones");
    const QString sala = QStringLiteral("- [ ] Reservar sala");
    const QString salaHecha = QStringLiteral("- [x] Reservar sala");
    const QString salaDeAna = QStringLiteral("- [ ] Reservar sala (Ana)");
    const QString luis = QStringLiteral("- [ ] Llamar a Luis");
    const QString luisHecho = QStringLiteral("- [x] Llamar a Luis");
    const QString cafe = QStringLiteral("- [ ] Pedir café");
    const QString agua = QStringLiteral("- [ ] Traer agua");
    const QString llamar = QStringLiteral("- [ ] Llamar");
    const QString llamarHecho = QStringLiteral("- [x] Llamar");
    const QString llamarAna = QStringLiteral("- [ ] Llamar (Ana)");
    const QString decisiones = QStringLiteral("## Decisiones");

    const struct Caso {
        const char* que;
        QStringList base;
        QStringList mia;   // the user's change of `base`
        QStringList suya;  // the server's
        QStringList espera;
    } casos[] = {
        {"each side a field of the same line: the tick and the owner",
         {acciones, sala}, {acciones, salaHecha}, {acciones, salaDeAna}, {acciones, QStringLiteral("- [x] Reservar sala (Ana)")}},
        {"each side a line of its own", {acciones, sala, luis}, {acciones, salaHecha, luis}, {acciones, sala, luisHecho},
         {acciones, salaHecha, luisHecho}},
        {"the same field on both: the user's text",
         {acciones, sala}, {acciones, QStringLiteral("- [ ] Reservar la sala grande")},
         {acciones, QStringLiteral("- [x] Reservar sala pequeña")}, {acciones, QStringLiteral("- [x] Reservar la sala grande")}},
        {"the same change on both, made once", {acciones, sala}, {acciones, salaHecha}, {acciones, salaHecha}, {acciones, salaHecha}},
        {"an insertion after the server's insertion", {acciones, sala}, {acciones, cafe, sala}, {acciones, agua, cafe, sala},
         {acciones, agua, cafe, sala}},
        {"two insertions in one place", {acciones, sala}, {acciones, cafe, sala}, {acciones, agua, sala},
         {acciones, cafe, agua, sala}},
        {"adjacent lines changed in one edit, one rewritten by the server",
         {acciones, luis, sala}, {acciones, luisHecho, salaHecha}, {acciones, luis, salaDeAna},
         {acciones, luisHecho, QStringLiteral("- [x] Reservar sala (Ana)")}},
        {"a changed line and a new one beside it, the line rewritten by the server",
         {acciones, sala}, {acciones, salaHecha, cafe}, {acciones, salaDeAna, decisiones},
         {acciones, QStringLiteral("- [x] Reservar sala (Ana)"), cafe, decisiones}},
        {"a line moved, the server adding at the end", {acciones, luis, sala, cafe}, {acciones, cafe, luis, sala},
         {acciones, luis, sala, cafe, agua}, {acciones, cafe, luis, sala, agua}},
        {"a line the user deleted and the server changed", {acciones, luis, sala}, {acciones, luis},
         {acciones, luis, salaDeAna}, {acciones, luis}},
        {"a line the server deleted and the user changed", {acciones, luis, sala}, {acciones, luis, salaHecha},
         {acciones, luis}, {acciones, luis}},
        {"empty base, both writing", {}, {cafe}, {agua}, {cafe, agua}},
        {"empty base, both writing the same", {}, {cafe}, {cafe}, {cafe}},
        {"duplicate lines: the second ticked, the first given an owner",
         {acciones, llamar, llamar}, {acciones, llamar, llamarHecho}, {acciones, llamarAna, llamar},
         {acciones, llamarAna, llamarHecho}},
        {"duplicate lines: one more of a line the server kept", {acciones, cafe, sala}, {acciones, cafe, cafe, sala},
         {acciones, cafe, sala, agua}, {acciones, cafe, cafe, sala, agua}},
        {"nothing changed by the user", {acciones, sala}, {acciones, sala}, {acciones, salaDeAna}, {acciones, salaDeAna}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(mezclarTres(c.base, c.mia, c.suya), c.espera);
    }
}

// An action of the list: its text, its owner and its tick are each the one side's or the other's.
TEST(MezclaTres, UnaAccionSeMezclaCampoACampo) {
    const QString sala = QStringLiteral("Reservar sala");
    const QString ana = QStringLiteral("Ana");
    const AccionActa luis{QStringLiteral("Llamar a Luis"), QStringLiteral("Marta"), false};
    const struct Caso {
        const char* que;
        AccionActa base;
        AccionActa mia;
        AccionActa suya;
        AccionActa espera;
    } casos[] = {
        {"the tick and the owner", {sala, std::nullopt, false}, {sala, std::nullopt, true}, {sala, ana, false}, {sala, ana, true}},
        {"the text and the owner", {sala, std::nullopt, false}, {QStringLiteral("Reservar la sala grande"), std::nullopt, false},
         {sala, ana, false}, {QStringLiteral("Reservar la sala grande"), ana, false}},
        {"the owner on both: the user's", {sala, std::nullopt, false}, {sala, QStringLiteral("Luis"), false}, {sala, ana, true},
         {sala, QStringLiteral("Luis"), true}},
        {"an owner the user took away stays away", {sala, ana, false}, {sala, std::nullopt, false},
         {QStringLiteral("Reservar sala grande"), ana, true}, {QStringLiteral("Reservar sala grande"), std::nullopt, true}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(mezclarTres(QList<AccionActa>{luis, c.base}, {luis, c.mia}, {luis, c.suya}), (QList<AccionActa>{luis, c.espera}));
    }
}

}  // namespace
