#include "Plataforma/Escritorio/MenosMovimiento.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void escribir(const QString& ruta, const QByteArray& texto, bool ejecutable = false) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
    f.close();
    if (ejecutable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

}  // namespace

// KDE's animation speed and GNOME's switch, each read from where the desktop keeps it: the
// settings file in the user's config folder, and the answer of the desktop's own gsettings.
TEST(MenosMovimiento, LoQueDiceElEscritorio) {
    const QByteArray path = qgetenv("PATH");
    struct Caso {
        const char* que;
        QByteArray kdeglobals;  // empty: no file
        QByteArray gsettings;   // empty: no such program
        bool esperado;
    };
    const Caso casos[] = {
        {"nada dicho", {}, {}, false},
        {"KDE instantáneo", "[KDE]\nAnimationDurationFactor=0\n", {}, true},
        {"KDE a su ritmo", "[KDE]\nAnimationDurationFactor=0.5\n", {}, false},
        {"KDE sin valor", "[KDE]\nAnimationDurationFactor=\n", {}, false},
        {"GNOME sin animaciones", {}, "#!/bin/sh\necho false\n", true},
        {"GNOME con animaciones", {}, "#!/bin/sh\necho true\n", false},
        {"GNOME que falla", {}, "#!/bin/sh\necho false\nexit 1\n", false},
        // A settings daemon that never answers: given up after a while, taken as nothing said.
        {"GNOME que no contesta", {}, "#!/bin/sh\nexec /bin/sleep 60\n", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        pruebas::HogarTemporal hogar;
        QTemporaryDir programas;
        if (!c.kdeglobals.isEmpty()) escribir(hogar.configuracion() + QStringLiteral("/kdeglobals"), c.kdeglobals);
        if (!c.gsettings.isEmpty()) escribir(programas.filePath(QStringLiteral("gsettings")), c.gsettings, true);
        qputenv("PATH", programas.path().toUtf8());
        EXPECT_EQ(pruebas::esperar(plataforma::menosMovimiento()), c.esperado);
        qputenv("PATH", path);
    }
}
