#include "CorroCapture/pantalla/ControlesCaptura.h"

#include "CorroCapture/almacen/NombreTrozo.h"
#include "CorroCapture/almacen/Rescate.h"
#include "CorroCapture/pantalla/EscrituraPrivada.h"
#include "Plataforma/Pantalla/Pantalla.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace corro {

namespace {

const QString prefijoManual = QStringLiteral("capturas.manual-");
const QString prefijoAutomatica = QStringLiteral("capturas.shot-");

// A picture is encoded away from the main thread, which goes on meanwhile.
QCoro::Task<std::optional<ControlesCaptura::DatosCaptura>> codificarAparte(QImage imagen) {
    QPromise<std::optional<ControlesCaptura::DatosCaptura>> promesa;
    QFuture<std::optional<ControlesCaptura::DatosCaptura>> resultado = promesa.future();
    QThread* hilo = QThread::create([imagen = std::move(imagen), promesa = std::move(promesa)]() mutable {
        promesa.start();
        promesa.addResult(ControlesCaptura::datosCaptura(imagen));
        promesa.finish();
    });
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    hilo->start();
    co_return co_await qCoro(resultado).waitForFinished();
}

// Highest number of the manual screenshots already in a meeting folder (0 when none).
qint64 ultimoManual(const QString& carpeta) {
    static const QRegularExpression forma(QStringLiteral("^capturas\\.manual-(\\d+)\\.[^.]+$"));
    qint64 ultimo = 0;
    const QStringList nombres = QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& nombre : nombres) {
        const QRegularExpressionMatch m = forma.match(nombre);
        if (m.hasMatch()) ultimo = std::max(ultimo, m.captured(1).toLongLong());
    }
    return ultimo;
}

}  // namespace

ControlesCaptura::ControlesCaptura(QString carpetaTrozos, const plataforma::Pantalla& pantalla, Dormidor& dormidor,
                                   const Reloj& reloj, ReunionGrabando reunionGrabando, QObject* parent)
    : QObject(parent),
      carpetaTrozos_(std::move(carpetaTrozos)),
      pantalla_(pantalla),
      reunionGrabando_(std::move(reunionGrabando)),
      automatica_(pantalla, dormidor, reloj, this) {}

bool ControlesCaptura::accesoPantalla() const { return pantalla_.accesoConcedido(); }

QString ControlesCaptura::carpetaDe(const QUuid& reunion) const { return NombreTrozo::carpeta(reunion, carpetaTrozos_); }

void ControlesCaptura::empezarCapturas() {
    const std::optional<QUuid> reunion = reunionGrabando_();
    if (!reunion || automatica_.enMarcha()) return;
    ponerCapturasAutomaticas(true);
    arrancarCapturas(carpetaDe(*reunion));
}

void ControlesCaptura::pararCapturas() {
    ponerCapturasAutomaticas(false);
    automatica_.parar();
}

void ControlesCaptura::arrancarCapturas(const QString& carpetaReunion) {
    ponerSinCapturas(std::nullopt);
    ponerNumeroCapturas(0);
    if (!capturasAutomaticas_) return;
    const QPointer<ControlesCaptura> yo(this);
    ponerSinCapturas(automatica_.arrancar(carpetaReunion, base, VigilanteDePantalla::Limites{}, [yo](int guardadas) {
        if (yo) yo->ponerNumeroCapturas(guardadas);
    }));
}

void ControlesCaptura::grabacionEmpezada() { ponerCapturasManuales(0); }

void ControlesCaptura::grabacionTerminada(const QString& carpetaReunion) {
    automatica_.parar();
    CapturaAutomatica::promocionar(carpetaReunion, base, 0);
}

QCoro::Task<ResultadoCapturaManual> ControlesCaptura::capturarAhora() {
    const std::optional<QUuid> reunion = reunionGrabando_();
    if (!reunion) co_return ResultadoCapturaManual::NoGrabando{};
    if (!pantalla_.accesoConcedido()) co_return ResultadoCapturaManual::SinPermiso{};
    std::optional<QImage> imagen = pantalla_.fotografiar(pantalla_.displayDelRaton());
    if (!imagen) co_return ResultadoCapturaManual::Fallida{};

    const QPointer<ControlesCaptura> yo(this);
    const std::optional<DatosCaptura> datos = co_await codificarAparte(std::move(*imagen));
    if (!yo || !datos) co_return ResultadoCapturaManual::Fallida{};
    // The recording may have stopped, or another begun, while the picture was encoded.
    if (reunionGrabando_() != reunion) co_return ResultadoCapturaManual::Fallida{};

    // The file number goes on after any manual screenshot already in the folder (an earlier
    // part of a resumed meeting), so none is ever overwritten.
    const QString carpeta = carpetaDe(*reunion);
    const qint64 numero = std::max(capturasManuales_, ultimoManual(carpeta)) + 1;
    if (!escribirPrivado(carpeta + QLatin1Char('/') + nombreManual(numero, datos->extension), datos->datos)) {
        co_return ResultadoCapturaManual::Fallida{};
    }
    ponerCapturasManuales(capturasManuales_ + 1);
    co_return ResultadoCapturaManual::Hecha{numeroCapturas_ + capturasManuales_};
}

