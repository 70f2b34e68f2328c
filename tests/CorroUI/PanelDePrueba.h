#pragma once

#include "CorroUI/panel/PanelController.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/HogarTemporal.h"

#include <gtest/gtest.h>

#include <vector>

namespace pruebas {

// The floating window as the controller sees it: a frame, whether it shows, and the keyboard.
class VentanaPrueba final : public corro::VentanaPanel {
public:
    corro::Rect marco() const override { return marco_; }
    void setMarco(const corro::Rect& m) override { marco_ = m; }
    void setOrigen(corro::Punto o) override {
        marco_.x = o.x;
        marco_.y = o.y;
        origenes.push_back(o);
    }
    void delante() override { visible_ = true; }
    void fuera() override {
        if (teclado_ && alPerderTeclado) alPerderTeclado(false);
        teclado_ = false;
        visible_ = false;
    }
    bool visible() const override { return visible_; }
    void setAceptaTeclado(bool a) override { acepta_ = a; }
    void tomarTeclado() override { teclado_ = acepta_; }
    bool tieneTeclado() const override { return teclado_; }

    // The user clicked another window: ours or someone else's.
    void clicEnOtra(bool propia) {
        teclado_ = false;
        if (alPerderTeclado) alPerderTeclado(propia);
    }

    corro::Rect marco_;
    bool visible_ = false;
    bool acepta_ = false;
    bool teclado_ = false;
    std::vector<corro::Punto> origenes;
};

class EscritorioPrueba final : public corro::Escritorio {
public:
    QList<corro::PantallaEscritorio> pantallas() const override { return lista; }
    std::optional<corro::PantallaEscritorio> principal() const override {
        if (lista.isEmpty()) return std::nullopt;
        return lista.first();
    }
    corro::Punto raton() const override { return puntero; }
    double ahora() const override { return segundos; }
    bool reducirMovimiento() const override { return reducir; }
    bool hayModal() const override { return modal; }

    QList<corro::PantallaEscritorio> lista;
    corro::Punto puntero;
    double segundos = 100;
    bool reducir = false;
    bool modal = false;
};

// A display link driven by the test, one frame at a time.
class FotogramasPrueba final : public corro::Fotogramas {
public:
    void arrancar(std::function<void(double)> f) override {
        porFotograma = std::move(f);
        ++arranques;
    }
    void parar() override { porFotograma = nullptr; }
    bool enMarcha() const override { return bool(porFotograma); }
    // Frames every 1/60 s until the link stops or `maximo` frames ran; how many ran.
    int correr(int maximo = 10'000) {
        int n = 0;
        while (porFotograma && n < maximo) {
            t += 1.0 / 60;
            auto f = porFotograma;
            f(t);
            ++n;
        }
        return n;
    }
    std::function<void(double)> porFotograma;
    double t = 0;
    int arranques = 0;
};

// Animation ends the test delivers by hand, in any order.
class AnimacionesPrueba final : public corro::Animaciones {
public:
    void alAcabar(double segundos, std::function<void()> hecho) override {
        duraciones.push_back(segundos);
        pendientes.push_back(std::move(hecho));
    }
    void acabarTodas() {
        auto todas = std::move(pendientes);
        pendientes.clear();
        for (auto& f : todas) f();
    }
    std::vector<std::function<void()>> pendientes;
    std::vector<double> duraciones;
};

// A 1440 × 900 display whose visible frame is x 0…1440, y 0…875 (a panel on top), and the
// controller over test ports, with the real preferences file in a temporary home.
struct BancoPanel {
    static corro::PantallaEscritorio pantallaUna() {
        return {QStringLiteral("pantalla-1"), {0, 0, 1440, 900}, {0, 0, 1440, 875}};
    }

    BancoPanel() {
        auto v = std::make_unique<VentanaPrueba>();
        auto e = std::make_unique<EscritorioPrueba>();
        auto f = std::make_unique<FotogramasPrueba>();
        auto a = std::make_unique<AnimacionesPrueba>();
        ventana = v.get();
        escritorio = e.get();
        fotogramas = f.get();
        animaciones = a.get();
        escritorio->lista = {pantallaUna()};
        piezas = {std::move(v), std::move(e), std::move(f), std::move(a)};
    }

    corro::PanelController& crear() {
        controlador = std::make_unique<corro::PanelController>(std::move(piezas.v), std::move(piezas.e),
                                                               std::move(piezas.f), std::move(piezas.a), preferencias);
        return *controlador;
    }

    HogarTemporal hogar;
    std::shared_ptr<plataforma::Preferencias> preferencias =
        std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    VentanaPrueba* ventana;
    EscritorioPrueba* escritorio;
    FotogramasPrueba* fotogramas;
    AnimacionesPrueba* animaciones;
    struct {
        std::unique_ptr<VentanaPrueba> v;
        std::unique_ptr<EscritorioPrueba> e;
        std::unique_ptr<FotogramasPrueba> f;
        std::unique_ptr<AnimacionesPrueba> a;
    } piezas;
    std::unique_ptr<corro::PanelController> controlador;

    // The tray item at x 1400…1424 in the top panel; `colgados` records the hanging reports.
    void conBandeja(corro::PanelController& c) {
        c.anclaBarra = [this]() -> std::optional<corro::Rect> { return item; };
        c.alColgarDeBarra = [this](bool colgado) { colgados.push_back(colgado); };
    }
    std::optional<corro::Rect> item = corro::Rect{1400, 875, 24, 25};
    std::vector<bool> colgados;
};

class ConPanel : public ::testing::Test, public BancoPanel {};

}  // namespace pruebas
