#pragma once

#include "CorroCapture/almacen/Rescate.h"

#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/asincronia/Reloj.h"
#include "CorroCore/servicios/CapturasPantalla.h"
#include "CorroCore/servicios/Grabadora.h"
#include "CorroCore/servicios/Nube.h"
#include "CorroCore/servicios/Permisos.h"
#include "CorroUI/modelo/Notificador.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

#include <deque>
#include <variant>

namespace pruebas {

// A clock that moves only when the sleeper or the test moves it.
class RelojPrueba final : public corro::Reloj {
public:
    QDateTime ahora() const override { return ahora_; }
    void avanzar(std::chrono::milliseconds cuanto) { ahora_ = ahora_.addMSecs(cuanto.count()); }
    void poner(const QDateTime& t) { ahora_ = t; }

private:
    QDateTime ahora_ = QDateTime(QDate(2026, 3, 5), QTime(14, 7), Qt::LocalTime).toUTC();
};

// Sleeps no real time: notes the wait, moves the clock by it and lets the event loop turn once.
class DormidorPrueba final : public corro::Dormidor {
public:
    explicit DormidorPrueba(RelojPrueba& reloj) : reloj_(reloj) {}
    QCoro::Task<void> dormir(std::chrono::milliseconds espera, corro::Cancelacion cancelacion) override {
        esperas.push_back(espera);
        cancelacion.comprobar();
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        // A cancelled sleeper may wake after the test's clock is gone.
        cancelacion.comprobar();
        reloj_.avanzar(espera);
    }
    std::vector<std::chrono::milliseconds> esperas;

private:
    RelojPrueba& reloj_;
};

// A failure of the connection, which the test's server rule reads as no network.
struct SinConexion : std::exception {
    const char* what() const noexcept override { return "sin conexión"; }
};
// A refusal of the server with a text for the user.
struct Rechazo : std::exception {
    const char* what() const noexcept override { return "rechazo"; }
};

// Records what it is asked to send.
class NotificadorPrueba final : public corro::Notificador {
public:
    void enviar(const corro::AvisoSistema& aviso) override { enviados << aviso; }
    void retirar(QUuid reunion) override { retiradas << reunion; }
    QList<corro::AvisoSistema> enviados;
    QList<QUuid> retiradas;
};

class PermisosPrueba final : public corro::Permisos {
public:
    corro::EstadoPermiso estado(corro::Permiso p) const override {
        return estados.value(p, corro::EstadoPermiso::concedido);
    }
    void pedir(corro::Permiso p) override { pedidos << p; }
    bool abreAjustes(corro::Permiso p) const override { return conAjustes.contains(p); }
    void mostrarAjustes(corro::Permiso p) override { mostrados << p; }
    QMap<corro::Permiso, corro::EstadoPermiso> estados;
    QList<corro::Permiso> pedidos;
    // The permissions this desktop has a settings place for, and the places opened.
    QSet<corro::Permiso> conAjustes;
    QList<corro::Permiso> mostrados;
};

// A recorder that writes real chunk files under `carpeta` when the test closes chunks.
class GrabadoraPrueba final : public corro::Grabadora {
public:
    explicit GrabadoraPrueba(QString carpeta, RelojPrueba& reloj) : carpeta_(std::move(carpeta)), reloj_(reloj) {}

    corro::EstadoGrabadora estado() const override { return estado_; }
    corro::NivelesPistas niveles() const override { return niveles_; }
    QSet<corro::Pista> pistasCaidas() const override { return caidas_; }
    qint64 cambiosDeMicro() const override { return cambios_; }

    QCoro::Task<void> empezar(QUuid reunion) override {
        ponerEstado(corro::EstadoGrabadora::Preparando{});
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (falloAlEmpezar) {
            ponerEstado(corro::EstadoGrabadora::Fallo{*falloAlEmpezar});
            throw *falloAlEmpezar;
        }
        reunion_ = reunion;
        siguiente_ = {};
        cerrados_.clear();
        QDir().mkpath(carpetaReunion());
        ponerEstado(corro::EstadoGrabadora::Grabando{reloj_.ahora()});
    }

