// A search by address answered with BOLETIM_BENCH_CEPS postal codes (5,000
// by default): the SOAP-encoded answer read through the runtime into the
// window's in-memory table and the grid's first page painted, against one
// bare QXmlStreamReader pass over the same answer into plain rows and the
// Qt floor painting the same cells.

#include "U_CEP.h"

#include "BenchParte.h"
#include "BenchRun.h"
#include "QtFloor.h"
#include "SoapProxy.h"
#include "SoapReader.h"

#include "TClientDataSet.h"
#include "cxGrid.h"

#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>

namespace {

// Read from the environment at each call, while the answer is built once, so the variable must
// keep its value for the whole run or the record check in PesquisaCepNaJanela fails.
int Ceps()
{
    const char *n = std::getenv("BOLETIM_BENCH_CEPS");
    // Text that is not a number makes atoi give 0, which is raised to 1: "abc" and "0" both yield
    // one item, so the answer is never empty.
    return n ? std::max(1, std::atoi(n)) : 5000;
}

QByteArray RespostaDaPesquisa()
{
    QByteArray itens;
    // Item 0 gets code 01000000, padded to eight digits, and item 97 is BAIRRO 0 again. The
    // escaped ampersand and the accented city name give both readers an entity and multi-byte text
    // to decode.
    for (int i = 0; i < Ceps(); ++i)
        itens += QStringLiteral(
                     "<item xsi:type=\"NS2:CepStruct\"><cod_munic xsi:type=\"xsd:string\">3550308</cod_munic>"
                     "<cep xsi:type=\"xsd:string\">%1</cep><endereco xsi:type=\"xsd:string\">RUA %2 "
                     "&amp; TRAVESSA</endereco><uf xsi:type=\"xsd:string\">SP</uf><nome_munic "
                     "xsi:type=\"xsd:string\">SÃO PAULO</nome_munic><bairro "
                     "xsi:type=\"xsd:string\">BAIRRO %3</bairro></item>")
                     .arg(1000000 + i, 8, 10, QLatin1Char('0'))
                     .arg(i)
                     .arg(i % 97)
                     .toUtf8();
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/"
           "\"><SOAP-ENV:Body><NS1:ConsultaEnderecoResponse "
           "xmlns:NS1=\"urn:U_ZQH-IZQHCep\" xmlns:NS2=\"urn:ActionWebService\"><return "
           "xsi:type=\"SOAP-ENC:Array\" "
           "SOAP-ENC:arrayType=\"NS2:CepStruct[" +
           QByteArray::number(Ceps()) + "]\">" + itens +
           "</return></NS1:ConsultaEnderecoResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

struct DadosPesquisaCep
{
    QByteArray resposta = RespostaDaPesquisa();
    FormPtr<TF_CEP> janela{CreateForm<TF_CEP>()};
    VisiblePage pagina;
};

// Built on the first call and shared by the three benchmarks, so generating the answer and
// creating the form happen once.
DadosPesquisaCep &dadosPesquisa()
{
    static DadosPesquisaCep d;
    return d;
}

CepStructArray LeResposta(const QByteArray &resposta)
{
    const soap::OperationDescriptor &operacao =
        *wscep::ContratoCep().FindPort(u"IZQHCep")->Operation(u"ConsultaEndereco");
    // A copy, because the next line changes the descriptor and the contract's own must stay as it
    // is.
    soap::MemberDescriptor resultado = *operacao.result;
    // Points the reader at the list inside soap::Result. The cast to a TRemotable member is valid
    // only while the object handed to ReadAnswer really is a soap::Result.
    resultado.field.messages = static_cast<soap::RemotableList soap::TRemotable::*>(&soap::Result::FMessages);
    soap::Result holder;
    soap::ReadAnswer(resposta, wscep::ContratoCep(), resultado, holder, soap::Style::Rpc);
    return CepStructArray(holder.TakeMessages());
}

void PesquisaCepNaJanela(benchmark::State &state)
{
    DadosPesquisaCep &d = dadosPesquisa();
    d.janela->Show();
    for (auto _ : state) {
        // Each pass parses the whole answer again and must replace the previous rows: two passes
        // that appended would leave 10,000 records instead of 5,000, which the check after the
        // loop reports.
        d.janela->MostraEnderecos(LeResposta(d.resposta));
        benchmark::DoNotOptimize(d.janela->cxGrid1->grab());
    }
    // Taken after the timed loop; PesquisaCepQtFloor paints this page, so this benchmark has to
    // run before it.
    d.pagina = CapturePage(*d.janela->cxGrid1DBTableView1);
    if (d.janela->CDS->RecordCount() != Ceps())
        state.SkipWithError("the grid does not hold every postal code");
}
BOLETIM_BENCHMARK("integrations", PesquisaCepNaJanela)->Unit(benchmark::kMillisecond);

// The same answer read by hand: the five texts of each item into a row.
void PesquisaCepLeituraNua(benchmark::State &state)
{
    const QByteArray &resposta = dadosPesquisa().resposta;
    for (auto _ : state) {
        std::vector<QStringList> linhas;
        QXmlStreamReader xml(resposta);
        QStringList linha;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QStringView nome = xml.name();
            if (nome == u"item") {
                // A row is stored when the next item starts, so the first item stores nothing and
                // the last is pushed after the loop.
                if (!linha.isEmpty())
                    linhas.push_back(std::move(linha));
                linha = QStringList();
            } else if (nome == u"cep" || nome == u"endereco" || nome == u"bairro" || nome == u"nome_munic" ||
                       nome == u"uf") {
                // Reads through the closing tag, leaving the loop at the next sibling; cod_munic
                // matches no name and is skipped.
                linha << xml.readElementText();
            }
        }
        linhas.push_back(std::move(linha));
        benchmark::DoNotOptimize(linhas);
    }
}
BOLETIM_BENCHMARK("integrations", PesquisaCepLeituraNua)->Unit(benchmark::kMillisecond);

void PesquisaCepQtFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintFloor(dadosPesquisa().pagina));
}
BOLETIM_BENCHMARK("integrations", PesquisaCepQtFloor)->Unit(benchmark::kMillisecond);

} // namespace

// Called by the integrations bench's main after its run.
void ImprimePesquisaCep(const BenchRun<> &run)
{
    std::printf("a search answered with %d postal codes (%lld bytes)\n", Ceps(),
                static_cast<long long>(dadosPesquisa().resposta.size()));
    // The strings repeat the benchmark functions' names, so renaming one means changing it here
    // too.
    run.PrintRatio("a postal-code search read into the grid and painted, against a bare read and Qt",
                   "PesquisaCepNaJanela", {"PesquisaCepLeituraNua", "PesquisaCepQtFloor"}, 1.5);
}

void LiberaPesquisaCep()
{
    // Destroys the form now instead of with the function's static at process exit. The answer
    // stays readable, but PesquisaCepNaJanela cannot run afterwards.
    dadosPesquisa().janela.reset();
}
