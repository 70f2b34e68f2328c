#include "CorroCapture/pantalla/CapturaAutomatica.h"

#include "CorroCapture/pantalla/EscrituraPrivada.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Pantalla/Pantalla.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace corro {

namespace {

Q_LOGGING_CATEGORY(lcPantalla, "tertulio.captura.pantalla", QtInfoMsg)

const QString extensionPng = QStringLiteral(".png");

QString dosCifras(int numero) { return QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')); }

// Quarantined screenshots are named by their number alone ("07.png").
int numeroEnCuarentena(const QString& ruta) {
    bool ok = false;
    const int numero = QFileInfo(ruta).completeBaseName().toInt(&ok);
    return ok ? numero : 0;
}

QString descripcionDeFallo(const QString& carpeta) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(carpeta).toStdString(), error);
    return error ? QString::fromStdString(error.message()) : QStringLiteral("no se pudo crear la carpeta");
}

}  // namespace

CapturaAutomatica::CapturaAutomatica(const plataforma::Pantalla& pantalla, Dormidor& dormidor, const Reloj& reloj,
                                     QObject* parent)
    : QObject(parent),
      pantalla_(pantalla),
      dormidor_(dormidor),
      reloj_(reloj),
      tarea_(QStringLiteral("capturas automáticas")) {}

std::optional<MotivoSinCapturas> CapturaAutomatica::arrancar(const QString& outDir, const QString& base,
                                                             const VigilanteDePantalla::Limites& limites,
                                                             AlCapturar alCapturar) {
    ++intentosDeArranque_;
    parar();
    if (!pantalla_.accesoConcedido()) {
        motivoParada_ = QStringLiteral("sin permiso de Grabación de pantalla");
        return MotivoSinCapturas::SinPermiso{};
    }
    outDir_ = outDir;
    base_ = base;
    vigilante_ = VigilanteDePantalla(limites);
    motivoParada_.reset();
    // The run keeps the display the user was on when it started.
    displayID_ = pantalla_.displayDelRaton();

    const QString cuarentena = carpeta(outDir, base);
    if (!plataforma::CarpetasXdg::crearPrivada(cuarentena)) {
        motivoParada_ = QStringLiteral("no se pudo crear la cuarentena");
        return MotivoSinCapturas::SinCarpeta{descripcionDeFallo(cuarentena)};
    }
    // Screenshots of an earlier part of this meeting are still waiting: number after them.
    numeroPrevio_ = 0;
    for (const QString& ruta : pendientes(outDir, base)) numeroPrevio_ = std::max(numeroPrevio_, numeroEnCuarentena(ruta));

    enMarcha_ = true;
    tarea_.iniciar([this, alCapturar = std::move(alCapturar)](Cancelacion cancelacion) {
        return bucle(std::move(cancelacion), alCapturar);
    });
    return std::nullopt;
}

void CapturaAutomatica::parar() {
    ++paradas_;
    tarea_.cancelar();
    enMarcha_ = false;
}

QCoro::Task<void> CapturaAutomatica::bucle(Cancelacion cancelacion, AlCapturar alCapturar) {
    const QPointer<CapturaAutomatica> yo(this);
    Dormidor& dormidor = dormidor_;
    while (!cancelacion.cancelada()) {
        try {
            co_await dormidor.dormir(periodoMuestreo, cancelacion);
        } catch (const TareaCancelada&) {
        }
        if (cancelacion.cancelada() || !yo) co_return;
        muestrear(alCapturar);
    }
}

void CapturaAutomatica::muestrear(const AlCapturar& alCapturar) {
    const std::optional<QImage> imagen = pantalla_.fotografiar(displayID_);
    if (!imagen) return;
    const FirmaPantalla muestra = firma(*imagen);
    const QDateTime ahora = reloj_.ahora();
    const DecisionCaptura decision = vigilante_.evaluar(muestra, ahora);
    qCDebug(lcPantalla).noquote() << "muestra:" << decision.motivo();
    if (!decision.esCapturar()) return;
    // A picture that cannot be stored is not counted; a later sample may be approved again.
    if (!guardarEnCuarentena(*imagen, numeroPrevio_ + vigilante_.guardadas() + 1)) return;
    vigilante_.confirmar(muestra, ahora);
    if (alCapturar) alCapturar(vigilante_.guardadas());
}

bool CapturaAutomatica::guardarEnCuarentena(const QImage& imagen, int numero) const {
    const std::optional<QByteArray> datos = png(imagen, ladoMaximo);
    if (!datos) return false;
    return escribirPrivado(carpeta(outDir_, base_) + QLatin1Char('/') + dosCifras(numero) + extensionPng, *datos);
}

