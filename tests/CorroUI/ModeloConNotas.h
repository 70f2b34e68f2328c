#pragma once

// A meeting's notes held by the stand-in server, and the application model over the real server
// parts reading them, with their Markdown file as an earlier run wrote it. The server keeps the
// notes itself, writes each answer into them in its own words, and can be out of reach.
#include "CorroCore/json/FormasJson.h"
#include "CorroUI/modelo/ConfirmacionSalida.h"
#include "tests/CorroUI/ModeloConServidor.h"

#include <QJsonArray>

namespace pruebas {

// How an answer's reply fares.
enum class Contestacion {
    llega,    // it comes back
    cortada,  // the server takes the answer, and the reply is lost
    perdida,  // the answer is lost on the way, before the server sees it
};

class ConNotas : public ConServidorPrueba {
protected:
    QUuid id = QUuid::createUuid();
    const QStringList tres{QStringLiteral("¿Quién lo lleva?"), QStringLiteral("¿Cuándo?"), QStringLiteral("¿Con qué dinero?")};
    // The server's notes. It writes each answer into them in its own words beside its question
    // (the first line asking it, in the Markdown too), rewrites the summary, and takes the
    // question out of the open ones.
    QJsonObject notas;
    // Once an answer went out, the reads of the notes fail (the connection closes) while this holds.
    bool lecturasRotas = false;
    // Every request of the notes finds the connection closed while this holds.
    bool caido = false;
    bool huboCortes = false;
    QString cambios = plataforma::CarpetasXdg::datos() + QStringLiteral("/cambios");

    corro::ActaLista inicial() const {
        corro::ActaLista a;
        a.id = id;
        a.titulo = QStringLiteral("Plan");
        a.fecha = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
        a.resumen = QStringLiteral("Se decidió el plan.");
        a.acciones = {{QStringLiteral("Mandar el presupuesto"), QStringLiteral("Ana"), false},
                      {QStringLiteral("Reservar sala"), std::nullopt, false}};
        a.preguntas = tres;
        a.markdown = QStringLiteral("# Plan\n\nSe decidió el plan.\n\n## Acciones\n\n- [ ] Mandar el presupuesto (Ana)\n"
                                    "- [ ] Reservar sala\n\n## Preguntas\n\n- ¿Quién lo lleva?\n- ¿Cuándo?\n- ¿Con qué dinero?\n");
        return a;
    }

    static QString redactada(const QString& pregunta, const QString& respuesta) {
        return pregunta + QStringLiteral(" → ") + respuesta;
    }

    // What the server makes of its notes with this answer to open question number `cual`.
    static corro::ActaLista respondida(corro::ActaLista a, qint64 cual, const QString& respuesta) {
        const QString pregunta = a.preguntas.takeAt(cual);
        const QString texto = redactada(pregunta, respuesta);
        a.decisiones << texto;
        a.resumen += QStringLiteral(" ") + texto;
        const QString linea = QStringLiteral("- ") + pregunta + u'\n';
        if (const qsizetype donde = a.markdown.indexOf(linea); donde >= 0) {
            a.markdown.replace(donde, linea.size(), QStringLiteral("- ") + texto + u'\n');
        }
        return a;
    }

    void SetUp() override {
        notas = corro::aJson(inicial());
        servidor.manejar(QStringLiteral("acta"), [this](const PeticionRecibida&) {
            if (caido || (lecturasRotas && !servidor.peticionesDe(QStringLiteral("pregunta_responder")).isEmpty())) {
                return cortada();
            }
            return RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
        });
        servidor.manejar(QStringLiteral("acta_guardar"), [this](const PeticionRecibida& p) {
            if (caido) return cortada();
            notas = p.json().value(QStringLiteral("acta")).toObject();
            return RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
        });
        servidor.manejar(QStringLiteral("pregunta_responder"), [this](const PeticionRecibida& p) {
            if (caido) return cortada();
            const corro::ActaLista a = corro::desdeJson<corro::ActaLista>(notas);
            const qint64 cual = p.json().value(QStringLiteral("indice")).toInteger();
            if (cual < 0 || cual >= a.preguntas.size()) return RespuestaGuion::error(400, QStringLiteral("indice"));
            notas = corro::aJson(respondida(a, cual, p.json().value(QStringLiteral("respuesta")).toString()));
            return RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
        });
    }

    RespuestaGuion cortada() {
        huboCortes = true;
        return RespuestaGuion::cerrada();
    }

    // A model gone while its requests found the connection closed may leave them waiting out a
    // retry pause: they end (within the client's longest pause) before the network parts do.
    void TearDown() override {
        if (!huboCortes) return;
        caido = false;
        lecturasRotas = false;
        sinPeticiones();
    }

    // Waits until no request has come for longer than the client's longest retry pause.
    void sinPeticiones() {
        qsizetype vistas = -1;
        auto ultima = std::chrono::steady_clock::now();
        esperarQue(
            [&] {
                if (servidor.peticiones().size() != vistas) {
                    vistas = servidor.peticiones().size();
                    ultima = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - ultima > std::chrono::seconds(4);
            },
            std::chrono::seconds(30));
    }

    void contestacion(Contestacion c) {
        huboCortes = huboCortes || c != Contestacion::llega;
        if (c == Contestacion::cortada) servidor.hacerYCortar(QStringLiteral("pregunta_responder"));
        if (c == Contestacion::perdida) servidor.encolar(QStringLiteral("pregunta_responder"), RespuestaGuion::cerrada());
    }

    // The model with the meeting's notes read from the server, and their Markdown file as an
    // earlier run wrote it.
    std::unique_ptr<corro::AppModel> conNotas(std::optional<corro::Dependencias> dependencias = std::nullopt) {
        auto m = crear(dependencias ? std::move(*dependencias) : conServidor());
        leidas(*m, enElServidor());
        return m;
    }

    QStringList guardados() const { return QDir(cambios).entryList({QStringLiteral("*.json")}, QDir::Files); }
    corro::ActaLista enElServidor() const { return corro::desdeJson<corro::ActaLista>(notas); }
    qsizetype envios(const char* accion) const { return servidor.peticionesDe(QString::fromLatin1(accion)).size(); }

    // The server, the model and the Markdown file all hold `espera`.
    void todosTienen(const corro::AppModel& m, const corro::ActaLista& espera) {
        EXPECT_EQ(enElServidor(), espera);
        ASSERT_EQ(m.actas().count(id), 1u);
        esperarQue([&] { return m.actas().at(id) == espera; });
        EXPECT_EQ(m.actas().at(id), espera);
        EXPECT_TRUE(esperarQue([&] { return fichero() == espera.markdown; })) << fichero().toStdString();
    }
};

// Notes what it is asked, and quits.
class ConfirmacionAnotada : public corro::ConfirmacionSalida {
public:
    QCoro::Task<bool> confirmar(corro::TextoSalida texto) override {
        preguntas << texto;
        co_return true;
    }
    QList<corro::TextoSalida> preguntas;
};

}  // namespace pruebas
