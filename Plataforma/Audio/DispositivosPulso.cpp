#include "Plataforma/Audio/DispositivosPulso.h"

#include "Plataforma/Audio/ConexionPulso.h"
#include "Plataforma/Audio/ErrorPulso.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>

#include <optional>

namespace plataforma {

namespace {

struct Predeterminados {
    QString salida;
    QString entrada;
    ServidorSonido servidor;
};

Predeterminados leerServidor(ConexionPulso& conexion) {
    std::optional<Predeterminados> leido;
    auto alLeer = [](pa_context*, const pa_server_info* info, void* datos) {
        auto& destino = *static_cast<std::optional<Predeterminados>*>(datos);
        if (info)
            destino = Predeterminados{QString::fromUtf8(info->default_sink_name), QString::fromUtf8(info->default_source_name),
                                      servidorSegunNombre(info->server_name ? info->server_name : "")};
    };
    conexion.completar(pa_context_get_server_info(conexion.contexto(), alLeer, &leido), "leer el servidor de sonido");
    if (!leido) throw ErrorPulso(QStringLiteral("leer el servidor de sonido"), pa_context_errno(conexion.contexto()));
    return *leido;
}

std::optional<QString> monitorDeSalida(ConexionPulso& conexion, const QString& salida) {
    std::optional<QString> monitor;
    auto alLeer = [](pa_context*, const pa_sink_info* info, int fin, void* datos) {
        if (fin == 0 && info) *static_cast<std::optional<QString>*>(datos) = QString::fromUtf8(info->monitor_source_name);
    };
    const QByteArray nombre = salida.toUtf8();
    conexion.completar(pa_context_get_sink_info_by_name(conexion.contexto(), nombre.constData(), alLeer, &monitor),
                       "leer la salida de audio");
    return monitor;
}

// The default source, or none when it is missing or is some sink's monitor.
std::optional<QString> entradaPropia(ConexionPulso& conexion, const QString& entrada) {
    std::optional<QString> propia;
    auto alLeer = [](pa_context*, const pa_source_info* info, int fin, void* datos) {
        if (fin == 0 && info && info->monitor_of_sink == PA_INVALID_INDEX)
            *static_cast<std::optional<QString>*>(datos) = QString::fromUtf8(info->name);
    };
    const QByteArray nombre = entrada.toUtf8();
    conexion.completar(pa_context_get_source_info_by_name(conexion.contexto(), nombre.constData(), alLeer, &propia),
                       "leer la entrada de audio");
    return propia;
}

QMap<QString, QString> propiedadesDe(const pa_proplist* lista) {
    QMap<QString, QString> propiedades;
    void* estado = nullptr;
    while (const char* clave = pa_proplist_iterate(lista, &estado)) {
        if (const char* valor = pa_proplist_gets(lista, clave))
            propiedades.insert(QString::fromUtf8(clave), QString::fromUtf8(valor));
    }
    return propiedades;
}

struct Lista {
    std::vector<FlujoDeApp> flujos;
    bool fallida = false;  // the server ended the list with an error
};

template <typename Info>
void anotarFlujo(pa_context*, const Info* info, int fin, void* datos) {
    auto& lista = *static_cast<Lista*>(datos);
    if (fin < 0) lista.fallida = true;
    if (fin == 0 && info) lista.flujos.push_back(FlujoDeApp{propiedadesDe(info->proplist), info->corked != 0});
}

}  // namespace

QString DispositivosPulso::fuente(ConexionPulso& conexion, OrigenCaptura origen) {
    const Predeterminados predeterminados = leerServidor(conexion);
    if (origen == OrigenCaptura::sistema) {
        if (predeterminados.salida.isEmpty()) throw ErrorPulso::sinDispositivo(QStringLiteral("leer la salida de audio"));
        const auto monitor = monitorDeSalida(conexion, predeterminados.salida);
        if (!monitor || monitor->isEmpty()) throw ErrorPulso::sinDispositivo(QStringLiteral("leer la salida de audio"));
        return *monitor;
    }
    if (predeterminados.entrada.isEmpty()) throw ErrorPulso::sinDispositivo(QStringLiteral("leer la entrada de audio"));
    const auto entrada = entradaPropia(conexion, predeterminados.entrada);
    if (!entrada) throw ErrorPulso::sinDispositivo(QStringLiteral("leer la entrada de audio"));
    return *entrada;
}

ServidorSonido DispositivosPulso::servidor(ConexionPulso& conexion) { return leerServidor(conexion).servidor; }

std::vector<FlujoDeApp> DispositivosPulso::grabando(ConexionPulso& conexion) {
    Lista lista;
    conexion.completar(
        pa_context_get_source_output_info_list(conexion.contexto(), &anotarFlujo<pa_source_output_info>, &lista),
        "leer las grabaciones");
    if (lista.fallida) throw ErrorPulso(QStringLiteral("leer las grabaciones"), pa_context_errno(conexion.contexto()));
    return std::move(lista.flujos);
}

std::vector<FlujoDeApp> DispositivosPulso::sonando(ConexionPulso& conexion) {
    Lista lista;
    conexion.completar(pa_context_get_sink_input_info_list(conexion.contexto(), &anotarFlujo<pa_sink_input_info>, &lista),
                       "leer las reproducciones");
    if (lista.fallida) throw ErrorPulso(QStringLiteral("leer las reproducciones"), pa_context_errno(conexion.contexto()));
    return std::move(lista.flujos);
}

}  // namespace plataforma
