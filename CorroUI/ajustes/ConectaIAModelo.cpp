#include "CorroUI/ajustes/ConectaIAModelo.h"

#include "CorroCapture/almacen/Diagnostico.h"
#include "CorroCore/asincronia/Aparte.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/ajustes/ConfigMCP.h"
#include "CorroUI/ajustes/EscritorConfigMCP.h"
#include "CorroUI/ajustes/Portapapeles.h"
#include "CorroUI/textos/Textos.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace corro {

ConectaIAModelo::ConectaIAModelo(std::shared_ptr<ConexionesIA> conexiones, Variante variante, QString home,
                                 QString direccion, Copiar copiar, Abrir abrir, std::shared_ptr<Dormidor> dormidor,
                                 QObject* parent)
    : QObject(parent),
      conexiones_(std::move(conexiones)),
      puedeEscribirFicheros_(variante == Variante::web),
      home_(std::move(home)),
      direccion_(std::move(direccion)),
      copiar_(copiar ? std::move(copiar) : Copiar(copiarAlPortapapeles)),
      abrir_(abrir ? std::move(abrir) : Abrir(abrirDeVerdad)),
      dormidor_(std::move(dormidor)),
      filas_(new FilasConectaIA(*this)) {
    if (conexiones_) connect(conexiones_.get(), &ConexionesIA::estadosCambiados, this, &ConectaIAModelo::estadosChanged);
    mirarCursor();
}

ConectaIAModelo::~ConectaIAModelo() = default;

void ConectaIAModelo::abrirDeVerdad(const DondeAbrir& destino) {
    if (destino.tipo == DondeAbrir::Tipo::app) {
        const QString entrada =
            QStandardPaths::locate(QStandardPaths::ApplicationsLocation, destino.id + QStringLiteral(".desktop"));
        if (!entrada.isEmpty() && QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("launch"), entrada})) {
            return;
        }
    }
    QDesktopServices::openUrl(destino.url);
}

QString ConectaIAModelo::ficheroCursor() const { return ConfigMCP::ficheroCursor(home_); }

int ConectaIAModelo::cuantasVen() const {
    int n = 0;
    for (const IAConectable ia : todos<IAConectable>()) {
        if (conexiones_ && conexiones_->estado(ia) == EstadoConexionIA::yaVeReuniones) ++n;
    }
    return n;
}

EstadoConexionIA ConectaIAModelo::estado(FilaIA fila) const {
    return conexiones_ ? conexiones_->estado(conexion(fila)) : EstadoConexionIA::sinConectar;
}

ComoSeConecta ConectaIAModelo::como(FilaIA fila) const {
    using T = ComoSeConecta::Tipo;
    using D = DondeAbrir::Tipo;
    switch (fila) {
    case FilaIA::claudeEscritorio:
        return {T::copiarYAbrir, {}, {D::app, EnlacesIA::appClaude(), EnlacesIA::conectoresClaude()}};
    case FilaIA::claudeWeb: return {T::copiarYAbrir, {}, {D::web, {}, EnlacesIA::conectoresClaude()}};
    case FilaIA::chatgpt: return {T::copiarYAbrir, {}, {D::web, {}, EnlacesIA::conectoresChatGPT()}};
    case FilaIA::cursor: return {T::escribirFichero, ficheroCursor(), {}};
    case FilaIA::claudeCode: return {T::copiarComando, {}, {}};
    }
    return {T::copiarComando, {}, {}};
}

QString ConectaIAModelo::textoACopiar(FilaIA fila) const {
    return fila == FilaIA::claudeCode ? ConfigMCP::comandoClaudeCode(direccion_) : direccion_;
}

QString ConectaIAModelo::textoBoton(FilaIA fila) const {
    switch (como(fila).tipo) {
    case ComoSeConecta::Tipo::escribirFichero: return cursorConfigurado_ ? loc("Ya está en Cursor") : loc("Añadir a Cursor");
    case ComoSeConecta::Tipo::copiarYAbrir: return loc("Copiar y abrir");
    case ComoSeConecta::Tipo::copiarComando: return loc("Copiar comando");
    }
    return {};
}

void ConectaIAModelo::setAbierta(std::optional<FilaIA> fila) {
    if (fila == abierta_) return;
    abierta_ = fila;
    Q_EMIT abiertaChanged();
}

void ConectaIAModelo::alternar(FilaIA fila) { setAbierta(abierta_ == fila ? std::nullopt : std::optional(fila)); }

int ConectaIAModelo::indiceAbierta() const { return abierta_ ? int(*abierta_) : -1; }

void ConectaIAModelo::setIndiceAbierta(int indice) {
    const bool valido = indice >= 0 && indice < int(todos<FilaIA>().size());
    setAbierta(valido ? std::optional(FilaIA(indice)) : std::nullopt);
}

