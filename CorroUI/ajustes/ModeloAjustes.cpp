#include "CorroUI/ajustes/ModeloAjustes.h"

#include "CorroAnselmo/ArchivarEnCerebro.h"
#include "CorroUI/cerebro/TextoFalloCerebro.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/textos/Textos.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "Plataforma/Sesion/TipoCopia.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace corro {

namespace {

// The signed-in user; none while signed out, signing in or failed.
std::optional<Usuario> usuarioDe(const AppModel& app) {
    const auto& cuenta = app.dependencias().cuenta;
    if (!cuenta) return std::nullopt;
    const EstadoCuenta estado = cuenta->estado();
    const auto* dentro = estado.como<EstadoCuenta::Dentro>();
    return dentro ? std::optional(dentro->usuario) : std::nullopt;
}

}  // namespace

ModeloAjustes::ModeloAjustes(AppModel& app, QObject* parent)
    : QObject(parent),
      app_(app),
      campoNombre_(new CampoNombre(app.dependencias().extras.cambiarNombre, this)),
      privacidad_(new PrivacidadForm(app.dependencias().cuenta, app.defaults(), this)) {
    connect(&app_, &AppModel::ajustesChanged, this, &ModeloAjustes::pantallaChanged);
    connect(&app_, &AppModel::ajustesChanged, this, &ModeloAjustes::alCambiarPantalla);
    connect(&app_, &AppModel::arranqueChanged, this, &ModeloAjustes::pantallaChanged);
    connect(&app_, &AppModel::derivadoChanged, this, &ModeloAjustes::grabandoChanged);
    connect(&app_, &AppModel::enCursoChanged, this, &ModeloAjustes::grabandoChanged);
    connect(&app_, &AppModel::aparienciaChanged, this, &ModeloAjustes::aparienciaChanged);
    connect(&app_, &AppModel::dondeViveChanged, this, &ModeloAjustes::dondeViveChanged);
    connect(&app_.conectaIA(), &ConectaIAModelo::estadosChanged, this, &ModeloAjustes::resumenIAChanged);
    // A preparation that fails or succeeds while the settings show changes what the card says.
    for (auto senal : {&ModeloAjustes::visita, &ModeloAjustes::archivarChanged}) {
        connect(this, senal, this, &ModeloAjustes::falloCerebroChanged);
    }
    connect(&app_, &AppModel::cerebroChanged, this, &ModeloAjustes::falloCerebroChanged);
    if (const auto& cuenta = app_.dependencias().cuenta) {
        connect(cuenta.get(), &Cuenta::estadoCambiado, this, &ModeloAjustes::cuentaCambiada);
    }
    cuentaCambiada();
}

void ModeloAjustes::cuentaCambiada() {
    const std::optional<Usuario> usuario = usuarioDe(app_);
    if (usuario) {
        // The field follows the account's name; what was typed gives way.
        if (usuario->nombre != campoNombre_->actual() || campoNombre_->texto().isEmpty()) {
            campoNombre_->setActual(usuario->nombre);
        }
    }
    Q_EMIT cuentaChanged();
}

void ModeloAjustes::alCambiarPantalla() {
    const std::optional<PantallaAjustes> ahora = app_.ajustes();
    if (ahora && !anterior_) {
        // Each visit starts afresh: what was typed, confirmed or failed last time is gone.
        campoNombre_->empezar();
        privacidad_->empezar();
        Q_EMIT visita();
    }
    // The AI-connection screen too: no row left open, no notice of an earlier visit.
    if (ahora == PantallaAjustes::conectaIA && anterior_ != PantallaAjustes::conectaIA) app_.conectaIA().empezar();
    anterior_ = ahora;
}

int ModeloAjustes::pantalla() const {
    const std::optional<PantallaAjustes> p = app_.ajustes();
    return p ? int(*p) : -1;
}

bool ModeloAjustes::mostrar() const { return app_.ajustes() && !app_.arranque(); }

QVariantList ModeloAjustes::tarjetas() const {
    struct Tarjeta {
        const char* clave;
        QString titulo;
        const char* simbolo;
    };
    const Tarjeta todas[] = {
        {"cuenta", loc("Cuenta"), "persona"},
        {"conectaIA", loc("Conecta tu IA"), "chispa"},
        {"idioma", loc("Idioma"), "globo"},
        {"apariencia", loc("Apariencia"), "apariencia"},
        {"dondeVive", loc("Dónde está"), "simbolo-barra"},
        {"privacidad", loc("Privacidad"), "mano"},
        {"cerebro", loc("Cerebro de Brumaria"), "cerebro"},
        {"actualizaciones", loc("Actualizaciones"), "recargar"},
    };
    QVariantList lista;
    for (const Tarjeta& t : todas) {
        // The archive's card only when this build has the archive.
        if (QLatin1String(t.clave) == QLatin1String("cerebro") && !app_.dependencias().cerebro) continue;
        lista << QVariantMap{{QStringLiteral("clave"), QString::fromLatin1(t.clave)},
                             {QStringLiteral("titulo"), t.titulo},
                             {QStringLiteral("simbolo"), QString::fromLatin1(t.simbolo)}};
    }
    return lista;
}

bool ModeloAjustes::grabando() const {
    if (app_.grabando()) return true;
    const OptReunion& enCurso = app_.enCurso();
    return enCurso && enCurso->fase().tipo() == FaseReunion::Tipo::grabando;
}

QString ModeloAjustes::estadoCuenta() const {
    const auto& cuenta = app_.dependencias().cuenta;
    if (!cuenta) return QStringLiteral("sinEntrar");
    static const char* const nombres[] = {"dentro", "fallo", "sinEntrar", "entrando"};
    return QString::fromLatin1(nombres[cuenta->estado().indice()]);
}

