#include "Plataforma/Atajo/AtajoGlobal.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace plataforma {

Q_LOGGING_CATEGORY(lcAtajo, "tertulio.atajo")

namespace {

constexpr xcb_keysym_t kTeclaC = 0x0063;        // XK_c
constexpr xcb_keysym_t kBloqNum = 0xff7f;       // XK_Num_Lock
constexpr quint16 kModificadores = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

template <class T>
using ConFree = std::unique_ptr<T, decltype(&std::free)>;

// The modifier bit that Num Lock sets on this display; 0 when it sets none.
quint16 mascaraDe(xcb_connection_t* c, xcb_keycode_t tecla) {
    ConFree<xcb_get_modifier_mapping_reply_t> mapa(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr), &std::free);
    if (!mapa || tecla == 0) return 0;
    const xcb_keycode_t* codigos = xcb_get_modifier_mapping_keycodes(mapa.get());
    const int porModificador = mapa->keycodes_per_modifier;
    for (int m = 0; m < 8; ++m) {
        for (int i = 0; i < porModificador; ++i) {
            if (codigos[m * porModificador + i] == tecla) return quint16(1 << m);
        }
    }
    return 0;
}

}  // namespace

AtajoGlobal::AtajoGlobal(QObject* parent) : QObject(parent) {
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        conexion_ = x11->connection();
    }
}

AtajoGlobal::~AtajoGlobal() {
    if (filtrando_) qGuiApp->removeNativeEventFilter(this);
    soltar();
}

QList<quint16> AtajoGlobal::combinaciones() const {
    QList<quint16> lista{kModificadores, quint16(kModificadores | XCB_MOD_MASK_LOCK)};
    if (numLock_) lista << quint16(kModificadores | numLock_) << quint16(kModificadores | numLock_ | XCB_MOD_MASK_LOCK);
    return lista;
}

bool AtajoGlobal::registrar(std::function<void()> accion) {
    accion_ = std::move(accion);
    if (registrado_) return true;
    if (!conexion_) {
        qCInfo(lcAtajo) << "sin pantalla X11: no hay atajo global";
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(conexion_);
    raiz_ = xcb_setup_roots_iterator(setup).data->root;
    {
        std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> simbolos(xcb_key_symbols_alloc(conexion_),
                                                                                    &xcb_key_symbols_free);
        ConFree<xcb_keycode_t> c(xcb_key_symbols_get_keycode(simbolos.get(), kTeclaC), &std::free);
        ConFree<xcb_keycode_t> n(xcb_key_symbols_get_keycode(simbolos.get(), kBloqNum), &std::free);
        tecla_ = c ? *c : 0;
        numLock_ = mascaraDe(conexion_, n ? *n : 0);
    }
    if (tecla_ == 0) return false;
    const QList<quint16> mezclas = combinaciones();
    QList<xcb_void_cookie_t> pedidos;
    for (quint16 mods : mezclas) {
        pedidos << xcb_grab_key_checked(conexion_, 1, raiz_, mods, tecla_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool todos = true;
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        if (ConFree<xcb_generic_error_t> error(xcb_request_check(conexion_, pedidos[i]), &std::free); error) {
            // BadAccess: another program holds the combination.
            qCInfo(lcAtajo) << "el atajo global está cogido por otro programa, error X" << error->error_code;
            todos = false;
        } else {
            cogidas_ << mezclas[i];
        }
    }
    if (!todos) {
        // Half a shortcut is none: the variants that were granted go back, so the program that
        // holds the rest can have them all.
        soltar();
        return false;
    }
    registrado_ = true;
    if (!filtrando_) {
        qGuiApp->installNativeEventFilter(this);
        filtrando_ = true;
    }
    return true;
}

void AtajoGlobal::soltar() {
    registrado_ = false;
    if (!conexion_ || cogidas_.isEmpty()) return;
    for (quint16 mods : std::as_const(cogidas_)) xcb_ungrab_key(conexion_, tecla_, raiz_, mods);
    cogidas_.clear();
    xcb_flush(conexion_);
}

bool AtajoGlobal::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) {
    if (!registrado_ || tipo != "xcb_generic_event_t") return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
    if ((evento->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    const auto* tecla = reinterpret_cast<const xcb_key_press_event_t*>(evento);
    const quint16 mods = tecla->state & ~(XCB_MOD_MASK_LOCK | numLock_);
    if (tecla->detail != tecla_ || mods != kModificadores) return false;
    // The action runs after the event is handled, never inside the filter.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (accion_) accion_();
        },
        Qt::QueuedConnection);
    return true;
}

}  // namespace plataforma