    // Closes one chunk of `pista` with that many seconds of audio and hands it over.
    corro::Trozo cerrarTrozo(corro::Pista pista, double segundos) {
        const qint64 indice = siguiente_[int(pista)]++;
        const QString ruta = carpetaReunion() + QStringLiteral("/%1-%2.aac")
                                                    .arg(corro::texto(pista))
                                                    .arg(indice, 4, 10, QLatin1Char('0'));
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(64, 'a'));
        corro::Trozo t{reunion_, pista, indice, QUrl::fromLocalFile(ruta), segundos, false};
        cerrados_ << t;
        if (alTrozoListo) alTrozoListo(t);
        return t;
    }

    // Goes on after the highest index asked for, as the real recorder does after a cut.
    QCoro::Task<void> empezarDesde(QUuid reunion, qint64 primerIndice) override {
        primerosIndices << primerIndice;
        co_await empezar(reunion);
        siguiente_ = {primerIndice, primerIndice};
    }

    QCoro::Task<QList<corro::Trozo>> parar() override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        // A stop that does not return until the test lets it.
        while (atascadaAlParar) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (falloAlParar) throw corro::FalloCaptura(corro::FalloCaptura::SinDispositivo{});
        for (corro::Pista p : abiertos) cerrarTrozo(p, 5);
        abiertos.clear();
        ponerEstado(corro::EstadoGrabadora::Parada{});
        niveles_ = {};
        QList<corro::Trozo> devueltos;
        for (corro::Pista p : {corro::Pista::mic, corro::Pista::sistema}) {
            for (const corro::Trozo& t : cerrados_) {
                if (t.pista == p) devueltos << t;
            }
        }
        co_return devueltos;
    }

    QCoro::Task<corro::ResultadoPrueba> probar(double segundos) override {
        if (alProbar) co_return co_await alProbar(segundos);
        co_return corro::ResultadoPrueba{};
    }
    QList<corro::Trozo> rescatables() override { return {}; }
    // The real store's marker, as the recorder writes it.
    void marcarSubido(const corro::Trozo& trozo) override {
        corro::Rescate::marcarSubido(trozo);
        ++marcados;
    }
    // The meetings whose folder holds the store's cut mark, the one recording now left out.
    QList<QUuid> interrumpidas() override {
        QList<QUuid> cortadas;
        for (const corro::ContenidoReunion& c : corro::Rescate::reuniones(carpeta_)) {
            const bool enCurso = c.reunion == reunion_ && estado_.es<corro::EstadoGrabadora::Grabando>();
            if (c.interrumpida() && !enCurso) cortadas << c.reunion;
        }
        return cortadas;
    }
    void olvidarCorte(QUuid reunion) override {
        QFile::remove(carpeta_ + u'/' + reunion.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("/grabando"));
        olvidados << reunion;
    }
    void salidaVoluntaria() override { ++salidasVoluntarias; }
    void otrosCallados() override { ++reiniciosSistema; }

    void ponerEstado(corro::EstadoGrabadora e) {
        estado_ = std::move(e);
        Q_EMIT estadoCambiado();
    }
    void ponerNiveles(double mic, double sistema) {
        niveles_ = {mic, sistema};
        Q_EMIT nivelesCambiados();
    }
    void ponerCaidas(QSet<corro::Pista> caidas) { caidas_ = std::move(caidas); }
    void ponerCambios(qint64 n) { cambios_ = n; }
    QString carpetaReunion() const { return carpeta_ + u'/' + reunion_.toString(QUuid::WithoutBraces).toUpper(); }

    std::optional<corro::FalloCaptura> falloAlEmpezar;
    bool falloAlParar = false;
    // The recording test; by default it ends at once with two silent tracks.
    std::function<QCoro::Task<corro::ResultadoPrueba>(double)> alProbar;
    // Tracks whose open chunk is closed by parar().
    QList<corro::Pista> abiertos{corro::Pista::mic, corro::Pista::sistema};
    int marcados = 0;
    int reiniciosSistema = 0;
    bool atascadaAlParar = false;
    QList<qint64> primerosIndices;
    QList<QUuid> olvidados;
    int salidasVoluntarias = 0;

private:
    QString carpeta_;
    RelojPrueba& reloj_;
    QUuid reunion_;
    std::array<qint64, 2> siguiente_{};
    QList<corro::Trozo> cerrados_;
    corro::EstadoGrabadora estado_;
    corro::NivelesPistas niveles_;
    QSet<corro::Pista> caidas_;
    qint64 cambios_ = 0;
};

