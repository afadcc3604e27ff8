/*
 * Reads a return file, hands its lines to remessa::ImportaRetorno for the record window's
 * shipment, and shows the divergences found as a report. FormShow takes the key, btnArquivoClick
 * the path, and ImportaArquivoRetorno runs the import; only a result with no divergences lets the
 * confirm button go on to its base action. ImportarManual is a separate entry that closes the
 * shipment without a file. Both routes record the resulting state in vSituacao on success, and the
 * divergence report also has its own button.
 */
#include "U_RemessaArmazemDetalheImportar.h"

#include "RemessaExportacao.h"
#include "RemessaRelatorios.h"
#include "RemessaRetorno.h"
#include "U_RemessaArmazemDetalhe.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "SingleWindow.h"
#include "U_Preview.h"
#include "U_RotinasBanco.h"

#include "DataSetPipeline.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "ReportModel.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"
#include "UiExceptions.h"

#include <QFile>
#include <QFileInfo>

TF_RemessaArmazemDetalheImportar *F_RemessaArmazemDetalheImportar = nullptr;

namespace {

// The shipment's divergences in key order, each with the file's name
// padded to 60 as ARQUIVO.
QString SqlRelatorioDivergencias()
{
    // The file name is a bound value repeated on each row, which lets the report header print it
    // as an ordinary field. RPAD also cuts: a 20-character name gains 40 blanks, a 75-character
    // path loses its last 15 characters.
    return QStringLiteral(R"(SELECT /*PRG# 9721*/ D.ID_REMESSA_ARMAZENAGEM_DIV, D.TIPO, D.DIVERGENCIA,
       RPAD(:ARQUIVO, 60, ' ') ARQUIVO
  FROM TELVO_VEN.REMESSA_ARMAZENAGEM_DIV D
 WHERE D.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM
 ORDER BY D.ID_REMESSA_ARMAZENAGEM_DIV)");
}

// The file's lines as read, in the files' 8-bit code page, without their
// line ends.
QStringList LinhasLidas(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    // Latin-1 turns each byte into exactly one character, so positions within a line equal byte
    // positions in the file.
    QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(QLatin1Char('\n'));
    // A closing line feed leaves one empty piece after the split: "A\r\nB\r\n" gives "A\r", "B\r"
    // and "", and ends as "A" and "B". Blank lines inside the file are kept, and an empty file
    // gives no lines.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QString &l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return linhas;
}

void Aviso(const QString &texto)
{
    MessageDlg(texto, mtWarning, mbOKOnly);
}

} // namespace

// The pipeline is built on the dereferenced query and the plain pointers on their owners, so the
// owners must be declared first: members initialise in declaration order, not in the order written
// here.
TF_RemessaArmazemDetalheImportar::TF_RemessaArmazemDetalheImportar(TF_RemessaArmazemDetalhe *detalhe)
    : TFilter5(detalhe), Q_RelDivergencia_(ModuleQuery(SqlRelatorioDivergencias())),
      ppDivergencia_(std::make_unique<DataSetPipeline>(*Q_RelDivergencia_)),
      ppRelDivergencia_(std::make_unique<Report>()), Q_RelDivergencia(Q_RelDivergencia_.get()),
      ppRelDivergencia(ppRelDivergencia_.get()), Detalhe_(detalhe)
{
    SetName(QStringLiteral("F_RemessaArmazemDetalheImportar"));
    SetCaption(QStringLiteral("Detalhe Remessa Armazenagem -  Importar"));
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    resize(500, 200);
    Q_RelDivergencia->Name = QStringLiteral("Q_RelDivergencia");
    SpeedButton2->SetCaption(QStringLiteral("&Importar"));
    SpeedButton2->SetHint(QStringLiteral("Importar o Arquivo Retorno"));
    B_Divergencia = AddToolButton(*this, ToolBar1, "B_Divergencia", QStringLiteral("&Divergências"),
                                  QStringLiteral("Relatório de Divergências"));
    B_Divergencia->SetWidth(100);
    B_Divergencia->OnClick = [this](TObject *s) { B_DivergenciaClick(s); };
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName(QStringLiteral("OpenDialog1"));
    CriaControles();
    MontaRelatorio();
    OnShow = [this](TObject *s) { FormShow(s); };
}

