#include "CorroCapture/llamadas/LlamadaEnCurso.h"

#include "CorroCore/VigiaFinReunion.h"

#include <gtest/gtest.h>

using corro::LlamadaEnCurso;

TEST(LlamadaEnCurso, IdentificadorDeLasPropiedadesDelFlujo) {
    struct Caso {
        const char* nombre;
        QMap<QString, QString> propiedades;
        const char* id;
        bool deLlamada;
    };
    const Caso casos[] = {
        {"programa conocido", {{"application.process.binary", "firefox"}, {"application.name", "Firefox"}},
         "org.mozilla.firefox", true},
        {"programa con ruta y mayúsculas", {{"application.process.binary", "/opt/zoom/ZoomWebviewHost"}}, "us.zoom.xos", true},
        {"id de la caja de arena conocido", {{"pipewire.access.portal.app_id", "com.slack.Slack"}, {"application.process.binary", "slack"}},
         "com.tinyspeck.slackmacgap", true},
        {"id propio que ya es de la tabla", {{"application.id", "us.zoom.Zoom"}, {"application.process.binary", "zoom-x"}},
         "us.zoom.Zoom", true},
        {"id desconocido pero programa conocido", {{"application.id", "org.example.Envoltorio"}, {"application.process.binary", "chromium"}},
         "com.google.Chrome", true},
        {"nada conocido: el id tal cual", {{"application.id", "org.gnome.Sonido"}, {"application.process.binary", "sonido"}},
         "org.gnome.Sonido", false},
        {"sin id: el programa tal cual", {{"application.process.binary", "parec"}, {"application.name", "parec"}}, "parec", false},
        {"solo el nombre", {{"application.name", "Grabadora"}}, "Grabadora", false},
        {"flujo de un módulo", {{"media.name", "Remapped Stream"}}, "", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString id = LlamadaEnCurso::identificador(caso.propiedades);
        EXPECT_EQ(id, QString::fromUtf8(caso.id));
        EXPECT_EQ(corro::AppsDeLlamada::esDeLlamada(id), caso.deLlamada);
    }
    EXPECT_FALSE(LlamadaEnCurso().esFaceTime());
}
