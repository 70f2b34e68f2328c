#pragma once

#include "Plataforma/Audio/ServidorSonido.h"

#include <QMap>
#include <QString>

#include <vector>

namespace plataforma {

class ConexionPulso;

// What a capture records: the system's output (the monitor of the default sink) or the
// microphone (the default source, never a monitor).
enum class OrigenCaptura { sistema, microfono };

// A stream an application holds open on the sound server, with its properties
// (application.name, application.process.binary, application.process.id, ...).
struct FlujoDeApp {
    QMap<QString, QString> propiedades;
    bool pausado = false;  // corked: open but not moving sound
};

// Questions to the server over a ready connection. Every call needs the connection's lock held
// and throws ErrorPulso.
class DispositivosPulso {
public:
    // The source to record for `origen`, by its server name. The system audio resolves through
    // the default sink's own monitor source; the microphone is the default source when that is
    // not a monitor. Neither present: ErrorPulso of type sinDispositivo.
    static QString fuente(ConexionPulso& conexion, OrigenCaptura origen);
    // Which server answers, by the name it gives itself.
    static ServidorSonido servidor(ConexionPulso& conexion);

    // Streams recording from any source (source outputs) and playing into any sink (sink inputs).
    static std::vector<FlujoDeApp> grabando(ConexionPulso& conexion);
    static std::vector<FlujoDeApp> sonando(ConexionPulso& conexion);
};

}  // namespace plataforma