QString ModeloAjustes::nombre() const {
    const std::optional<Usuario> u = usuarioDe(app_);
    return u ? u->nombre.value_or(QString()) : QString();
}

QString ModeloAjustes::correo() const {
    const std::optional<Usuario> u = usuarioDe(app_);
    return u ? u->correo : QString();
}

QString ModeloAjustes::textoFallo() const {
    const auto& cuenta = app_.dependencias().cuenta;
    if (!cuenta) return {};
    const EstadoCuenta estado = cuenta->estado();
    const auto* fallo = estado.como<EstadoCuenta::Fallo>();
    return fallo ? fallo->texto : QString();
}

bool ModeloAjustes::mostrarNombre() const {
    return usuarioDe(app_).has_value() && !nombre().isEmpty() && !app_.dependencias().extras.cambiarNombre;
}

bool ModeloAjustes::conCampoNombre() const {
    return usuarioDe(app_).has_value() && bool(app_.dependencias().extras.cambiarNombre);
}

QString ModeloAjustes::resumenIA(int cuantas) {
    if (cuantas == 0) return loc("Ninguna ve tus reuniones todavía");
    if (cuantas == 1) return loc("1 IA ya ve tus reuniones");
    return locf("%lld IAs ya ven tus reuniones", {qlonglong(cuantas)});
}

QString ModeloAjustes::resumenIA() const { return resumenIA(app_.conectaIA().cuantasVen()); }

bool ModeloAjustes::resumenPositivo() const { return app_.conectaIA().cuantasVen() > 0; }

ConectaIAModelo* ModeloAjustes::conectaIA() const { return &app_.conectaIA(); }

CarpetaMarkdown* ModeloAjustes::carpeta() const { return &app_.carpetaMarkdown(); }

LanguageSettings* ModeloAjustes::idioma() const { return &app_.idioma(); }

int ModeloAjustes::apariencia() const { return int(app_.apariencia()); }

void ModeloAjustes::elegirApariencia(int indice) {
    const auto opciones = todos<PreferenciaApariencia>();
    if (indice >= 0 && indice < int(opciones.size())) app_.elegir(opciones.at(size_t(indice)));
}

QStringList ModeloAjustes::opcionesApariencia() {
    return {loc("Automático"), loc("Claro"), loc("Oscuro")};
}

int ModeloAjustes::dondeVive() const { return int(app_.dondeVive()); }

void ModeloAjustes::elegirDondeVive(int indice) {
    const auto opciones = todos<DondeVive>();
    if (indice >= 0 && indice < int(opciones.size())) app_.elegir(opciones.at(size_t(indice)));
}

QStringList ModeloAjustes::opcionesDondeVive() { return {loc("Bandeja y flotante"), loc("Solo en la bandeja")}; }

bool ModeloAjustes::archivar() const { return ArchivarEnCerebro::activo(*app_.defaults()); }

void ModeloAjustes::setArchivar(bool archivar) {
    app_.defaults()->poner(ArchivarEnCerebro::clave, archivar);
    Q_EMIT archivarChanged();
}

QString ModeloAjustes::faltaCerebro() const {
    const std::optional<CerebroAutomatico>& cerebro = app_.dependencias().cerebro;
    const std::optional<QString> carpeta = cerebro && cerebro->carpetaQueFalta ? cerebro->carpetaQueFalta() : std::nullopt;
    if (!carpeta) return {};
    return locf("No encuentro la carpeta de tu cerebro (%@), así que no se prepara ninguna acta para él. En cuanto exista, se archiva sin volver a abrir Tertulio.",
                {*carpeta});
}

QString ModeloAjustes::falloCerebro() const {
    const std::optional<CerebroAutomatico>& cerebro = app_.dependencias().cerebro;
    // Archiving off, or no knowledge base at all: no preparation is tried, nothing to explain.
    if (!cerebro || !cerebro->fallos || !archivar() || !faltaCerebro().isEmpty()) return {};
    const QList<FalloCerebro> fallos = cerebro->fallos();
    return fallos.isEmpty() ? QString() : TextoFalloCerebro::aviso(fallos.constFirst());
}

QString ModeloAjustes::version() {
    const QString v = QCoreApplication::applicationVersion();
    return locf("Tertulio %@", {v.isEmpty() ? loc("de desarrollo") : v});
}

QString ModeloAjustes::textoActualizaciones() {
    switch (plataforma::tipoCopia(QCoreApplication::applicationFilePath())) {
    case plataforma::TipoCopia::deUsuario:
        return loc("Se actualiza sola: una versión nueva se instala cuando es crítica o cuando el servidor la exige, y Tertulio se vuelve a abrir. Nunca durante una reunión.");
    case plataforma::TipoCopia::paqueteSistema:
        return loc("Esta copia la actualiza el gestor de paquetes del sistema.");
    case plataforma::TipoCopia::compilacion:
        break;
    }
    return loc("Esta copia no se actualiza sola: es una compilación propia. Si el servidor exige una versión más nueva, te lo dice.");
}

bool ModeloAjustes::escape() {
    const std::optional<PantallaAjustes> p = app_.ajustes();
    if (!p) return false;
    app_.setAjustes(*p == PantallaAjustes::inicio ? std::nullopt : std::optional(PantallaAjustes::inicio));
    return true;
}

void ModeloAjustes::hecho() { app_.cerrarAjustes(); }

void ModeloAjustes::abrirConectaIA() { app_.setAjustes(PantallaAjustes::conectaIA); }

void ModeloAjustes::volver() { app_.setAjustes(PantallaAjustes::inicio); }

void ModeloAjustes::cerrarSesion() { app_.cerrarSesion(); }

void ModeloAjustes::entrar() { app_.restartOnboarding(); }

}  // namespace corro
