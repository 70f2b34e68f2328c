// The gates' texts in the English table, as the update gate's pairs give them: a missing or
// different entry would show the Spanish text, or another one, to an English-speaking user.
#include "CorroUI/textos/TablaTextos.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gtest/gtest.h>

namespace {

TEST(TextosPuerta, ParesEspanolIngles) {
    const corro::TablaTextos ingles = corro::TablaTextos::deIdioma(QStringLiteral("en"));
    const std::pair<const char*, const char*> pares[] = {
        {"Hay que actualizar Tertulio", "Tertulio needs to update"},
        {"Buscando la versión nueva…", "Looking for the new version…"},
        {"Descargando…", "Downloading…"},
        {"Instalando…", "Installing…"},
        {"Salir", "Quit"},
        {"Reintentar", "Try again"},
        {"La descarga no ha terminado.", "The download didn't finish."},
        {"No se ha podido actualizar. %@ Revisa la conexión y vuelve a probar.", "Couldn't update. %@ Check your connection and try again."},
        {"Esta versión ya no se puede usar. La versión nueva se instala sola y Tertulio se vuelve a abrir en unos segundos. Tus reuniones y sus actas no se tocan.",
         "This version can no longer be used. The new version installs by itself and Tertulio reopens in a few seconds. Your meetings and their notes stay as they are."},
        {"Esta versión ya no se puede usar. La %@ se instala sola y Tertulio se vuelve a abrir en unos segundos. Tus reuniones y sus actas no se tocan.",
         "This version can no longer be used. Version %@ installs by itself and Tertulio reopens in a few seconds. Your meetings and their notes stay as they are."},
    };
    for (const auto& [es, en] : pares) {
        SCOPED_TRACE(es);
        EXPECT_EQ(ingles.buscar(QString::fromUtf8(es)), QString::fromUtf8(en));
    }
}

}  // namespace
