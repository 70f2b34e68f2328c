#pragma once

// An application model over the real server parts talking to the stand-in server, the real
// recording store in the temporary home and a Markdown folder; the recorder is the test's.
#include "CorroCapture/almacen/NombreTrozo.h"
#include "CorroCapture/almacen/Rescate.h"
#include "CorroCapture/pantalla/ControlesCaptura.h"
#include "CorroCore/json/FormasJson.h"
#include "CorroCore/json/Primitivas.h"
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "CorroCloud/PiezasNube.h"
#include "CorroUI/notas/CarpetaMarkdown.h"
#include "CorroUI/notas/DestinoMarkdown.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>

namespace pruebas {

class ConServidorPrueba : public ConModelo {
protected:
    QNetworkAccessManager red;
    ServidorPrueba servidor;
    QString raiz = plataforma::CarpetasXdg::trozos();
    QString carpetaActas = hogar.ruta() + QStringLiteral("/Actas");
    // Whether a model was made with the Markdown folder as its destination.
    bool conDestino = false;
    std::shared_ptr<pruebas::LicenciaEnMemoria> licencia =
        std::make_shared<pruebas::LicenciaEnMemoria>(QStringLiteral("licencia-de-prueba"));

    static corro::AudioGuardado::PorReunion enListas(const corro::Rescate::PorReunion& porReunion) {
        corro::AudioGuardado::PorReunion r;
        for (const auto& [id, trozos] : porReunion) r.emplace(id, QList<corro::Trozo>(trozos.begin(), trozos.end()));
        return r;
    }

    // The stored audio over the real store, as the program wires it.
    corro::AudioGuardado audioReal() const {
        const QString r = raiz;
        corro::AudioGuardado audio;
        audio.sinCerrar = [r] { return enListas(corro::Rescate::sinCerrar(r, std::nullopt)); };
        audio.marcarCerrada = [r](QUuid id) { corro::Rescate::marcarCerrada(id, r); };
        audio.borrar = [r](QList<corro::Trozo> t) { corro::Rescate::borrar({t.begin(), t.end()}, r); };
        audio.borrarReunion = [r](QUuid id) { corro::Rescate::borrarReunion(id, r); };
        audio.cerradasSinActa = [r] { return enListas(corro::Rescate::cerradasSinActa(r, std::nullopt)); };
        audio.marcarLista = [r](QUuid id) { corro::Rescate::marcarLista(id, r); };
        audio.capturas = [r](QUuid id) { return corro::ControlesCaptura::capturas(corro::NombreTrozo::carpeta(id, r)); };
        return audio;
    }

    corro::Dependencias conServidor() {
        const corro::PiezasNube piezas =
            corro::PiezasNube::montar(corro::IdentidadApp{"web", "1.0", "7", "pc"}, servidor.api(), *preferencias, &red, {},
                                      licencia);
        corro::Dependencias d = dependencias();
        d.nube = piezas.nube;
        d.cuenta = piezas.cuenta;
        d.conexiones = piezas.conexiones;
        d.extras = corro::ExtrasNube::de(piezas);
        QDir().mkpath(carpetaActas);
        corro::CarpetaMarkdown(preferencias).guardar(carpetaActas);
        d.destinos = {std::make_shared<corro::DestinoMarkdown>(preferencias)};
        conDestino = true;
        d.audio = audioReal();
        return d;
    }

    QString carpetaDe(QUuid id) const { return corro::NombreTrozo::carpeta(id, raiz); }

    // A meeting folder as an earlier run left it: two chunks, their markers and two screenshots.
    void dejarEnDisco(QUuid id) const {
        const QString carpeta = carpetaDe(id);
        QDir().mkpath(carpeta);
        for (const QString& nombre : {QStringLiteral("mic-0000.aac"), QStringLiteral("mic-0000.aac.subido"),
                                      QStringLiteral("sistema-0000.aac"), QStringLiteral("cerrada"),
                                      QStringLiteral("capturas.manual-01.png"), QStringLiteral("capturas.shot-0001.png")}) {
            QFile f(carpeta + u'/' + nombre);
            if (f.open(QIODevice::WriteOnly)) f.write("x");
        }
    }

    // The meeting's notes as the server holds them since an earlier run, which wrote their
    // Markdown file: read into the model, and the file written.
    // (For a model over the test's server double, the notes are that double's.)
    void sembrar(corro::AppModel& m, const corro::ActaLista& acta) {
        servidor.ponerActa(corro::json::textoUuid(acta.id), corro::aJson(acta));
        nube->actasGuardadas.insert_or_assign(acta.id, acta);
        leidas(m, acta);
    }
    void leidas(corro::AppModel& m, const corro::ActaLista& acta) {
        ASSERT_TRUE(esperar(m.leerActa(acta.id)));
        ASSERT_EQ(m.actas().at(acta.id), acta);
        if (!conDestino) return;
        m.entregar(m.actas().at(acta.id));
        ASSERT_TRUE(esperarQue([&] { return actasEnCarpeta().size() == 1 && fichero() == acta.markdown; }));
        servidor.olvidarPeticiones();
    }

    // The Markdown files written so far, by name.
    QStringList actasEnCarpeta() const { return QDir(carpetaActas).entryList({QStringLiteral("*.md")}, QDir::Files); }
    QString leerActa(const QString& nombre) const {
        QFile f(carpetaActas + u'/' + nombre);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The one Markdown file of the notes folder; empty while there is none, or more than one.
    QString fichero() const {
        const QStringList nombres = actasEnCarpeta();
        return nombres.size() == 1 ? leerActa(nombres.constFirst()) : QString();
    }

    // Records the meeting and fails its close on the server once, leaving it failed with its chunks.
    void fallidaAlCerrar(corro::AppModel& m) {
        servidor.encolar(QStringLiteral("reunion_cerrar"), RespuestaGuion::error(409, QStringLiteral("estado")));
        esperar(m.grabar());
        ASSERT_TRUE(m.enCurso());
        grabadora->cerrarTrozo(corro::Pista::mic, 60);
        esperar(m.terminar());
        ASSERT_TRUE(m.enCurso());
        ASSERT_EQ(m.enCurso()->fase().tipo(), corro::FaseReunion::Tipo::fallida);
    }
};

}  // namespace pruebas
