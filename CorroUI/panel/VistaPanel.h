#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace corro {

class AppModel;
class ModeloAjustes;
class ModeloArranque;
class PanelController;

// What the floating window's views read and call: the panel's state, the orb's inputs from the
// application model, the screen the expanded panel shows, and the gestures and menus of the orb
// and of the panel's header. Main thread only.
class VistaPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(bool expandido READ expandido NOTIFY panelChanged)
    Q_PROPERTY(bool abierto READ abierto NOTIFY panelChanged)
    Q_PROPERTY(QPointF ancla READ ancla NOTIFY panelChanged)
    Q_PROPERTY(bool arrastrando READ arrastrando NOTIFY panelChanged)
    Q_PROPERTY(int orbPhase READ orbPhase NOTIFY modeloChanged)
    Q_PROPERTY(double orbLevel READ orbLevel NOTIFY nivelChanged)
    Q_PROPERTY(bool necesitaAlgo READ necesitaAlgo NOTIFY modeloChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY modeloChanged)
    Q_PROPERTY(bool configurando READ configurando NOTIFY modeloChanged)
    Q_PROPERTY(bool reunionEnCurso READ reunionEnCurso NOTIFY modeloChanged)
    Q_PROPERTY(QUrl pantalla READ pantalla NOTIFY modeloChanged)
    // The application model the panel's screens draw.
    Q_PROPERTY(QObject* app READ app CONSTANT)
    // What the expanded panel shows: "arranque" (the onboarding), "ajustes" (the settings), else
    // "pantalla" (the main screen of `pantalla`).
    Q_PROPERTY(QString muestra READ muestra NOTIFY modeloChanged)
    Q_PROPERTY(corro::ModeloArranque* arranque READ arranque NOTIFY modeloChanged)
    Q_PROPERTY(corro::ModeloAjustes* ajustes READ ajustes CONSTANT)

public:
    VistaPanel(AppModel& app, PanelController& panel, QObject* parent = nullptr);
    ~VistaPanel() override;

    bool expandido() const;
    bool abierto() const;
    QPointF ancla() const;
    bool arrastrando() const;
    int orbPhase() const;
    double orbLevel() const;
    bool necesitaAlgo() const;
    QString statusText() const;
    bool configurando() const;
    bool reunionEnCurso() const;
    // The main screen inside the expanded panel: home, recording or processing; empty while that
    // screen is not part of the program.
    QUrl pantalla() const;
    QObject* app() const;
    QString muestra() const;
    ModeloArranque* arranque() const;
    ModeloAjustes* ajustes() const { return ajustes_.get(); }
    // The screen of that name when the program has it; empty otherwise.

    Q_INVOKABLE void expand();
    Q_INVOKABLE void collapse();
    Q_INVOKABLE void dragChanged();
    Q_INVOKABLE void dragEnded();
    Q_INVOKABLE void quit();
    // Repeating the setup in the middle of a meeting would hide its end button: refused then.
    Q_INVOKABLE bool repetirConfiguracion();
    Q_INVOKABLE void soloBandeja();
    Q_INVOKABLE void abrirAjustes();
    // The orb's and the header's menus, native so that a small window does not clip them.
    Q_INVOKABLE void menuOrbe();
    Q_INVOKABLE void menuCabecera();
    // Moves the expanded panel by its header.
    Q_INVOKABLE void moverPanel(QPointF desplazamiento);

    // The open panel's keys, whichever of its controls has the keyboard: Escape steps back out
    // of the settings, else folds the panel, as Ctrl+W does; Ctrl+Q quits, Ctrl+, opens the
    // settings. Installed on the floating window.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // How long the panel stays folded, with nothing under way in it, before its views are let go.
    static constexpr std::chrono::seconds esperaParaSoltar{3};

Q_SIGNALS:
    void panelChanged();
    void modeloChanged();
    void nivelChanged();
    // The folded panel's views may go: most opening is seen once in a while, and a program at rest
    // should hold no more than a fresh one. The next opening makes them again.
    void soltarPanel();

private:
    void mostrarMenuOrbe();
    void mostrarMenuCabecera();
    void pensarEnSoltar();
    bool sePuedeSoltar() const;

    QPointer<AppModel> app_;
    QPointer<PanelController> panel_;
    std::unique_ptr<ModeloAjustes> ajustes_;
    QTimer soltar_;
    bool soltado_ = true;  // no views made yet
};

}  // namespace corro
