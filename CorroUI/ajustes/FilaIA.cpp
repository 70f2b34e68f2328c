#include "CorroUI/ajustes/FilaIA.h"

#include "CorroUI/textos/Textos.h"

namespace corro {

IAConectable conexion(FilaIA fila) {
    switch (fila) {
    case FilaIA::claudeEscritorio:
    case FilaIA::claudeWeb: return IAConectable::claude;
    case FilaIA::chatgpt: return IAConectable::chatgpt;
    case FilaIA::cursor: return IAConectable::cursor;
    case FilaIA::claudeCode: return IAConectable::claudeCode;
    }
    return IAConectable::claude;
}

QString nombre(FilaIA fila) {
    switch (fila) {
    case FilaIA::claudeEscritorio: return QStringLiteral("Claude");
    case FilaIA::claudeWeb: return QStringLiteral("Claude web");
    case FilaIA::chatgpt: return QStringLiteral("ChatGPT");
    case FilaIA::cursor: return QStringLiteral("Cursor");
    case FilaIA::claudeCode: return QStringLiteral("Claude Code");
    }
    return {};
}

QString detalle(FilaIA fila) {
    switch (fila) {
    case FilaIA::claudeEscritorio: return loc("La app de Claude de escritorio");
    case FilaIA::claudeWeb: return loc("Claude en el navegador");
    case FilaIA::chatgpt: return loc("En el navegador o en su app");
    case FilaIA::cursor: return loc("El editor de código");
    case FilaIA::claudeCode: return loc("En la terminal");
    }
    return {};
}

QString simbolo(FilaIA fila) {
    switch (fila) {
    case FilaIA::claudeEscritorio: return QStringLiteral("pantalla");
    case FilaIA::claudeWeb: return QStringLiteral("globo");
    case FilaIA::chatgpt: return QStringLiteral("chispa");
    case FilaIA::cursor: return QStringLiteral("codigo");
    case FilaIA::claudeCode: return QStringLiteral("terminal");
    }
    return {};
}

QStringList pasos(FilaIA fila) {
    switch (fila) {
    case FilaIA::claudeEscritorio:
        return {loc("Pulsa Copiar y abrir: se abre Claude con la dirección ya copiada."),
                loc("En Claude, ve a Personalizar > Conectores, pulsa + Añadir y elige Añadir conector personalizado."),
                loc("Pega la dirección, pulsa Añadir y luego Conectar."), loc("Entra con tu cuenta de Tertulio.")};
    case FilaIA::claudeWeb:
        return {loc("Pulsa Copiar y abrir: se abre la página de conectores de Claude web."),
                loc("Se abre el cuadro de añadir conector: pega la dirección y pulsa Añadir."),
                loc("Pulsa Conectar y entra con tu cuenta de Tertulio."),
                loc("Sale también en la app de Claude de escritorio.")};
    case FilaIA::chatgpt:
        return {loc("Pulsa Copiar y abrir: se abren los ajustes de ChatGPT."),
                loc("En Conectores, crea uno nuevo y pega la dirección."), loc("Entra con tu cuenta de Tertulio."),
                loc("Hace falta un plan de ChatGPT que admita conectores propios.")};
    case FilaIA::cursor:
        return {loc("Pulsa Añadir a Cursor: Tertulio se apunta en su lista sin tocar lo que ya tengas."),
                loc("Abre Cursor y, en sus ajustes, ve a la parte de MCP."),
                loc("Junto a tertulio, pulsa para conectar y entra con tu cuenta.")};
    case FilaIA::claudeCode:
        return {loc("Pulsa Copiar comando y pégalo en la terminal."),
                loc("Abre Claude Code, escribe /mcp y entra con tu cuenta de Tertulio.")};
    }
    return {};
}

QUrl EnlacesIA::conectoresClaude() {
    static const QUrl url(QStringLiteral("https://claude.ai/customize/connectors?modal=add-custom-connector"));
    return url;
}

QUrl EnlacesIA::conectoresChatGPT() {
    static const QUrl url(QStringLiteral("https://chatgpt.com/#settings/Connectors"));
    return url;
}

QString texto(AvisoIA aviso) {
    switch (aviso) {
    case AvisoIA::direccionCopiada: return loc("Dirección copiada. Pégala donde dicen los pasos.");
    case AvisoIA::comandoCopiado: return loc("Comando copiado. Pégalo en la terminal.");
    case AvisoIA::anadidaACursor: return loc("Añadido a Cursor. Lo que ya tenías sigue igual y hay una copia al lado.");
    case AvisoIA::creadaEnCursor: return loc("Añadido a Cursor en una configuración nueva.");
    case AvisoIA::yaEstabaEnCursor: return loc("Cursor ya lo tenía. Solo falta entrar desde Cursor.");
    case AvisoIA::noSePudoEscribir:
        return loc("No se pudo escribir la configuración de Cursor, así que no se ha tocado. Se ha copiado el bloque para que lo pegues tú.");
    case AvisoIA::cursorSoloLectura:
        return loc("La configuración de Cursor es de solo lectura, así que no se ha tocado. Se ha copiado el bloque para que lo pegues tú.");
    case AvisoIA::cursorConVariosNombres:
        return loc("La configuración de Cursor tiene más de un enlace duro y cambiarla los separaría, así que no se ha tocado. Se ha copiado el bloque para que lo pegues tú.");
    case AvisoIA::desconectada: return loc("Desconectada. Ya no ve tus reuniones.");
    case AvisoIA::falloAlDesconectar: return loc("No se pudo desconectar. Mira la conexión y vuelve a probar.");
    case AvisoIA::sinServidor: return loc("Esta copia de Tertulio funciona sin servidor, así que no hay nada que conectar.");
    case AvisoIA::enDemostracion:
        return loc("Es una demostración, así que la configuración de Cursor no se toca. Se ha copiado el bloque para que lo pegues tú.");
    }
    return {};
}

QString simbolo(AvisoIA aviso) {
    switch (aviso) {
    case AvisoIA::noSePudoEscribir:
    case AvisoIA::cursorSoloLectura:
    case AvisoIA::cursorConVariosNombres:
    case AvisoIA::sinServidor:
    case AvisoIA::enDemostracion:
    case AvisoIA::falloAlDesconectar: return QStringLiteral("aviso");
    case AvisoIA::desconectada: return QStringLiteral("mas");
    default: return QStringLiteral("check");
    }
}

bool esFallo(AvisoIA aviso) {
    switch (aviso) {
    case AvisoIA::noSePudoEscribir:
    case AvisoIA::cursorSoloLectura:
    case AvisoIA::cursorConVariosNombres:
    case AvisoIA::falloAlDesconectar:
    case AvisoIA::sinServidor:
    case AvisoIA::enDemostracion: return true;
    default: return false;
    }
}

}  // namespace corro
