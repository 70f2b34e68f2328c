// The real program started where there is no X display to use: it says so in one line and ends
// with status 1, instead of aborting with Qt's advice to reinstall.
#include "tests/fixtures/HogarTemporal.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <optional>

#include <gtest/gtest.h>

namespace {

TEST(ProgramaSinPantalla, LoDiceEnUnaLineaYTerminaConUno) {
    struct Caso {
        const char* nombre;
        std::optional<QString> display;  // none: not set at all
    };
    const Caso casos[] = {
        {"sin DISPLAY", std::nullopt},
        {"DISPLAY vacía", QString()},
        // A display number nobody serves: the socket is missing.
        {"DISPLAY donde nadie responde", QStringLiteral(":4711")},
    };
    pruebas::HogarTemporal hogar;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // No other way to a display either: the program picks X11 by itself.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) entorno.remove(QString::fromLatin1(v));
        if (c.display) entorno.insert(QStringLiteral("DISPLAY"), *c.display);
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral(TERTULIO_PROGRAMA), {});
        ASSERT_TRUE(p.waitForFinished(60'000));
        const QString error = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << error.toStdString();
        EXPECT_EQ(p.exitCode(), 1) << error.toStdString();
        EXPECT_EQ(error.count(QLatin1Char('\n')), 1) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QLatin1Char('\n'))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("pantalla"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1String("einstall"))) << error.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    }
}

}  // namespace
