#include "CorroUI/Arranque/VistaArranque.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/Arranque/OndaPrueba.h"
#include "CorroUI/Arranque/PasoDondeVive.h"
#include "CorroUI/textos/Textos.h"

#include <QVariantMap>

namespace corro {

namespace {

DondeVive opcionDe(int opcion) { return opcion == 1 ? DondeVive::soloBarra : DondeVive::barraYFlotante; }

// The names of the assistants are brands: never translated.
QString nombreIA(IAConectable ia) {
    switch (ia) {
    case IAConectable::claude: return QStringLiteral("Claude");
    case IAConectable::chatgpt: return QStringLiteral("ChatGPT");
    case IAConectable::cursor: return QStringLiteral("Cursor");
    case IAConectable::claudeCode: return QStringLiteral("Claude Code");
    }
    return {};
}

Rotulo estadoIA(EstadoConexionIA estado) {
    switch (estado) {
    case EstadoConexionIA::sinConectar: return {loc("Sin conectar"), {}, Tono::secundario};
    case EstadoConexionIA::conectadaSinUso: return {loc("Conectada, falta que la use"), QStringLiteral("recargar"), Tono::precaucion};
    case EstadoConexionIA::yaVeReuniones: return {loc("Ya ve tus reuniones"), QStringLiteral("check"), Tono::positivo};
    }
    return {};
}

}  // namespace

VistaArranque::VistaArranque(QObject* parent) : QObject(parent) {}

VistaArranque::~VistaArranque() {
    if (modelo_) modelo_->mirarPermisos(false);
}

void VistaArranque::setModelo(ModeloArranque* modelo) {
    if (modelo == modelo_) return;
    for (const auto& c : conexiones_) disconnect(c);
    conexiones_.clear();
    if (modelo_) modelo_->mirarPermisos(false);
    modelo_ = modelo;
    if (modelo_) {
        for (auto senal : {&ModeloArranque::pasoChanged, &ModeloArranque::permisosChanged, &ModeloArranque::correoChanged,
                           &ModeloArranque::codigoChanged, &ModeloArranque::codigoEnviadoChanged,
                           &ModeloArranque::trabajandoCuentaChanged, &ModeloArranque::avisoCuentaChanged,
                           &ModeloArranque::cuentaChanged, &ModeloArranque::conexionesChanged,
                           &ModeloArranque::pruebaChanged, &ModeloArranque::segundosQuedanChanged, &ModeloArranque::dondeViveChanged}) {
            conexiones_ << connect(modelo_, senal, this, &VistaArranque::cambio);
        }
        conexiones_ << connect(modelo_, &ModeloArranque::ondasChanged, this, &VistaArranque::ondasCambiadas);
        modelo_->mirarPermisos(true);
    }
    if (campoNombre_) campoNombre_->deleteLater();
    campoNombre_ = modelo_ ? new CampoNombre(modelo_->cambiarNombre(), this) : nullptr;
    if (modelo_) {
        conexiones_ << connect(modelo_, &ModeloArranque::cuentaChanged, this, &VistaArranque::seguirNombre);
        // Each time the account step comes on screen the field starts from the account's name.
        conexiones_ << connect(modelo_, &ModeloArranque::pasoChanged, this, [this] {
            if (modelo_ && campoNombre_ && modelo_->paso() == PasoArranque::cuenta) campoNombre_->empezar();
        });
        seguirNombre();
    }
    Q_EMIT modeloChanged();
    Q_EMIT cambio();
    Q_EMIT ondasCambiadas();
}

int VistaArranque::paso() const { return modelo_ ? int(modelo_->paso()) : 0; }

QString VistaArranque::nombrePaso() const { return modelo_ ? texto(modelo_->paso()) : QString(); }

QStringList VistaArranque::titulos() const {
    QStringList t;
    for (PasoArranque p : todos<PasoArranque>()) t << titulo(p);
    return t;
}

QString VistaArranque::indicador() const { return modelo_ ? textoIndicador(modelo_->paso()) : QString(); }

PieArranque VistaArranque::pie() const { return modelo_ ? PieArranque::de(*modelo_) : PieArranque{}; }

PasoPermiso VistaArranque::permiso() const {
    if (!modelo_) return {};
    const std::optional<Permiso> p = permisoDe(modelo_->paso());
    if (!p) return {};
    return PasoPermiso::de(*p, modelo_->estado(*p), modelo_->abreAjustes(*p));
}

bool VistaArranque::dentro() const { return modelo_ && modelo_->dentro().has_value(); }

bool VistaArranque::conCampoNombre() const { return dentro() && campoNombre_ && modelo_->cambiarNombre(); }

void VistaArranque::seguirNombre() {
    // The field follows the account's name; what was typed gives way.
    const auto usuario = modelo_ ? modelo_->dentro() : std::nullopt;
    if (usuario && campoNombre_ && usuario->nombre != campoNombre_->actual()) campoNombre_->setActual(usuario->nombre);
}

QString VistaArranque::correoDentro() const {
    const auto usuario = modelo_ ? modelo_->dentro() : std::nullopt;
    return usuario ? usuario->correo : QString();
}

bool VistaArranque::entrando() const {
    return modelo_ && modelo_->dependencias().cuenta &&
           modelo_->dependencias().cuenta->estado().es<EstadoCuenta::Entrando>();
}

QString VistaArranque::falloCuenta() const {
    if (!modelo_ || !modelo_->dependencias().cuenta) return {};
    const EstadoCuenta estado = modelo_->dependencias().cuenta->estado();
    const auto* fallo = estado.como<EstadoCuenta::Fallo>();
    return fallo ? fallo->texto : QString();
}

QString VistaArranque::textoCodigoEnviado() const {
    return modelo_ ? locf("Mira tu correo, %@: tienes un código de 6 cifras.", {modelo_->correo()}) : QString();
}

void VistaArranque::ponerCorreo(const QString& correo) {
    if (modelo_) modelo_->setCorreo(correo);
}

void VistaArranque::ponerCodigo(const QString& codigo) {
    if (modelo_) modelo_->ponerCodigo(codigo);
}

int VistaArranque::estadoPrueba() const { return modelo_ ? int(modelo_->prueba().indice()) : 0; }

Rotulo VistaArranque::etiquetaMic() const {
    return OndaPrueba::etiqueta(OndaPrueba::resultado(modelo_ ? modelo_->prueba() : EstadoPrueba{}, Pista::mic));
}

Rotulo VistaArranque::etiquetaSistema() const {
    return OndaPrueba::etiqueta(OndaPrueba::resultado(modelo_ ? modelo_->prueba() : EstadoPrueba{}, Pista::sistema));
}

QString VistaArranque::valorMic() const {
    return OndaPrueba::textoResultado(OndaPrueba::resultado(modelo_ ? modelo_->prueba() : EstadoPrueba{}, Pista::mic));
}

QString VistaArranque::valorSistema() const {
    return OndaPrueba::textoResultado(
        OndaPrueba::resultado(modelo_ ? modelo_->prueba() : EstadoPrueba{}, Pista::sistema));
}

arranque::Diagnostico VistaArranque::diagnostico() const {
    const auto d = modelo_ ? modelo_->diagnostico() : std::nullopt;
    return d ? arranque::Diagnostico::de(*d) : arranque::Diagnostico{};
}

QString VistaArranque::textoCuentaAtras() const {
    return locf("Grabando. Quedan %lld s.", {qlonglong(modelo_ ? modelo_->segundosQuedan() : 0)});
}

double VistaArranque::nivelOrbe() const {
    if (!modelo_) return 0;
    const double mic = modelo_->ondaMic().isEmpty() ? 0 : modelo_->ondaMic().constLast();
    const double sistema = modelo_->ondaSistema().isEmpty() ? 0 : modelo_->ondaSistema().constLast();
    return std::max(mic, sistema);
}

bool VistaArranque::algunaIAVe() const { return modelo_ && !modelo_->iasQueYaVen().isEmpty(); }

QVariantList VistaArranque::filasIA() const {
    QVariantList filas;
    const auto& conexiones = modelo_ ? modelo_->dependencias().conexiones : nullptr;
    for (IAConectable ia : todos<IAConectable>()) {
        const EstadoConexionIA estado = conexiones ? conexiones->estado(ia) : EstadoConexionIA::sinConectar;
        filas << QVariantMap{{QStringLiteral("nombre"), nombreIA(ia)},
                             {QStringLiteral("estado"), QVariant::fromValue(estadoIA(estado))}};
    }
    return filas;
}

int VistaArranque::dondeVive() const { return modelo_ && modelo_->dondeVive() == DondeVive::soloBarra ? 1 : 0; }

QString VistaArranque::textoListo() const {
    return PasoDondeVive::textoListo(modelo_ ? modelo_->dondeVive() : DondeVive::barraYFlotante);
}

void VistaArranque::irA(int posicion) {
    const std::optional<PasoArranque> p = pasoArranque(posicion);
    if (modelo_ && p) modelo_->ir(*p);
}

void VistaArranque::siguiente() {
    if (modelo_) modelo_->siguiente();
}

void VistaArranque::atras() {
    if (modelo_) modelo_->atras();
}

void VistaArranque::cancelar() {
    if (modelo_) modelo_->cancelar();
}

void VistaArranque::pedirPermiso() {
    if (!modelo_) return;
    if (const std::optional<Permiso> p = permisoDe(modelo_->paso())) modelo_->pedir(*p);
}

void VistaArranque::mandarCodigo() {
    if (modelo_) lanzar(QStringLiteral("pedir el código"), modelo_->pedirCodigo());
}

void VistaArranque::entrarConCodigo() {
    if (modelo_) lanzar(QStringLiteral("entrar con el código"), modelo_->entrarConCodigo());
}

void VistaArranque::seguirEnEsteOrdenador() {
    if (modelo_) lanzar(QStringLiteral("seguir en este ordenador"), modelo_->seguirEnEsteOrdenador());
}

void VistaArranque::entrarConGoogle() {
    if (modelo_) lanzar(QStringLiteral("entrar con Google"), modelo_->entrarConGoogle());
}

void VistaArranque::cambiarCorreo() {
    if (modelo_) modelo_->cambiarCorreo();
}

void VistaArranque::usarOtraCuenta() {
    if (modelo_) modelo_->usarOtraCuenta();
}

void VistaArranque::empezarPrueba() {
    if (modelo_) lanzar(QStringLiteral("probar la grabación"), modelo_->empezarPrueba());
}

void VistaArranque::arreglar() {
    if (modelo_) modelo_->arreglar();
}

void VistaArranque::elegirDondeVive(int opcion) {
    if (modelo_) modelo_->setDondeVive(opcionDe(opcion));
}

QString VistaArranque::tituloOpcion(int opcion) const { return PasoDondeVive::titulo(opcionDe(opcion)); }

QString VistaArranque::detalleOpcion(int opcion) const { return PasoDondeVive::detalle(opcionDe(opcion)); }

QVariantList VistaArranque::barras(int pista, double ancho, double alto) const {
    const QList<double> muestras = !modelo_ ? QList<double>() : pista == 0 ? modelo_->ondaMic() : modelo_->ondaSistema();
    QVariantList rects;
    rects.reserve(OndaPrueba::barras);
    for (int i = 0; i < OndaPrueba::barras; ++i) {
        rects << OndaPrueba::barra(i, i < muestras.size() ? muestras[i] : 0.0, ancho, alto);
    }
    return rects;
}

QRectF VistaArranque::llamadaMini(double ancho, double alto, double barra) const {
    return PasoDondeVive::llamada(ancho, alto, barra);
}

QPointF VistaArranque::iconoMini(double ancho, double barra) const { return PasoDondeVive::icono(ancho, barra); }

QPointF VistaArranque::orbeMini(double ancho, double alto) const { return PasoDondeVive::orbe(ancho, alto); }

QRectF VistaArranque::panelMini(double ancho, double alto, double barra) const {
    return PasoDondeVive::panel(ancho, alto, barra);
}

}  // namespace corro