std::optional<AvisoIA> ConectaIAModelo::aviso(FilaIA fila) const {
    const auto it = avisos_.constFind(fila);
    return it == avisos_.cend() ? std::nullopt : std::optional(*it);
}

void ConectaIAModelo::empezar() {
    setAbierta(std::nullopt);
    if (avisos_.isEmpty()) return;
    avisos_.clear();
    Q_EMIT avisosChanged();
}

void ConectaIAModelo::ponerAviso(FilaIA fila, AvisoIA aviso) {
    avisos_.insert(fila, aviso);
    Q_EMIT avisosChanged();
}

void ConectaIAModelo::setCursorConfigurado(bool configurado) {
    if (configurado == cursorConfigurado_) return;
    cursorConfigurado_ = configurado;
    Q_EMIT cursorConfiguradoChanged();
}

void ConectaIAModelo::mirarCursor() { lanzar(QStringLiteral("mirar la configuración de Cursor"), comprobarCursor()); }

QCoro::Task<void> ConectaIAModelo::comprobarCursor() {
    QPointer<ConectaIAModelo> yo(this);
    const quint64 vuelta = ++vueltaCursor_;
    if (direccion_.isEmpty()) {
        setCursorConfigurado(false);
        co_return;
    }
    const QString fichero = ficheroCursor();
    const QJsonObject entrada = ConfigMCP::entradaCursor(direccion_);
    ++leyendoCursor_;
    // The task is a named local: g++ 12 destroys the temporaries of an awaited call twice.
    QCoro::Task<bool> lectura =
        aparte<bool>([fichero, entrada] { return EscritorConfigMCP(fichero).estaPuesta(ConfigMCP::nombre(), entrada); });
    const bool puesta = co_await std::move(lectura);
    if (!yo) co_return;
    --yo->leyendoCursor_;
    if (yo->vueltaCursor_ == vuelta) yo->setCursorConfigurado(puesta);
}

namespace {

AvisoIA avisoDe(const ResultadoConfig& r) {
    switch (r.tipo) {
    case ResultadoConfig::Tipo::yaEstaba: return AvisoIA::yaEstabaEnCursor;
    case ResultadoConfig::Tipo::creada: return AvisoIA::creadaEnCursor;
    case ResultadoConfig::Tipo::anadida:
    case ResultadoConfig::Tipo::actualizada: break;
    }
    return AvisoIA::anadidaACursor;
}

// Why the editor's file was left alone, for a later look at the diagnostic log.
void apuntarRechazo(const QString& fichero, const ErrorConfig& e) {
    Diagnostico::apuntar(QStringLiteral("configuración de Cursor sin cambiar (") + fichero + QStringLiteral("): ") +
                             e.descripcion(),
                         Diagnostico::fichero(), QDateTime::currentDateTimeUtc());
}

AvisoIA avisoDe(const ErrorConfig& e) {
    switch (e.tipo()) {
    case ErrorConfig::Tipo::soloLectura: return AvisoIA::cursorSoloLectura;
    case ErrorConfig::Tipo::variosEnlaces: return AvisoIA::cursorConVariosNombres;
    default: return AvisoIA::noSePudoEscribir;
    }
}

}  // namespace

QCoro::Task<void> ConectaIAModelo::anadirACursor(FilaIA fila) {
    QPointer<ConectaIAModelo> yo(this);
    const quint64 vuelta = ++vueltaCursor_;
    const QString fichero = ficheroCursor();
    const QString direccion = direccion_;
    try {
        QCoro::Task<ResultadoConfig> escritura = aparte<ResultadoConfig>([fichero, direccion] {
            return EscritorConfigMCP(fichero).poner(ConfigMCP::nombre(), ConfigMCP::entradaCursor(direccion));
        });
        const ResultadoConfig r = co_await std::move(escritura);
        if (!yo) co_return;
        yo->ponerAviso(fila, avisoDe(r));
        if (yo->vueltaCursor_ == vuelta) yo->setCursorConfigurado(true);
    } catch (const ErrorConfig& e) {
        apuntarRechazo(fichero, e);
        if (!yo) co_return;
        // The file was left as it was: the user pastes the block by hand.
        yo->copiar_(ConfigMCP::bloqueCursor(direccion), false);
        yo->ponerAviso(fila, avisoDe(e));
    }
}

