#include "tests/CorroAnselmo/BancoCerebro.h"


#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

#include <sys/stat.h>

namespace pruebas {

namespace {

const char* const enrutador = R"js(import fs from 'node:fs';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const aqui = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
fs.appendFileSync(path.join(aqui, 'llamadas.jsonl'), JSON.stringify(args) + '\n');
const valor = (nombre) => args[args.indexOf(nombre) + 1];
if (fs.existsSync(path.join(aqui, 'colgar'))) {
  const hijo = spawn('sleep', ['1000'], { stdio: 'ignore' });
  fs.writeFileSync(path.join(aqui, 'pids'), `${process.pid} ${hijo.pid}`);
  setInterval(() => {}, 1000);
} else {
  const veredicto = path.join(aqui, 'veredicto.json');
  if (fs.existsSync(veredicto)) {
    fs.copyFileSync(veredicto, path.join(valor('--dir'), valor('--base') + '.mono.routing.json'));
  }
  process.exit(fs.existsSync(path.join(aqui, 'fallar')) ? 1 : 0);
}
)js";

const char* const archivador = R"zsh(#!/bin/zsh
aqui=${0:A:h}
print -r -- "corrida $#" >> $aqui/llamadas.txt
outbox=${aqui:h:h}/outbox
mkdir -p $outbox/done $outbox/failed
for job in $outbox/corro-*.json(N); do
  nombre=${job:t}
  base=${nombre%.json}
  if [[ -e $aqui/aparcar ]]; then
    mv $job $outbox/failed/$base.needs-confirmation.json
    print -r -- '{"reason":"no estoy seguro"}' > $outbox/failed/$base.needs-confirmation.reason.json
  else
    mv $job $outbox/done/$nombre
  fi
done
)zsh";

}  // namespace

BancoCerebro::BancoCerebro() : config(corro::DestinoCerebro::Config::deAnselmo()) {
    ponerEntidades(R"([{"id":"acme","name":"Acme Ibérica"},{"id":"yo","name":"Anselmo Personal","scope":"personal"},
                       {"id":"nube","name":"Nube Norte","scope":null}])");
}

corro::DestinoCerebro BancoCerebro::destino(bool archivadorReal, std::chrono::milliseconds limite) {
    return corro::DestinoCerebro(
        config,
        [this]() -> QCoro::Task<bool> {
            ++preguntasActivo;
            co_return activo;
        },
        [this](QUuid id) { return traer(id); },
        [limite](corro::DestinoCerebro::Config c, QString base, corro::MaterialCerebro m) {
            return corro::DestinoCerebro::enrutarConNode(std::move(c), std::move(base), std::move(m), limite);
        },
        [this, archivadorReal](const corro::DestinoCerebro::Config& c) {
            ++lanzamientos;
            return archivadorReal ? corro::DestinoCerebro::lanzarArchivador(c) : true;
        },
        [] { return QDateTime(QDate(2025, 3, 4), QTime(9, 5, 3, 900), Qt::UTC); });
}

QCoro::Task<std::pair<corro::ActaLista, corro::MaterialCerebro>> BancoCerebro::traer(QUuid id) {
    ++pedidas;
    if (puerta.cerrada) co_await qCoro(&puerta, &Puerta::abierta);
    if (servidorCaido || !servidor.contains(id)) throw std::runtime_error("servidor caído");
    // A copy: QCoro moves from an lvalue handed to co_return.
    auto respuesta = servidor.at(id);
    co_return respuesta;
}

QUuid BancoCerebro::reunion(const QString& markdown, const QString& transcripcion, corro::Atribucion atribucion,
                            bool truncada) {
    const QUuid id = QUuid::createUuid();
    corro::ActaLista acta;
    acta.id = id;
    acta.markdown = markdown;
    servidor[id] = {acta, corro::MaterialCerebro{transcripcion, atribucion, truncada}};
    return id;
}

void BancoCerebro::escribir(const QString& ruta, const QByteArray& datos, unsigned modo) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly | QIODevice::Truncate) || fichero.write(datos) != datos.size()) {
        throw std::runtime_error("no se pudo escribir el fichero de prueba");
    }
    fichero.close();
    ::chmod(QFile::encodeName(ruta).constData(), modo);
}

QByteArray BancoCerebro::leer(const QString& ruta) {
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) return {};
    return fichero.readAll();
}

QString BancoCerebro::pipeline() const { return config.grabadora + QStringLiteral("/pipeline"); }
QString BancoCerebro::trabajador() const { return config.grabadora + QStringLiteral("/seso-lab/worker"); }

void BancoCerebro::ponerVeredicto(const QByteArray& json) { escribir(pipeline() + QStringLiteral("/veredicto.json"), json); }

void BancoCerebro::instalarEnrutador(unsigned modo) { escribir(config.guionEnrutado(), enrutador, modo); }

void BancoCerebro::instalarArchivador(unsigned modo) { escribir(config.archivador(), archivador, modo); }

QList<QStringList> BancoCerebro::llamadasEnrutador() const {
    QList<QStringList> llamadas;
    const QByteArray texto = leer(pipeline() + QStringLiteral("/llamadas.jsonl"));
    for (const QByteArray& linea : texto.split('\n')) {
        if (linea.isEmpty()) continue;
        QStringList argumentos;
        for (const QJsonValue& valor : QJsonDocument::fromJson(linea).array()) argumentos.append(valor.toString());
        llamadas.append(argumentos);
    }
    return llamadas;
}

}  // namespace pruebas
