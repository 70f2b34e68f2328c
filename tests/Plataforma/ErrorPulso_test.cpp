#include "Plataforma/Audio/ErrorPulso.h"

#include <pulse/def.h>

#include <gtest/gtest.h>

using plataforma::ErrorPulso;

TEST(ErrorPulso, TextoYTipoSegunElEstadoDelServidor) {
    struct Caso {
        ErrorPulso error;
        ErrorPulso::Tipo tipo;
        const char* texto;
    };
    const Caso casos[] = {
        {ErrorPulso(QStringLiteral("abrir la grabación"), PA_ERR_ACCESS), ErrorPulso::Tipo::sinAcceso,
         "abrir la grabación: Access denied (1)"},
        {ErrorPulso(QStringLiteral("conectar con el servidor de sonido"), PA_ERR_CONNECTIONREFUSED), ErrorPulso::Tipo::fallo,
         "conectar con el servidor de sonido: Connection refused (6)"},
        {ErrorPulso::sinDispositivo(QStringLiteral("leer la entrada de audio")), ErrorPulso::Tipo::sinDispositivo,
         "leer la entrada de audio: no hay dispositivo"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(caso.error.tipo(), caso.tipo);
        EXPECT_EQ(caso.error.descripcion(), QString::fromUtf8(caso.texto));
        EXPECT_STREQ(caso.error.what(), caso.texto);
    }
}
