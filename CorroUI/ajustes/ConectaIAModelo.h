#pragma once

#include "CorroCore/ConexionIA.h"
#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/asincronia/RanuraTarea.h"
#include "CorroCore/servicios/ConexionesIA.h"
#include "CorroUI/ajustes/FilaIA.h"
#include "CorroUI/ajustes/FilasConectaIA.h"
#include "CorroUI/modelo/Dependencias.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace corro {

// The model of the AI-connection screen: for each row how its assistant gets connected, the
// steps shown, its connection state as the server reports it and the notice of the last action.
// One instance lives for the whole run and is shared by the settings and the onboarding; each
// visit of the settings' screen starts it afresh (empezar()), while the onboarding's step keeps
// what it showed. While the screen is visible it asks the server for the states every 5 seconds.
// Main thread only.
class ConectaIAModelo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shared by the application model")
    Q_PROPERTY(int abierta READ indiceAbierta WRITE setIndiceAbierta NOTIFY abiertaChanged)
    Q_PROPERTY(bool cursorConfigurado READ cursorConfigurado NOTIFY cursorConfiguradoChanged)
    Q_PROPERTY(int cuantasVen READ cuantasVen NOTIFY estadosChanged)
    Q_PROPERTY(bool puedeEscribirFicheros READ puedeEscribirFicheros CONSTANT)
    Q_PROPERTY(corro::FilasConectaIA* filas READ filas CONSTANT)
    Q_PROPERTY(bool conCodigoWeb READ conCodigoWeb CONSTANT)

public:
    // Puts a text on the clipboard; `secreto` marks it as one that clipboard managers should forget.
    using Copiar = std::function<void(const QString& texto, bool secreto)>;
    using Abrir = std::function<void(const DondeAbrir&)>;
    static constexpr std::chrono::milliseconds intervalo{5'000};

    // `direccion` is the MCP address the assistants connect to; empty when this build names no
    // service site, and then there is nothing to connect. Without `copiar` or `abrir`, the
    // desktop's clipboard and its way of opening applications and addresses. Checks the
    // editor's file once.
    ConectaIAModelo(std::shared_ptr<ConexionesIA> conexiones, Variante variante, QString home, QString direccion,
                    Copiar copiar = {}, Abrir abrir = {},
                    std::shared_ptr<Dormidor> dormidor = std::make_shared<DormidorReal>(), QObject* parent = nullptr);
    ~ConectaIAModelo() override;

    // Opens an installed application by its desktop entry, else the fallback address; opens an
    // address with the default handler. Reports nothing.
    static void abrirDeVerdad(const DondeAbrir& destino);

    bool puedeEscribirFicheros() const { return puedeEscribirFicheros_; }
    // A demo run: the editor's file is read but never written; "Añadir a Cursor" copies the
    // block and says why instead.
    void enDemostracion() { enDemostracion_ = true; }
    const QString& home() const { return home_; }
    QString ficheroCursor() const;
    // How many assistants already read the meetings; the two Claude rows count once.
    int cuantasVen() const;
    EstadoConexionIA estado(FilaIA fila) const;
    ComoSeConecta como(FilaIA fila) const;
    // What the row's copy field shows: the command for Claude Code, else the MCP address.
    QString textoACopiar(FilaIA fila) const;
    // The main button's title.
    QString textoBoton(FilaIA fila) const;

    std::optional<FilaIA> abierta() const { return abierta_; }
    void setAbierta(std::optional<FilaIA> fila);
    // Opens the row, or closes it when it is the open one; any other row closes.
    void alternar(FilaIA fila);
    std::optional<AvisoIA> aviso(FilaIA fila) const;
    // A new visit: every row folded, no notice left from an earlier one.
    void empezar();
    bool cursorConfigurado() const { return cursorConfigurado_; }

    // Asks the server for the account e-mail and a one-time code; none hides that option.
    std::function<QCoro::Task<CodigoWeb>()> pedirCodigoWeb;
    bool conCodigoWeb() const { return bool(pedirCodigoWeb); }
    FilasConectaIA* filas() const { return filas_; }
    // The screen's buttons, by row number.
    Q_INVOKABLE void alternarFila(int fila);
    Q_INVOKABLE void conectarFila(int fila);
    Q_INVOKABLE void copiarFila(int fila);
    Q_INVOKABLE void desconectarFila(int fila);
    // A disconnection of this row is waiting for the server.
    bool desconectando(FilaIA fila) const { return desconectando_.contains(fila); }
    Copiar copiarTexto() const { return copiar_; }

    // Reads the editor's file again, aside from the interface thread: whether it holds
    // Tertulio's entry.
    void mirarCursor();
    // A read of the editor's file is under way.
    bool leyendoCursor() const { return leyendoCursor_ > 0; }
    // The row's main button.
    void conectar(FilaIA fila);
    // Copies the row's text without opening anything.
    void copiar(FilaIA fila);
    QCoro::Task<void> desconectar(FilaIA fila);
    // The refresh loop: checks the editor's file, then refreshes the states at once and every 5
    // seconds until cancelled.
    QCoro::Task<void> vigilar(Cancelacion cancelacion);
    // The screen appeared or went away: starts or cancels the refresh loop.
    Q_INVOKABLE void setVisible(bool visible);
    bool vigilando() const { return vigia_.activa(); }

Q_SIGNALS:
    void abiertaChanged();
    void avisosChanged();
    void cursorConfiguradoChanged();
    void estadosChanged();

private:
    int indiceAbierta() const;
    void setIndiceAbierta(int indice);
    void ponerAviso(FilaIA fila, AvisoIA aviso);
    void setCursorConfigurado(bool configurado);
    // Adds Tertulio's entry to the editor's file aside from the interface thread; the notice
    // tells how it went, and a refusal's reason goes to the diagnostic log.
    QCoro::Task<void> anadirACursor(FilaIA fila);
    QCoro::Task<void> comprobarCursor();
    static QCoro::Task<void> bucle(QPointer<ConectaIAModelo> yo, std::shared_ptr<ConexionesIA> conexiones,
                                   std::shared_ptr<Dormidor> dormidor, Cancelacion cancelacion);

    std::shared_ptr<ConexionesIA> conexiones_;
    bool puedeEscribirFicheros_;
    bool enDemostracion_ = false;
    QString home_;
    QString direccion_;
    Copiar copiar_;
    Abrir abrir_;
    std::shared_ptr<Dormidor> dormidor_;
    std::optional<FilaIA> abierta_;
    QHash<FilaIA, AvisoIA> avisos_;
    bool cursorConfigurado_ = false;
    // Counts the reads and writes of the editor's file, so an older read that ends late does not
    // overrule a newer one.
    quint64 vueltaCursor_ = 0;
    int leyendoCursor_ = 0;
    RanuraTarea vigia_{QStringLiteral("vigilar las conexiones de IA")};
    QSet<FilaIA> desconectando_;
    FilasConectaIA* filas_;
};

}  // namespace corro
