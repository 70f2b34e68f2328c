#include "CorroUI/barra/MenuBarra.h"

#include "CorroUI/tema/Fechas.h"
#include "CorroUI/textos/Textos.h"

#include <QTextBoundaryFinder>

namespace corro::barra {

EstadoBarra EstadoBarra::de(const AppModel& app, const QDateTime& ahora) {
    EstadoBarra e;
    if (app.grabando()) {
        e.grabandoDesde = app.grabandoDesde().addMSecs(-qint64(app.segundosAntesDelCorte * 1000));
    }
    e.puedeGrabar = app.puedeGrabar();
    e.parando = app.parando();
    e.puedeCapturarAMano = app.puedeCapturarAMano();
    e.statusText = app.statusText();
    e.hayReuniones = !app.reuniones().isEmpty();
    e.recientes = app.recientes();
    e.cerebro = app.cerebro();
    e.configurando = app.arranque() != nullptr;
    e.ahora = ahora;
    return e;
}

std::optional<QString> relojDe(const EstadoBarra& estado) {
    if (!estado.grabandoDesde) return std::nullopt;
    return Fechas::reloj(double(estado.grabandoDesde->msecsTo(estado.ahora)) / 1000);
}

QString ayuda(const EstadoBarra& estado) {
    if (const auto r = relojDe(estado)) return locf("Tertulio, grabando %@", {*r});
    return QStringLiteral("Tertulio");
}

namespace {

EntradaMenu accion(QString titulo, Accion a, bool activa = true, QString atajo = {}) {
    EntradaMenu e;
    e.titulo = std::move(titulo);
    e.accion = a;
    e.activa = activa;
    e.atajo = std::move(atajo);
    return e;
}

EntradaMenu linea(QString titulo) { return accion(std::move(titulo), Accion::ninguna, false); }

EntradaMenu separador() {
    EntradaMenu e;
    e.tipo = EntradaMenu::Tipo::separador;
    e.activa = false;
    return e;
}

}  // namespace

QList<EntradaMenu> menu(const EstadoBarra& e) {
    QList<EntradaMenu> m;
    // A tray icon shows no text: the clock heads the menu while recording.
    if (const auto r = relojDe(e)) m << linea(QStringLiteral("● ") + *r);
    if (e.grabandoDesde) {
        m << accion(loc("Terminar y sacar el acta"), Accion::terminar, !e.parando);
        if (e.puedeCapturarAMano) {
            m << accion(loc("Capturar pantalla"), Accion::capturar, true, QStringLiteral("Ctrl+Alt+Super+C"));
        }
    } else {
        m << accion(loc("Grabar reunión"), Accion::grabar, e.puedeGrabar);
    }
    m << accion(loc("Abrir Tertulio"), Accion::abrir) << separador() << linea(e.statusText);
    if (!e.hayReuniones) {
        m << linea(loc("Todavía no hay reuniones"));
    } else {
        m << separador() << linea(loc("Últimas reuniones"));
        for (const Reunion& r : e.recientes) {
            EntradaMenu entrada = accion(corto(r.titulo, 60) + QStringLiteral(" · ") + Fechas::dia(r.inicio, e.ahora),
                                         Accion::abrirActa);
            entrada.reunion = r.id();
            entrada.ayuda = r.titulo;
            const auto estado = e.cerebro.find(r.id());
            entrada.archivada = estado != e.cerebro.end() && estado->second.tipo() == EstadoCerebro::Tipo::archivada;
            m << entrada;
        }
    }
    m << separador() << accion(loc("Ajustes…"), Accion::ajustes, !e.configurando, QStringLiteral("Ctrl+,"))
      << accion(loc("Salir de Tertulio"), Accion::salir, true, QStringLiteral("Ctrl+Q"));
    return m;
}

QString corto(const QString& texto, int max) {
    // Characters as the user sees them: an accent or an emoji is one.
    QList<qsizetype> limites;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, texto);
    for (qsizetype p = finder.toNextBoundary(); p != -1; p = finder.toNextBoundary()) limites << p;
    if (limites.size() <= max) return texto;
    QString prefijo = texto.left(limites.at(max - 2));
    if (const qsizetype blanco = prefijo.lastIndexOf(QLatin1Char(' ')); blanco >= 0) prefijo.truncate(blanco);
    const auto sobra = [](QChar c) { return c.isSpace() || c.isPunct(); };
    qsizetype a = 0;
    qsizetype b = prefijo.size();
    while (a < b && sobra(prefijo.at(a))) ++a;
    while (b > a && sobra(prefijo.at(b - 1))) --b;
    return prefijo.mid(a, b - a) + QChar(0x2026);
}

std::optional<Rect> anclaSinIcono(Punto raton, const QList<std::pair<Rect, Rect>>& pantallas) {
    constexpr double lado = 24;
    for (const auto& [marco, visible] : pantallas) {
        if (!marco.contiene(raton)) continue;
        // The panels' reserved band, on the side where the work area gives way to it.
        if (visible.maxY() < marco.maxY()) return Rect{raton.x - lado / 2, visible.maxY(), lado, marco.maxY() - visible.maxY()};
        if (visible.minY() > marco.minY()) return Rect{raton.x - lado / 2, marco.minY(), lado, visible.minY() - marco.minY()};
        return Rect{raton.x - lado / 2, raton.y - lado / 2, lado, lado};
    }
    return std::nullopt;
}

Rect ancla(const Rect& icono, Punto raton, const QList<std::pair<Rect, Rect>>& pantallas) {
    for (const auto& [marco, visible] : pantallas) {
        if (!marco.contiene(raton)) continue;
        if (marco.corta(icono)) return icono;
        if (visible.maxY() <= raton.y) {
            return {raton.x - icono.ancho / 2, visible.maxY(), icono.ancho, icono.alto};
        }
        return icono;
    }
    return icono;
}

}  // namespace corro::barra