std::optional<ControlesCaptura::DatosCaptura> ControlesCaptura::datosCaptura(const QImage& imagen) {
    const std::optional<QByteArray> png = CapturaAutomatica::png(imagen, CapturaAutomatica::ladoMaximo);
    if (!png) return std::nullopt;
    return datosDePng(*png);
}

std::optional<ControlesCaptura::DatosCaptura> ControlesCaptura::datosDePng(const QByteArray& png) {
    if (png.size() <= bytesMaximosPng) return DatosCaptura{png, QStringLiteral("png")};
    const QImage imagen = QImage::fromData(png, "PNG");
    if (imagen.isNull()) return std::nullopt;
    QByteArray jpeg;
    QBuffer destino(&jpeg);
    if (!destino.open(QIODevice::WriteOnly) || !imagen.save(&destino, "JPEG", calidadJpeg)) return std::nullopt;
    return DatosCaptura{jpeg, QStringLiteral("jpg")};
}

QString ControlesCaptura::nombreManual(qint64 numero, const QString& extension) {
    return prefijoManual + QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')) + QLatin1Char('.') + extension;
}

QList<CapturaGuardada> ControlesCaptura::capturasGuardadas(const QUuid& reunion) const {
    return capturas(carpetaDe(reunion));
}

QList<CapturaGuardada> ControlesCaptura::capturas(const QString& carpeta) {
    static const QStringList extensiones{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")};
    QList<CapturaGuardada> halladas;
    const QStringList nombres =
        QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& nombre : nombres) {
        const bool manual = nombre.startsWith(prefijoManual);
        if (!manual && !nombre.startsWith(prefijoAutomatica)) continue;
        if (!extensiones.contains(QFileInfo(nombre).suffix().toLower())) continue;
        const QFileInfo info(carpeta + QLatin1Char('/') + nombre);
        QDateTime fecha = info.birthTime();
        if (!fecha.isValid()) fecha = info.lastModified();
        if (!fecha.isValid()) fecha = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
        halladas.append(CapturaGuardada{QUrl::fromLocalFile(info.filePath()), fecha.toUTC(), manual});
    }
    return halladas;
}

int ControlesCaptura::limpiarCapturasHuerfanas() {
    const std::optional<QUuid> enCurso = reunionGrabando_();
    int total = 0;
    for (const ContenidoReunion& contenido : Rescate::reuniones(carpetaTrozos_)) {
        if (enCurso && *enCurso == contenido.reunion) continue;
        const QString carpeta = carpetaDe(contenido.reunion);
        for (const CapturaAutomatica::Cuarentena& cuarentena :
             CapturaAutomatica::cuarentenasHuerfanas(carpeta, std::nullopt)) {
            total += cuarentena.fotos;
            CapturaAutomatica::limpiar(carpeta, cuarentena.base);
        }
    }
    return total;
}

void ControlesCaptura::ponerCapturasAutomaticas(bool valor) {
    if (capturasAutomaticas_ == valor) return;
    capturasAutomaticas_ = valor;
    Q_EMIT capturasAutomaticasCambiado();
}

void ControlesCaptura::ponerSinCapturas(std::optional<MotivoSinCapturas> valor) {
    if (sinCapturas_ == valor) return;
    sinCapturas_ = std::move(valor);
    Q_EMIT sinCapturasCambiado();
}

void ControlesCaptura::ponerNumeroCapturas(qint64 valor) {
    if (numeroCapturas_ == valor) return;
    numeroCapturas_ = valor;
    Q_EMIT numeroCapturasCambiado();
}

void ControlesCaptura::ponerCapturasManuales(qint64 valor) {
    if (capturasManuales_ == valor) return;
    capturasManuales_ = valor;
    Q_EMIT capturasManualesCambiado();
}

}  // namespace corro
