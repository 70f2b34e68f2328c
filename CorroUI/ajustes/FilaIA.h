#pragma once

#include "CorroCore/ConexionIA.h"
#include "CorroCore/TextoEnum.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace corro {

// The rows of the AI-connection screen. The two Claude rows are two ways to one assistant and
// share its connection.
enum class FilaIA { claudeEscritorio, claudeWeb, chatgpt, cursor, claudeCode };

template <>
struct NombresEnum<FilaIA> {
    using F = FilaIA;
    static constexpr std::array valores{ParNombre<F>{F::claudeEscritorio, u"claudeEscritorio"},
                                        ParNombre<F>{F::claudeWeb, u"claudeWeb"}, ParNombre<F>{F::chatgpt, u"chatgpt"},
                                        ParNombre<F>{F::cursor, u"cursor"}, ParNombre<F>{F::claudeCode, u"claudeCode"}};
};

inline size_t qHash(FilaIA f, size_t semilla = 0) noexcept { return ::qHash(static_cast<int>(f), semilla); }

// The assistant behind a row.
IAConectable conexion(FilaIA fila);
// The product's name, the same in every language.
QString nombre(FilaIA fila);
// The interface text under the name while the row is not connected.
QString detalle(FilaIA fila);
// The symbol's name in the interface's symbol set.
QString simbolo(FilaIA fila);
// The numbered steps shown when the row is open.
QStringList pasos(FilaIA fila);

// Where connecting a row takes the user.
struct DondeAbrir {
    enum class Tipo {
        app,  // an installed application by its identity, else `url`
        web,  // `url` in the default browser
    };
    Tipo tipo;
    QString id;
    QUrl url;
    bool operator==(const DondeAbrir&) const = default;
};

// How a row connects.
struct ComoSeConecta {
    enum class Tipo {
        escribirFichero,  // merge Tertulio's entry into the editor's file `fichero`
        copiarYAbrir,     // copy the MCP address, then open `destino`
        copiarComando,    // copy the command line for Claude Code
    };
    Tipo tipo;
    QString fichero;
    DondeAbrir destino;
    bool operator==(const ComoSeConecta&) const = default;
};

// The assistants' own pages and applications.
struct EnlacesIA {
    static QString appClaude() { return QStringLiteral("com.anthropic.claudefordesktop"); }
    // Claude web's connector settings with the dialog for a custom connector already up.
    static QUrl conectoresClaude();
    static QUrl conectoresChatGPT();
};

// The last thing done on a row, shown under it.
enum class AvisoIA {
    direccionCopiada,
    comandoCopiado,
    anadidaACursor,
    creadaEnCursor,
    yaEstabaEnCursor,
    noSePudoEscribir,
    cursorSoloLectura,
    cursorConVariosNombres,
    desconectada,
    falloAlDesconectar,
    sinServidor,
    enDemostracion,
};

template <>
struct NombresEnum<AvisoIA> {
    using A = AvisoIA;
    static constexpr std::array valores{
        ParNombre<A>{A::direccionCopiada, u"direccionCopiada"}, ParNombre<A>{A::comandoCopiado, u"comandoCopiado"},
        ParNombre<A>{A::anadidaACursor, u"anadidaACursor"}, ParNombre<A>{A::creadaEnCursor, u"creadaEnCursor"},
        ParNombre<A>{A::yaEstabaEnCursor, u"yaEstabaEnCursor"}, ParNombre<A>{A::noSePudoEscribir, u"noSePudoEscribir"},
        ParNombre<A>{A::cursorSoloLectura, u"cursorSoloLectura"},
        ParNombre<A>{A::cursorConVariosNombres, u"cursorConVariosNombres"}, ParNombre<A>{A::desconectada, u"desconectada"},
        ParNombre<A>{A::falloAlDesconectar, u"falloAlDesconectar"}, ParNombre<A>{A::sinServidor, u"sinServidor"},
        ParNombre<A>{A::enDemostracion, u"enDemostracion"}};
};

// How a notice reads.
QString texto(AvisoIA aviso);
QString simbolo(AvisoIA aviso);
// A warning (the caution colour) rather than a plain confirmation.
bool esFallo(AvisoIA aviso);

}  // namespace corro
