#pragma once

// What every bench's main and data share: the offscreen Qt application a
// window bench needs, the benchmark library's flags, the run through the
// reporter that keeps each time for the ratio rows, and the bench database
// with the data layer's "Data_Base" on it.

#include "RatioReporter.h"

#include "ServerConnection.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A path in a temporary folder of this process's own, removed when the
// process ends, so that two runs of one bench side by side never write or
// delete each other's files.
inline QString TemporarioDoProcesso(const QString &nome)
{
    static const QTemporaryDir pasta(QDir::temp().filePath(QStringLiteral("boletim-bench-XXXXXX")));
    return pasta.filePath(nome);
}

// A floor's file replaced whole, as the module's files are (QSaveFile): a
// new one beside it, synced, then renamed over it.
inline void SubstituiArquivoBare(const std::string &caminho, const std::string &bytes)
{
    const std::string novo = caminho + ".novo";
    std::FILE *f = std::fopen(novo.c_str(), "wb");
    bool gravado = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
                   std::fflush(f) == 0 && fdatasync(fileno(f)) == 0;
    if (f && std::fclose(f) != 0)
        gravado = false;
    if (!gravado || std::rename(novo.c_str(), caminho.c_str()) != 0)
        throw std::runtime_error("the floor's file was not written");
}

// A window bench paints offscreen, whatever the shell says.
struct OffscreenPlatform
{
    OffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};

// The bench's run: made first in main (the Qt application of type `App`
// and the library's flags), then `Run` once the data is set up; the ratio
// rows are printed through `Reporter` afterwards.
template <class App = QApplication> class BenchRun
{
public:
    BenchRun(int &argc, char **argv) : app(argc, argv) { benchmark::Initialize(&argc, argv); }

    void Run()
    {
        benchmark::RunSpecifiedBenchmarks(&Reporter);
        benchmark::Shutdown();
    }

    // "label: A 3.10 ms / (B 1.00 ms + C 1.00 ms) = 1.55", when all ran, and
    // its row of the table with its aim (RatioReporter.h).
    void PrintRatio(const char *label, const std::string &numerator,
                    std::initializer_list<std::string> denominators, double aim = 0) const
    {
        Reporter.PrintRatio(label, numerator, denominators, aim);
    }
    void PrintTime(const char *label, const std::string &name, double aimMs) const
    {
        Reporter.PrintTime(label, name, aimMs);
    }

    RatioReporter Reporter;

private:
    OffscreenPlatform platform;
    App app;
};

// The stand-in's bench database and the data layer's connection on it.
struct BenchDatabase
{
    testdb::TestDatabase db;
    TDatabase database;

    // Once the data is in: statistics as the server's job keeps them, and
    // the data layer connected.
    void Conecta()
    {
        db.session().gatherStatistics();
        ConectaCamada();
    }

    // The data layer's "Data_Base" on the bench database, without statistics.
    void ConectaCamada()
    {
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
    }
};

// A folder's bench executable runs the benches of several data worlds. A
// benchmark asks for its world with MundoDe: the world is made on first use,
// after the one before is released, so that one bench database with its
// "Data_Base" is live at a time. A world's constructor sets its data up and
// takes what its floors replay; ResumoDosMundos keeps a line about each
// world made, for main to print after the run.
struct MundoDoBench
{
    virtual ~MundoDoBench() = default;
};

inline std::unique_ptr<MundoDoBench> MundoVivo;
inline std::vector<std::string> ResumoDosMundos;

template <class Mundo> Mundo &MundoDe()
{
    if (!dynamic_cast<Mundo *>(MundoVivo.get())) {
        MundoVivo.reset();
        MundoVivo = std::make_unique<Mundo>();
    }
    return static_cast<Mundo &>(*MundoVivo);
}

// Before the Qt application goes: the live world's windows and database.
inline void LiberaMundo()
{
    MundoVivo.reset();
}

// `q` on the bench database with `sql`, its named parameters set, open.
inline void AbreConsulta(TQuery &q, const QString &sql,
                         std::initializer_list<std::pair<const char *, Variant>> parametros)
{
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SQL->SetText(sql);
    for (const auto &[nome, valor] : parametros)
        q.ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    q.Open();
}

// Each iteration times `medido` alone; `antes` and `depois`, when set, set
// the data up for it and put it back, untimed. A step that throws ends the
// benchmark with its message.
inline void MedeEntre(benchmark::State &state, const std::function<void()> &antes,
                      const std::function<void()> &medido, const std::function<void()> &depois)
{
    for (auto _ : state) {
        if (antes) {
            state.PauseTiming();
            antes();
            state.ResumeTiming();
        }
        try {
            medido();
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
        if (depois) {
            state.PauseTiming();
            depois();
            state.ResumeTiming();
        }
    }
}