void ConectaIAModelo::conectar(FilaIA fila) {
    setAbierta(fila);
    if (direccion_.isEmpty()) {
        // Without a server there is no address to hand to any assistant.
        ponerAviso(fila, AvisoIA::sinServidor);
        return;
    }
    const ComoSeConecta forma = como(fila);
    switch (forma.tipo) {
    case ComoSeConecta::Tipo::copiarComando: copiar(fila); break;
    case ComoSeConecta::Tipo::copiarYAbrir:
        // The address is on the clipboard before the assistant's page comes up.
        copiar_(direccion_, false);
        ponerAviso(fila, AvisoIA::direccionCopiada);
        abrir_(forma.destino);
        break;
    case ComoSeConecta::Tipo::escribirFichero:
        if (enDemostracion_) {
            // The editor's configuration is the user's own: a demo leaves it as it is.
            copiar_(ConfigMCP::bloqueCursor(direccion_), false);
            ponerAviso(fila, AvisoIA::enDemostracion);
        } else {
            lanzar(QStringLiteral("añadir Tertulio a Cursor"), anadirACursor(fila));
        }
        break;
    }
    if (conexiones_) conexiones_->conectar(conexion(fila));
}

void ConectaIAModelo::copiar(FilaIA fila) {
    if (direccion_.isEmpty()) {
        ponerAviso(fila, AvisoIA::sinServidor);
    } else if (fila == FilaIA::claudeCode) {
        copiar_(ConfigMCP::comandoClaudeCode(direccion_), false);
        ponerAviso(fila, AvisoIA::comandoCopiado);
    } else {
        copiar_(direccion_, false);
        ponerAviso(fila, AvisoIA::direccionCopiada);
    }
}

QCoro::Task<void> ConectaIAModelo::desconectar(FilaIA fila) {
    QPointer<ConectaIAModelo> yo(this);
    const std::shared_ptr<ConexionesIA> conexiones = conexiones_;
    desconectando_.insert(fila);
    Q_EMIT avisosChanged();
    bool hecho = false;
    try {
        if (conexiones) {
            co_await conexiones->desconectar(conexion(fila));
            hecho = true;
        }
    } catch (...) {
        // Shown as the row's notice; states and the editor's file stay as they were.
    }
    if (!yo) co_return;
    yo->desconectando_.remove(fila);
    if (!hecho) {
        yo->ponerAviso(fila, AvisoIA::falloAlDesconectar);
        co_return;
    }
    if (fila == FilaIA::cursor && !yo->enDemostracion_) {
        const QString fichero = yo->ficheroCursor();
        try {
            QCoro::Task<std::optional<QString>> quitada =
                aparte<std::optional<QString>>([fichero] { return EscritorConfigMCP(fichero).quitar(ConfigMCP::nombre()); });
            co_await std::move(quitada);
        } catch (const ErrorConfig& e) {
            // The server no longer lists the editor; the check below tells what the file holds.
            apuntarRechazo(fichero, e);
        }
        if (!yo) co_return;
        yo->mirarCursor();
    }
    yo->ponerAviso(fila, AvisoIA::desconectada);
}

QCoro::Task<void> ConectaIAModelo::vigilar(Cancelacion cancelacion) {
    mirarCursor();
    return bucle(QPointer<ConectaIAModelo>(this), conexiones_, dormidor_, std::move(cancelacion));
}

QCoro::Task<void> ConectaIAModelo::bucle(QPointer<ConectaIAModelo> yo, std::shared_ptr<ConexionesIA> conexiones,
                                         std::shared_ptr<Dormidor> dormidor, Cancelacion cancelacion) {
    while (yo && !cancelacion.cancelada()) {
        if (conexiones) co_await conexiones->refrescar();
        try {
            co_await dormidor->dormir(intervalo, cancelacion);
        } catch (const TareaCancelada&) {
            // The loop's own check ends it.
        }
    }
}

namespace {

std::optional<FilaIA> filaDe(int numero) {
    if (numero < 0 || numero >= int(todos<FilaIA>().size())) return std::nullopt;
    return todos<FilaIA>().at(size_t(numero));
}

}  // namespace

void ConectaIAModelo::alternarFila(int fila) {
    if (const auto f = filaDe(fila)) alternar(*f);
}

void ConectaIAModelo::conectarFila(int fila) {
    if (const auto f = filaDe(fila)) conectar(*f);
}

void ConectaIAModelo::copiarFila(int fila) {
    if (const auto f = filaDe(fila)) copiar(*f);
}

void ConectaIAModelo::desconectarFila(int fila) {
    if (const auto f = filaDe(fila)) lanzar(QStringLiteral("desconectar una IA"), desconectar(*f));
}

void ConectaIAModelo::setVisible(bool visible) {
    if (!visible) {
        vigia_.cancelar();
        return;
    }
    if (vigia_.activa()) return;
    vigia_.iniciar([this](Cancelacion cancelacion) { return vigilar(std::move(cancelacion)); });
}

}  // namespace corro
