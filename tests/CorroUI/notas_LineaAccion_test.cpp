// Which line of the notes' Markdown a tick changes: the action's text as the reader sees it, its
// owner as a whole name, the actions section by its heading's words.
#include "CorroUI/notas/LineaAccion.h"

#include <gmock/gmock.h>

using namespace corro;

namespace {

AccionActa accion(const char* texto, const char* responsable = nullptr) {
    return {QString::fromUtf8(texto), responsable ? std::optional(QString::fromUtf8(responsable)) : std::nullopt, false};
}

// "a" + U+0303 and the like: the accents as a file written with decomposed characters holds them.
QString descompuesto(const char* texto) { return QString::fromUtf8(texto).normalized(QString::NormalizationForm_D); }

TEST(LineaAccion, CadaAccionTieneSuLinea) {
    struct Caso {
        const char* nombre;
        QString md;
        QList<AccionActa> acciones;
        // The line of each action, in order; -1 for none.
        QList<qsizetype> lineas;
    };
    const Caso casos[] = {
        // Ana's "Enviar el informe" is in Luis's line too, and "mañana" holds "ana".
        {"un responsable dentro de otra palabra",
         QStringLiteral("## Acciones\n- [ ] Enviar el informe mañana (Luis)\n- [ ] Enviar el informe"),
         {accion("Enviar el informe", "Ana"), accion("Enviar el informe mañana", "Luis")},
         {2, 1}},
        {"un nombre dentro de otro nombre",
         QStringLiteral("## Acciones\n- [ ] Revisar el contrato (Juana)\n- [ ] Revisar el contrato (Juan, urgente)"),
         {accion("Revisar el contrato", "Juan"), accion("Revisar el contrato", "Juana")},
         {2, 1}},
        {"un responsable dentro de otra palabra con acentos descompuestos",
         QStringLiteral("## Acciones\n") + descompuesto("- [ ] Enviar el informe mañana (Luis)\n- [ ] Enviar el informe"),
         {accion("Enviar el informe", "Ana"), accion("Enviar el informe mañana", "Luis")},
         {2, 1}},
        {"énfasis de Markdown",
         QStringLiteral("## Acciones\n- [ ] **Enviar** el *plan* a `finanzas` (Luis)\n- [ ] Enviar el __presupuesto__ ~~hoy~~"),
         {accion("Enviar el presupuesto hoy"), accion("Enviar el plan a finanzas", "Luis")},
         {2, 1}},
        {"un enlace se lee por su texto, y un guion bajo dentro de una palabra es suyo",
         QStringLiteral("## Acciones\n- [ ] Subir [el acta](https://ejemplo.es/a) a informe_final"),
         {accion("Subir el acta a informe_final")},
         {1}},
        {"mayúsculas", QStringLiteral("## Acciones\n- [ ] LLAMAR A ÁLVARO\n- [ ] Enviar El Plan"),
         {accion("Enviar el plan"), accion("llamar a álvaro")},
         {2, 1}},
        {"acentos descompuestos en el acta", QStringLiteral("## Acciones\n- [ ] ") + descompuesto("Revisar el diseño con Begoña"),
         {accion("Revisar el diseño con Begoña")},
         {1}},
        {"acentos descompuestos en la acción", QStringLiteral("## Acciones\n- [ ] Revisar el diseño con Begoña"),
         {AccionActa{descompuesto("Revisar el diseño con Begoña"), std::nullopt, false}},
         {1}},
        {"responsables juntos en la línea",
         QStringLiteral("## Acciones\n- [ ] Preparar la demo (Marta)\n- [ ] Preparar la demo (Ana y Luis)\n- [ ] Preparar la demo (Ana, Inés)"),
         {accion("Preparar la demo", "Luis y Ana"), accion("Preparar la demo", "Marta"), accion("Preparar la demo", "Inés")},
         {2, 1, 3}},
        {"responsables juntos en el grupo",
         QStringLiteral("## Acciones\n### Ana y Luis\n- [ ] Preparar la demo\n### Marta\n- [ ] Preparar la demo"),
         {accion("Preparar la demo", "Marta"), accion("Preparar la demo", "Luis")},
         {4, 2}},
        // The same line before the section: the section is found by its heading, whatever else it says.
        {"acciones pendientes",
         QStringLiteral("- [ ] Llamar a Ana\n\n## Acciones pendientes\n\n- [ ] Llamar a Ana\n"),
         {accion("Llamar a Ana")},
         {4}},
        {"action items", QStringLiteral("- [ ] Call Ana\n\n## Action items\n\n- [ ] Call Ana\n"), {accion("Call Ana")}, {4}},
        {"un encabezado con énfasis y dos puntos",
         QStringLiteral("- [ ] Llamar a Ana\n\n### **Próximas acciones:**\n\n- [ ] Llamar a Ana\n"),
         {accion("Llamar a Ana")},
         {4}},
        {"una palabra que solo empieza como acciones no es el encabezado",
         QStringLiteral("## Accionistas\n- [ ] Llamar a Ana\n## Acciones\n- [ ] Llamar a Ana\n"),
         {accion("Llamar a Ana")},
         {3}},
        // Equal lines: taken in order.
        {"líneas iguales", QStringLiteral("## Acciones\n- [ ] Llamar\n- [ ] Llamar\n"), {accion("Llamar"), accion("Llamar")}, {1, 2}},
        // The task goes on to the next line, which names another person: the line is the task's,
        // not the label of the tasks after it.
        {"una tarea que sigue en la línea siguiente",
         QStringLiteral("## Acciones\n- [ ] Mandar el presupuesto a la gente de\n  Luis y compañía\n- [ ] Reservar sala\n"),
         {accion("Mandar el presupuesto a la gente de Luis y compañía", "Marta"), accion("Reservar sala", "Ana"),
          accion("Llamar a los proveedores", "Luis")},
         {1, 3, -1}},
        {"una tarea que sigue sin sangría, y otra tras una línea en blanco con sangría",
         QStringLiteral("## Acciones\n- [ ] Mandar el presupuesto\na Luis\n- [ ] Revisar el contrato\n\n  con Luis el lunes\n"
                        "- [ ] Reservar sala\n"),
         {accion("Reservar sala", "Ana"), accion("Mandar el presupuesto", "Luis"), accion("Revisar el contrato", "Luis")},
         {6, 1, 3}},
        {"lo que sigue a una tarea no pasa a otra sección",
         QStringLiteral("## Acciones\n- [ ] Mandar el presupuesto\n  a Luis\n\n## Decisiones\n\n- Seguir\n\n## Tareas\n\n"
                        "- [ ] Reservar sala\n"),
         {accion("Mandar el presupuesto", "Luis"), accion("Reservar sala", "Ana")},
         {1, 10}},
        {"un grupo no pasa a otra sección",
         QStringLiteral("## Acciones\n\n**Luis**\n\n- [ ] Llamar\n\n## Decisiones\n\n- Seguir\n\n## Tareas\n\n- [ ] Reservar sala\n"),
         {accion("Llamar", "Luis"), accion("Reservar sala", "Ana")},
         {4, 12}},
        {"un texto que la línea solo tiene dentro de otra palabra no es su línea",
         QStringLiteral("## Acciones\n- [ ] Llamarlo mañana\n"),
         {accion("Llamar")},
         {-1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(c.acciones.size(), c.lineas.size());
        const QStringList lineas = c.md.split(u'\n');
        for (qsizetype i = 0; i < c.acciones.size(); ++i) {
            const std::optional<qsizetype> linea = LineaAccion::buscar(lineas, c.acciones, i);
            EXPECT_EQ(linea.value_or(-1), c.lineas[i]) << "acción " << i;
        }
    }
}

}  // namespace