// Automatic screenshots whose state the test sets.
class CapturasAjustables final : public corro::CapturasPantalla {
public:
    int hechas() const override { return hechas_; }
    bool pausadas() const override { return pausadas_; }
    bool disponibles() const override { return disponibles_; }
    void empezar(QUuid) override {}
    void pausar(bool pausa) override {
        pausadas_ = pausa;
        Q_EMIT pausadasCambiado();
    }
    void parar() override {}
    int limpiarHuerfanas() override { return 0; }

    int hechas_ = 0;
    bool pausadas_ = false;
    bool disponibles_ = true;
};

// A meeting server kept in memory whose answers and failures the test writes in advance.
class NubePrueba final : public corro::Nube {
public:
    using Fallo = std::function<std::exception_ptr()>;

    QCoro::Task<void> crearReunion(corro::Reunion reunion, corro::Cancelacion = {}) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        ++intentosCrear;
        if (fallosCrear > 0) {
            --fallosCrear;
            throw SinConexion{};
        }
        creadas << reunion.id();
    }
    QCoro::Task<void> subir(corro::Trozo trozo) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        intentosSubir << trozo.id();
        if (!creadas.contains(trozo.reunion)) throw Rechazo{};
        if (auto it = fallosSubir.find(trozo.id()); it != fallosSubir.end()) {
            const Fallo fallo = it->second;
            fallosSubir.erase(it);
            std::rethrow_exception(fallo());
        }
        subidos.insert(trozo.id());
    }
    QCoro::Task<void> cerrarReunion(QUuid reunion, double segundos) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (falloCerrar) throw Rechazo{};
        cerradas[reunion] = segundos;
    }
    QCoro::Task<corro::ProgresoProcesado> progreso(QUuid, corro::Cancelacion = {}) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        ++sondeos;
        if (progresos.empty()) co_return terminado();
        auto siguiente = progresos.front();
        progresos.pop_front();
        if (auto* fallo = std::get_if<Fallo>(&siguiente)) std::rethrow_exception((*fallo)());
        co_return std::get<corro::ProgresoProcesado>(siguiente);
    }
    QCoro::Task<corro::ActaLista> acta(QUuid reunion, corro::Cancelacion = {}) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        ++pedidasActa;
        if (!fallosActa.empty()) {
            const Fallo fallo = fallosActa.front();
            fallosActa.pop_front();
            std::rethrow_exception(fallo());
        }
        // Notes saved are there, as a server keeps them. A copy: QCoro moves whatever lvalue a
        // `co_return` names, and the kept notes would be left empty.
        if (const auto guardada = actasGuardadas.find(reunion); guardada != actasGuardadas.end())
            co_return corro::ActaLista(guardada->second);
        corro::ActaLista a;
        a.id = reunion;
        a.titulo = tituloActa;
        a.fecha = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
        a.markdown = QStringLiteral("# ") + tituloActa + QStringLiteral("\n\nSe decidió el plan.\n");
        co_return a;
    }
    QCoro::Task<void> guardarActa(corro::ActaLista acta) override {
        actasGuardadas.insert_or_assign(acta.id, acta);
        co_return;
    }
    std::map<QUuid, corro::ActaLista> actasGuardadas;
    QCoro::Task<void> borrarReunion(QUuid) override { co_return; }

    static corro::ProgresoProcesado terminado() {
        using corro::PasoProcesado;
        return {{PasoProcesado::transcribir, PasoProcesado::atribuir, PasoProcesado::acta, PasoProcesado::preguntas,
                 PasoProcesado::cerrar},
                std::nullopt,
                std::nullopt};
    }
    static Fallo sinConexion() {
        return [] { return std::make_exception_ptr(SinConexion{}); };
    }
    static Fallo rechazo() {
        return [] { return std::make_exception_ptr(Rechazo{}); };
    }

    int fallosCrear = 0;
    int intentosCrear = 0;
    QSet<QUuid> creadas;
    std::map<QString, Fallo> fallosSubir;
    QStringList intentosSubir;
    QSet<QString> subidos;
    bool falloCerrar = false;
    std::map<QUuid, double> cerradas;
    std::deque<std::variant<corro::ProgresoProcesado, Fallo>> progresos;
    int sondeos = 0;
    std::deque<Fallo> fallosActa;
    int pedidasActa = 0;
    QString tituloActa = QStringLiteral("Plan del trimestre");
};

}  // namespace pruebas
