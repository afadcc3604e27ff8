// A 50 MB attachment stored and opened again through the record window's
// paths (the attachment dialog's choice of file, which inserts the file and
// reopens the list on it, then "Abrir Arquivo", which writes it to the
// private folder for the launcher), against the raw engine in the same run:
// reading the file, inserting and selecting the BLOB with SQLite and
// writing the file. BOLETIM_BENCH_ANEXO_MB sets the size (50 unless set).
//
// Besides the times, each path runs once more under a memory probe: the
// rise of the process's peak resident size over the size before, in file
// sizes (the database is in memory, and warmed up once so that its pages
// are not counted).

#include "U_BoletimOcorrenciaDetalhe.h"
#include "U_BoletimOcorrenciaDetalheAnexos.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "ServerConnection.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include "BenchParte.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const qint64 Megabytes = BenchSize("BOLETIM_BENCH_ANEXO_MB", 50);
const qint64 Size = Megabytes * 1024 * 1024;

// The file chooser answers with the bench's file; any box with OK.
class EscolheArquivoBench : public IDialogs
{
public:
    QString Arquivo;
    int Message(const MessageRequest &) override { return mrOk; }
    std::optional<QString> Input(const InputRequest &) override { return std::nullopt; }
    std::optional<QString> ChooseFile(const FileRequest &) override { return Arquivo; }
    bool Print(const PrintRequest &) override { return false; }
};

struct BenchAnexos
{
    QTemporaryDir pasta;
    QString arquivo;
    testdb::TestDatabase db;
    TDatabase database;
    EscolheArquivoBench dialogs;
    std::unique_ptr<TQuery> cabecalho;
    FormPtr<TF_BoletimOcorrenciaDetalhe> janela;

    BenchAnexos()
    {
        qputenv("TMPDIR", pasta.path().toLocal8Bit());
        arquivo = pasta.filePath(QStringLiteral("laudo.bin"));
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        std::vector<quint32> bloco(1024 * 1024 / 4);
        for (qint64 escrito = 0; escrito < Size; escrito += qint64(bloco.size() * 4)) {
            QRandomGenerator::global()->fillRange(bloco.data(), bloco.size());
            f.write(reinterpret_cast<const char *>(bloco.data()), qint64(bloco.size() * 4));
        }
        f.close();

        database.SetDatabaseName(QStringLiteral("Data_Base"));
        db.adopt(database);
        using testdb::num;
        db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", num(1)}});
        dialogs.Arquivo = arquivo;
        SetDialogs(&dialogs);

        cabecalho = std::make_unique<TQuery>();
        cabecalho->DatabaseName = QStringLiteral("Data_Base");
        cabecalho->SQL->SetText(
            QStringLiteral("SELECT ID_BOLETIM_OCORRENCIA_DEV FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV"));
        cabecalho->Open();
        janela.reset(CreateForm<TF_BoletimOcorrenciaDetalhe>());
        janela->MainTable = cabecalho.get();
        janela->AbridorAnexos = FileLauncher([](const QString &) { return true; });
    }
    ~BenchAnexos() { SetDialogs(nullptr); }

    void Limpa()
    {
        janela->qryDocumentos->Close();
        db.exec("DELETE FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS");
    }

    // Choosing the file in the dialog opened for a new attachment, then
    // "Abrir Arquivo" on it.
    void PelaJanela()
    {
        TF_BoletimOcorrenciaDetalheAnexos &d = *janela->AnexosDialog();
        janela->ReabreDocumentos();
        d.MainTable = janela->qryDocumentos;
        janela->qryDocumentos->Insert();
        d.b_BuscaArquivo->SetEnabled(true);
        d.b_BuscaArquivoClick(nullptr);
        janela->qryDocumentos->Cancel();
        janela->b_AbrirArquivoClick(nullptr);
    }

    void PeloMotor()
    {
        sqlite3 *h = db.session().handle();
        std::string bytes;
        {
            std::ifstream in(arquivo.toStdString(), std::ios::binary);
            bytes.resize(std::size_t(Size));
            in.read(bytes.data(), Size);
        }
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(
            h,
            "INSERT INTO \"TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS\" (ID_BOLETIM_OCORRENCIA_ANEXOS, "
            "ID_BOLETIM_OCORRENCIA_DEV, NOME_ARQUIVO, ANEXOS) VALUES (1, 1, 'laudo.bin', ?)",
            -1, &s, nullptr);
        sqlite3_bind_blob(s, 1, bytes.data(), int(bytes.size()), SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_finalize(s);
        bytes = std::string();
        sqlite3_prepare_v2(h,
                           "SELECT ANEXOS FROM \"TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS\" "
                           "WHERE ID_BOLETIM_OCORRENCIA_ANEXOS = 1",
                           -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW) {
            std::ofstream out(QDir(pasta.path()).filePath(QStringLiteral("bruto.bin")).toStdString(),
                              std::ios::binary | std::ios::trunc);
            out.write(static_cast<const char *>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0));
        }
        sqlite3_finalize(s);
    }
};

BenchAnexos &bench()
{
    static BenchAnexos b;
    return b;
}

void Roda(benchmark::State &state, void (BenchAnexos::*caminho)())
{
    BenchAnexos &b = bench();
    for (auto _ : state) {
        (b.*caminho)();
        state.PauseTiming();
        b.Limpa();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Size);
}

void AttachmentWindowPath(benchmark::State &state)
{
    Roda(state, &BenchAnexos::PelaJanela);
}
BOLETIM_BENCHMARK("anexos", AttachmentWindowPath)->Unit(benchmark::kMillisecond)->Iterations(5);

void AttachmentRawEngine(benchmark::State &state)
{
    Roda(state, &BenchAnexos::PeloMotor);
}
BOLETIM_BENCHMARK("anexos", AttachmentRawEngine)->Unit(benchmark::kMillisecond)->Iterations(5);

// kB of a line of /proc/self/status ("VmHWM:", "VmRSS:").
long StatusKb(const char *campo)
{
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind(campo, 0) == 0)
            return std::stol(linha.substr(std::string(campo).size()));
    return -1;
}

// The rise of the peak resident size while `caminho` runs, in file sizes;
// negative when the peak cannot be reset.
double PicoEmArquivos(const std::function<void()> &caminho)
{
    {
        std::ofstream limpa("/proc/self/clear_refs");
        limpa << "5";
        if (!limpa)
            return -1;
    }
    const long antes = StatusKb("VmRSS:");
    caminho();
    const long pico = StatusKb("VmHWM:");
    return double(pico - antes) * 1024.0 / double(Size);
}

} // namespace

static int Principal(int argc, char **argv)
{
    BenchRun<> run(argc, argv);
    BenchAnexos &b = bench();
    // Warms the database's pages up, so the probes see only the copies.
    b.PeloMotor();
    b.Limpa();
    run.Run();
    const double janela = PicoEmArquivos([&] { b.PelaJanela(); });
    b.Limpa();
    const double motor = PicoEmArquivos([&] { b.PeloMotor(); });
    b.Limpa();
    std::printf("%lld MB attachment\n", static_cast<long long>(Megabytes));
    run.PrintRatio("store and open against the raw engine", "AttachmentWindowPath/iterations:5",
                   {"AttachmentRawEngine/iterations:5"});
    std::printf("peak memory over the start, in file sizes: window path %.2f, raw engine %.2f\n", janela,
                motor);
    // The window goes while the application is still up: its grids need it.
    b.janela.reset();
    return 0;
}
static const RegistroDeParte registro("anexos", Principal);