TF_RemessaArmazemDetalheImportar::~TF_RemessaArmazemDetalheImportar()
{
    // The global is left alone when it points to another instance.
    if (F_RemessaArmazemDetalheImportar == this)
        F_RemessaArmazemDetalheImportar = nullptr;
}

void TF_RemessaArmazemDetalheImportar::CriaControles()
{
    auto *painel = new TPanel(this, this);
    painel->SetName(QStringLiteral("pnlImportar"));
    painel->SetAlign(alClient);
    painel->SetCaption({});
    CriaControle<TLabel>(this, painel, "lblArquivo", 16, 14, 100, 16)->SetCaption(QStringLiteral("Arquivo"));
    edtArquivo = CriaControle<TEdit>(this, painel, "edtArquivo", 16, 32, 430, 24);
    edtArquivo->SetReadOnly(true);
    btnArquivo = CriaControle<TSpeedButton>(this, painel, "btnArquivo", 450, 32, 28, 24);
    btnArquivo->SetCaption(QStringLiteral("..."));
    btnArquivo->OnClick = [this](TObject *s) { btnArquivoClick(s); };
    ggProgresso = CriaControle<TProgressBar>(this, painel, "ggProgresso", 16, 80, 462, 18);
    lbInformation = CriaControle<TLabel>(this, painel, "lbInformation", 16, 102, 462, 16);
    lbInformation->SetCaption({});
}

void TF_RemessaArmazemDetalheImportar::MontaRelatorio()
{
    Report &r = *ppRelDivergencia;
    r.Main.Pipeline = ppDivergencia_.get();
    // Widths below are taken from the page, so the file name and the divergence text follow a
    // change of paper or margins.
    const double largura = r.Page.PrintableWidthMm();
    r.PageHeader.HeightMm = 34;
    auto *logo = r.PageHeader.Add<ReportImage>({0, 0, 40, 20}, QStringLiteral("imgLogo"));
    // The logo is loaded when printing starts, not when the form is built, so opening the dialog
    // does not depend on it.
    r.BeforePrint = [logo] {
        try {
            CarregaLogotipoEmpresa(*logo);
        } catch (const std::exception &) {
            // A report without the logo is still the report.
        }
    };
    // Header text starts at 45 mm to clear the 40 mm logo.
    lblRemessa_ = remessa::CabecalhoRemessa(r, "Importação de Remessa Armazenagem", 45);
    r.PageHeader.AddLabel({45, 18, 20, 5}, QStringLiteral("Arquivo:"));
    r.PageHeader.AddDataText({65, 18, largura - 65, 5}, QStringLiteral("ARQUIVO"));
    r.PageHeader.AddLabel({0, 28, 40, 5}, QStringLiteral("Divergência"))->Font.setBold(true);
    auto *texto = r.Main.Detail.AddDataText({0, 0, largura, 5}, QStringLiteral("DIVERGENCIA"));
    // Stretching and wrapping together let a long divergence take several lines instead of being
    // cut at the 5 mm row.
    texto->Stretch = true;
    texto->WordWrap = true;
    remessa::RodapeEmissao(r);
}

// Reads the row current at the moment of the call. Callers copy the result into
// vIdRemessaArmazenagem, and the later steps use that copy.
double TF_RemessaArmazemDetalheImportar::ChaveDoDetalhe() const
{
    return Detalhe_->MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat();
}

void TF_RemessaArmazemDetalheImportar::FormShow(TObject *)
{
    vIdRemessaArmazenagem = ChaveDoDetalhe();
}

void TF_RemessaArmazemDetalheImportar::btnArquivoClick(TObject *)
{
    OpenDialog1->SetTitle(QStringLiteral("Selecione o arquivo a ser importado"));
    OpenDialog1->SetFilter(QStringLiteral("Arquivos Texto (*.txt)|*.txt|Todos (*.*)|*.*"));
    OpenDialog1->SetDefaultExt(QStringLiteral("txt"));
    // Cancelling keeps the file chosen earlier.
    if (!OpenDialog1->Execute())
        return;
    if (!QFileInfo::exists(OpenDialog1->FileName())) {
        MessageDlg(QStringLiteral("Arquivo Inexistente !"), mtError, mbOKOnly);
        // A name that does not exist also clears the earlier choice, so an import cannot run on a
        // file the user meant to replace.
        edtArquivo->SetText({});
        return;
    }
    edtArquivo->SetText(OpenDialog1->FileName());
}