QString CapturaAutomatica::carpeta(const QString& outDir, const QString& base) {
    return outDir + QLatin1Char('/') + base + QStringLiteral(".auto");
}

QString CapturaAutomatica::nombre(const QString& base, int numero, std::uint32_t display) {
    return base + QStringLiteral(".shot-") + dosCifras(numero) + QLatin1Char('-') + QString::number(display) +
           extensionPng;
}

FirmaPantalla CapturaAutomatica::firma(const QImage& imagen) {
    FirmaPantalla firma{std::vector<std::uint8_t>(FirmaPantalla::celdas, 0)};
    if (imagen.isNull()) return firma;
    // Smooth scaling averages every screen pixel of a cell into it.
    const QImage gris = imagen.convertToFormat(QImage::Format_RGB32)
                            .scaled(FirmaPantalla::ancho, FirmaPantalla::alto, Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    if (gris.width() != FirmaPantalla::ancho || gris.height() != FirmaPantalla::alto) return firma;
    for (int fila = 0; fila < FirmaPantalla::alto; ++fila) {
        std::memcpy(firma.valores.data() + static_cast<std::size_t>(fila) * FirmaPantalla::ancho,
                    gris.constScanLine(fila), FirmaPantalla::ancho);
    }
    return firma;
}

std::optional<QByteArray> CapturaAutomatica::png(const QImage& imagen, int lado) {
    if (imagen.isNull() || lado < 1) return std::nullopt;
    const int ancho = imagen.width();
    const int alto = imagen.height();
    const double escala = std::min(1.0, static_cast<double>(lado) / static_cast<double>(std::max(ancho, alto)));
    const int anchoFinal = std::max(1, static_cast<int>(escala * ancho));
    const int altoFinal = std::max(1, static_cast<int>(escala * alto));
    QImage rgba = imagen.convertToFormat(QImage::Format_RGBA8888);
    if (anchoFinal != ancho || altoFinal != alto) {
        rgba = rgba.scaled(anchoFinal, altoFinal, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (rgba.isNull()) return std::nullopt;
    QByteArray datos;
    QBuffer destino(&datos);
    if (!destino.open(QIODevice::WriteOnly) || !rgba.save(&destino, "PNG")) return std::nullopt;
    return datos;
}

QStringList CapturaAutomatica::pendientes(const QString& outDir, const QString& base) {
    const QString cuarentena = carpeta(outDir, base);
    QStringList nombres = QDir(cuarentena).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    nombres.removeIf([](const QString& n) { return !n.endsWith(extensionPng); });
    std::sort(nombres.begin(), nombres.end());
    for (QString& n : nombres) n = cuarentena + QLatin1Char('/') + n;
    return nombres;
}

int CapturaAutomatica::promocionar(const QString& outDir, const QString& base, int desde) {
    const auto destino = [&](int numero) {
        return outDir + QLatin1Char('/') + nombre(base, numero, plataforma::Pantalla::displayPrincipal);
    };
    int ultimo = desde;
    int movidos = 0;
    bool quedan = false;
    for (const QString& ruta : pendientes(outDir, base)) {
        // A screenshot already promoted there (an earlier part of a resumed meeting) is never
        // replaced: this one takes the next free number.
        int numero = ultimo + 1;
        while (QFileInfo::exists(destino(numero))) ++numero;
        if (QFile::rename(ruta, destino(numero))) {
            ultimo = numero;
            ++movidos;
        } else {
            quedan = true;
        }
    }
    // A screenshot that could not leave the quarantine is kept there, not deleted with it.
    if (!quedan) limpiar(outDir, base);
    return movidos;
}

void CapturaAutomatica::limpiar(const QString& outDir, const QString& base) {
    QDir(carpeta(outDir, base)).removeRecursively();
}

std::vector<CapturaAutomatica::Cuarentena> CapturaAutomatica::cuarentenasHuerfanas(
    const QString& outDir, const std::optional<QString>& excepto) {
    const QString sufijo = QStringLiteral(".auto");
    std::vector<Cuarentena> halladas;
    const QStringList nombres =
        QDir(outDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& n : nombres) {
        if (!n.endsWith(sufijo)) continue;
        const QString base = n.chopped(sufijo.size());
        if ((excepto && *excepto == base) || !QFileInfo(outDir + QLatin1Char('/') + n).isDir()) continue;
        halladas.push_back({base, static_cast<int>(pendientes(outDir, base).size())});
    }
    std::stable_sort(halladas.begin(), halladas.end(),
                     [](const Cuarentena& a, const Cuarentena& b) { return a.base < b.base; });
    return halladas;
}

}  // namespace corro
