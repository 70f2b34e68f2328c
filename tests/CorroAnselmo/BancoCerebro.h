#pragma once

#include "CorroAnselmo/DestinoCerebro.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QObject>
#include <QUuid>

#include <map>

namespace pruebas {

// Holds an answer of the fake server until it is opened.
class Puerta : public QObject {
    Q_OBJECT
public:
    bool cerrada = false;
    void abrir() {
        cerrada = false;
        Q_EMIT abierta();
    }
Q_SIGNALS:
    void abierta();
};

// A temporary home with the knowledge base's recorder folder (entity list, a node routing
// script and a zsh worker that log what they get), and a fake server for the notes.
class BancoCerebro {
public:
    BancoCerebro();

    HogarTemporal hogar;
    corro::DestinoCerebro::Config config;

    // The fake server: the notes of each meeting, or a failure when it is down.
    std::map<QUuid, std::pair<corro::ActaLista, corro::MaterialCerebro>> servidor;
    bool servidorCaido = false;
    int pedidas = 0;
    Puerta puerta;
    bool activo = true;
    int preguntasActivo = 0;
    int lanzamientos = 0;

    // A destination over this home: the real routing script (with `limite`) and a worker launch
    // that is only counted, unless `archivadorReal`.
    corro::DestinoCerebro destino(bool archivadorReal = false,
                                  std::chrono::milliseconds limite = corro::DestinoCerebro::limiteEnrutado);

    QUuid reunion(const QString& markdown, const QString& transcripcion = QStringLiteral("A: hola\nB: adiós\n"),
                  corro::Atribucion atribucion = {corro::Atribucion::Metodo::pistas, {}, 0, 0}, bool truncada = false);

    static void escribir(const QString& ruta, const QByteArray& datos, unsigned modo = 0600);
    static QByteArray leer(const QString& ruta);
    void ponerEntidades(const QByteArray& json) { escribir(config.entidades(), json); }
    // The routing script's verdict for the next runs; none removes it.
    void ponerVeredicto(const QByteArray& json);
    void instalarEnrutador(unsigned modo = 0600);
    void instalarArchivador(unsigned modo = 0700);
    QString pipeline() const;
    QString trabajador() const;
    // The arguments of every run of the routing script, in order.
    QList<QStringList> llamadasEnrutador() const;

private:
    QCoro::Task<std::pair<corro::ActaLista, corro::MaterialCerebro>> traer(QUuid id);
};

}  // namespace pruebas