void TF_RemessaArmazemDetalheImportar::SpeedButton2Click(TObject *sender)
{
    if (ImportaArquivoRetorno())
        TFilter5::SpeedButton2Click(sender);
}

// Returns true only when the import ran and found no divergences. A missing path, an import
// warning and a result with divergences all return false, which keeps SpeedButton2Click from
// running the base action.
bool TF_RemessaArmazemDetalheImportar::ImportaArquivoRetorno()
{
    const QString caminho = edtArquivo->Text().trimmed();
    if (caminho.isEmpty()) {
        Aviso(
            QStringLiteral("ATENÇÃO! É necessário informar o arquivo a ser importado. Por favor verifique."));
        return false;
    }
    // Reached only once a path is given, so pressing the button with no file chosen leaves the
    // shipment's data alone.
    remessa::LimpaConferencia(vIdRemessaArmazenagem);
    remessa::Acompanhamento acompanha;
    acompanha.status = [this](const QString &texto) { lbInformation->SetCaption(texto); };
    acompanha.maximo = [this](int maximo) {
        ggProgresso->SetPosition(0);
        // A count of 0 becomes 1, so the bar always has a range to step through.
        ggProgresso->SetMax(std::max(maximo, 1));
    };
    acompanha.avanca = [this] {
        ggProgresso->StepIt();
        // Lets the label and bar repaint while the import holds the event loop.
        Application.ProcessMessages();
    };
    remessa::ResultadoRetorno resultado;
    try {
        resultado = remessa::ImportaRetorno(vIdRemessaArmazenagem, LinhasLidas(caminho), acompanha);
    } catch (const remessa::AvisoImportacao &aviso) {
        Aviso(aviso.Message());
        return false;
    }
    // Both results are stored before the divergence test, so they are set even when the method
    // returns false.
    vQtdeDivergencia = resultado.divergencias;
    vSituacao = resultado.situacao;
    Aviso(QStringLiteral("Importação do Arquivo Concluída."));
    if (vQtdeDivergencia == 0)
        return true;
    // With, say, 3 divergences the import still counts as concluded, but the report opens and the
    // base action is not run.
    B_Divergencia->Click();
    return false;
}

// Previews the divergences recorded for the shipment. It does not need an import in this session:
// the query reads them by key.
void TF_RemessaArmazemDetalheImportar::B_DivergenciaClick(TObject *)
{
    if (!B_Divergencia->Enabled())
        return;
    const QString chave = remessa::ChaveRemessa(vIdRemessaArmazenagem);
    QString arquivo = edtArquivo->Text().trimmed();
    // With no file chosen, the report header shows a name built from the shipment key instead.
    if (arquivo.isEmpty())
        arquivo = QStringLiteral("Remessa_Armazenagem_") + chave + QStringLiteral(".txt");
    // The query is closed before its parameters change, so that Open fetches the rows as they are
    // now, including those of an import just finished.
    Q_RelDivergencia->Close();
    Q_RelDivergencia->ParamByName(QStringLiteral("ARQUIVO"))->SetAsString(arquivo);
    Q_RelDivergencia->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))
        ->SetAsFloat(vIdRemessaArmazenagem);
    Q_RelDivergencia->Open();
    if (Q_RelDivergencia->IsEmpty()) {
        MessageDlg(QStringLiteral("Não existem divergências!"), mtInformation, mbOKOnly);
        return;
    }
    // The label is plain text outside the query, so it is set before each preview.
    lblRemessa_->Text = chave;
    VisualizaRelatorio(ppRelDivergencia);
}

// Closes the shipment with no file and no FormShow, so it takes the key itself. On failure it
// warns and leaves vSituacao as it was, which is how a caller can tell the two outcomes apart.
void TF_RemessaArmazemDetalheImportar::ImportarManual()
{
    vIdRemessaArmazenagem = ChaveDoDetalhe();
    try {
        remessa::FechaManualmente(vIdRemessaArmazenagem);
    } catch (const EAbort &) {
        // An abort passes through without the failure message, so it has to be caught before the
        // general handler.
        throw;
    } catch (const std::exception &e) {
        Aviso(QStringLiteral("Falha ao Fechar Manualmente a Remessa Armazenagem.\r") + ExceptionMessage(e));
        return;
    }
    // Set only after FechaManualmente has returned; "F" is the state in which the record window
    // shows its closing panel.
    vSituacao = QStringLiteral("F");
    Aviso(QStringLiteral("Remessa Armazenagem Fechada com Sucesso."));
}
