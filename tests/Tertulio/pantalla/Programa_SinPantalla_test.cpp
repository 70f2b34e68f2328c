// The real program started where there is no X display to use: it says so in one line, in the
// language its interface would speak, and ends with status 1, instead of aborting with Qt's
// advice to reinstall.
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>

#include <optional>

#include <gtest/gtest.h>

namespace {

TEST(ProgramaSinPantalla, LoDiceEnUnaLineaEnSuIdiomaYTerminaConUno) {
    struct Pantalla {
        const char* nombre;
        std::optional<QString> display;  // none: not set at all
        const char* es;
        const char* en;
    };
    const Pantalla pantallas[] = {
        {"sin DISPLAY", std::nullopt, "tertulio: no hay pantalla: DISPLAY no está puesta\n",
         "tertulio: no display: DISPLAY is not set\n"},
        {"DISPLAY vacía", QString(), "tertulio: no hay pantalla: DISPLAY no está puesta\n",
         "tertulio: no display: DISPLAY is not set\n"},
        // A display number nobody serves: the socket is missing.
        {"DISPLAY donde nadie responde", QStringLiteral(":4711"), "tertulio: no hay pantalla: nadie responde en DISPLAY=:4711\n",
         "tertulio: no display: nobody answers at DISPLAY=:4711\n"},
    };
    // The language chosen in the settings wins over the system's; without one, the system's
    // preferred languages decide, the first supported one.
    struct Idioma {
        const char* nombre;
        std::optional<QString> elegido;
        const char* sistema;  // LANGUAGE, then LANG
        bool espanol;
    };
    const Idioma idiomas[] = {
        {"inglés elegido en un sistema español", QStringLiteral("en"), "es_ES.UTF-8", false},
        {"español elegido en un sistema inglés", QStringLiteral("es"), "en_US.UTF-8", true},
        {"sistema español", std::nullopt, "es_ES.UTF-8", true},
        {"sistema inglés", std::nullopt, "en_US.UTF-8", false},
        {"sistema alemán, luego español", std::nullopt, "de_DE:es_ES", true},
        {"sistema alemán", std::nullopt, "de_DE.UTF-8", false},
    };
    pruebas::HogarTemporal hogar;
    const QString preferencias = plataforma::CarpetasXdg::preferencias();
    for (const Idioma& idioma : idiomas) {
        SCOPED_TRACE(idioma.nombre);
        QFile::remove(preferencias);
        if (idioma.elegido) {
            plataforma::Preferencias p(preferencias);
            p.poner(QStringLiteral("corro.language"), *idioma.elegido);
            p.poner(QStringLiteral("AppleLanguages"), QJsonArray{*idioma.elegido});
            ASSERT_TRUE(p.sincronizar());
        }
        for (const Pantalla& c : pantallas) {
            SCOPED_TRACE(c.nombre);
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            // No other way to a display either: the program picks X11 by itself.
            for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES"}) {
                entorno.remove(QString::fromLatin1(v));
            }
            const QString sistema = QString::fromLatin1(idioma.sistema);
            entorno.insert(QStringLiteral("LANGUAGE"), sistema);
            entorno.insert(QStringLiteral("LANG"), sistema.section(u':', 0, 0));
            if (c.display) entorno.insert(QStringLiteral("DISPLAY"), *c.display);
            QProcess p;
            p.setProcessEnvironment(entorno);
            p.start(QStringLiteral(TERTULIO_PROGRAMA), {});
            ASSERT_TRUE(p.waitForFinished(60'000));
            const QString error = QString::fromUtf8(p.readAllStandardError());
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << error.toStdString();
            EXPECT_EQ(p.exitCode(), 1) << error.toStdString();
            EXPECT_EQ(error, QString::fromUtf8(idioma.espanol ? c.es : c.en));
            EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        }
    }
}

}  // namespace
