/*
 * Delivers one shipment's export data in one of three forms: an emailed attachment, a file at a
 * chosen path, or a previewed report of boxes. The two file routes start at FormShow, which fixes
 * the shipment key and decides whether data must be generated, and end in SpeedButton2Click, which
 * dispatches on the radio buttons. The report route enters through visualizaRelatorioRemessa and
 * sets the same state itself. All three call GeraDadosRemessa first, which does work only while
 * vReprocessaArquivo is set, and then read the database.
 */
#include "U_RemessaArmazemDetalheExportar.h"

#include "RemessaArmazem.h"
#include "RemessaExportacao.h"
#include "RemessaRelatorios.h"
#include "RomaneioArquivoArmazem.h"
#include "U_RemessaArmazemDetalhe.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_Preview.h"
#include "U_RotinasInterface.h"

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

TF_RemessaArmazemDetalheExportar *F_RemessaArmazemDetalheExportar = nullptr;

namespace {

// One report column: the query field it prints, its heading, its width and its display format.
struct ColunaCaixa
{
    const char *campo, *titulo;
    double largura;
    // MontaRelatorio also reads the alignment from this: a format starting with '#' is a weight
    // and goes to the right.
    const char *formato;
};

// The box list's columns, in millimetres.
const ColunaCaixa ColunasCaixas[] = {
    {"CODIGO_BARRA", "Código Barra", 34, ""},
    {"CODIGO_PRODUTO", "Produto", 18, ""},
    {"DESCRICAO", "Descrição", 52, ""},
    {"DATA_PRODUCAO", "Data Produção", 22, "dd/mm/yyyy"},
    {"DATA_VENCIMENTO", "Data Vencimento", 24, "dd/mm/yyyy"},
    {"PESO_LIQUIDO", "Peso Líquido", 20, "#,0.000;-#,0.000"},
    {"PESO_BRUTO", "Peso Bruto", 20, "#,0.000;-#,0.000"},
};

// Refuses text that is empty or only blanks by throwing, so the caller's remaining steps are
// skipped. The message is taken as UTF-8 because it carries accents.
void ExigeTexto(const QString &texto, const char *mensagem)
{
    if (texto.trimmed().isEmpty())
        throw Exception(QString::fromUtf8(mensagem));
}

} // namespace

// The pipeline dereferences the query and the public pointers are taken from the owners, so the
// unique_ptr members must stay declared in this order, ahead of those pointers.
TF_RemessaArmazemDetalheExportar::TF_RemessaArmazemDetalheExportar(TF_RemessaArmazemDetalhe *detalhe)
    : TFilter5(detalhe), Q_Relatorio_(ModuleQuery(remessa::SqlRelatorioRemessa())),
      ppRemessa_(std::make_unique<DataSetPipeline>(*Q_Relatorio_)),
      ppRelRemessaArmazenagem_(std::make_unique<Report>()), Q_Relatorio(Q_Relatorio_.get()),
      ppRelRemessaArmazenagem(ppRelRemessaArmazenagem_.get()), Detalhe_(detalhe)
{
    SetName(QStringLiteral("F_RemessaArmazemDetalheExportar"));
    SetCaption(QStringLiteral("Detalhe Remessa Armazenagem - Exportar"));
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    resize(500, 230);
    Q_Relatorio->Name = QStringLiteral("Q_Relatorio");
    SpeedButton2->SetCaption(QStringLiteral("&Exportar"));
    SpeedButton2->SetHint(QStringLiteral("Confirmar a Exportação"));
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName(QStringLiteral("SaveDialog1"));
    CriaControles();
    MontaRelatorio();
    OnShow = [this](TObject *s) { FormShow(s); };
}

TF_RemessaArmazemDetalheExportar::~TF_RemessaArmazemDetalheExportar()
{
    // Another instance may already have taken the global, so it is cleared only when it still
    // points here.
    if (F_RemessaArmazemDetalheExportar == this)
        F_RemessaArmazemDetalheExportar = nullptr;
}

void TF_RemessaArmazemDetalheExportar::CriaControles()
{
    auto *painel = new TPanel(this, this);
    painel->SetName(QStringLiteral("pnlExportar"));
    painel->SetAlign(alClient);
    painel->SetCaption({});
    rbEnviarEmail = CriaControle<TRadioButton>(this, painel, "rbEnviarEmail", 16, 12, 200, 22);
    rbEnviarEmail->SetCaption(QStringLiteral("Enviar Email"));
    rbEnviarEmail->OnClick = [this](TObject *s) { rbEnviarEmailClick(s); };
    rbSalvarEmArquivo = CriaControle<TRadioButton>(this, painel, "rbSalvarEmArquivo", 16, 38, 200, 22);
    rbSalvarEmArquivo->SetCaption(QStringLiteral("Salvar em arquivo"));
    rbSalvarEmArquivo->OnClick = [this](TObject *s) { rbSalvarEmArquivoClick(s); };
    CriaControle<TLabel>(this, painel, "lblCaminho", 16, 68, 100, 16)->SetCaption(QStringLiteral("Caminho"));
    edtCaminho = CriaControle<TEdit>(this, painel, "edtCaminho", 16, 86, 430, 24);
    edtCaminho->SetReadOnly(true);
    btnCaminho = CriaControle<TSpeedButton>(this, painel, "btnCaminho", 450, 86, 28, 24);
    btnCaminho->SetCaption(QStringLiteral("..."));
    btnCaminho->OnClick = [this](TObject *s) { btnCaminhoClick(s); };
    ggProgresso = CriaControle<TProgressBar>(this, painel, "ggProgresso", 16, 122, 462, 18);
    lblArquivo = CriaControle<TLabel>(this, painel, "lblArquivo", 16, 144, 462, 16);
    lblArquivo->SetCaption({});
}

// Lays the columns side by side from ColunasCaixas, so a new column needs only a new table row, as
// long as the sum of widths still fits the page.
void TF_RemessaArmazemDetalheExportar::MontaRelatorio()
{
    Report &r = *ppRelRemessaArmazenagem;
    r.Main.Pipeline = ppRemessa_.get();
    r.PageHeader.HeightMm = 28;
    lblRemessa_ = remessa::CabecalhoRemessa(r, "Remessa Armazenagem", 0);
    double x = 0;
    for (const ColunaCaixa &c : ColunasCaixas) {
        // The left edge is the sum of the widths before it: 0, 34, 52, 104, 126, 150 and 170 mm,
        // the last column ending at 190.
        const QRectF lugar(x, 0, c.largura, 5);
        const bool peso = QByteArray(c.formato).startsWith('#');
        // The heading shares the value's rectangle moved 22 mm down, so it fills 22 to 27 mm of
        // the 28 mm page header.
        auto *titulo = r.PageHeader.AddLabel(lugar.translated(0, 22), QString::fromUtf8(c.titulo));
        auto *valor =
            r.Main.Detail.AddDataText(lugar, QString::fromLatin1(c.campo), QString::fromLatin1(c.formato));
        if (peso)
            titulo->Alignment = valor->Alignment = Qt::AlignRight | Qt::AlignVCenter;
        x += c.largura;
    }
    remessa::RodapeEmissao(r);
}

void TF_RemessaArmazemDetalheExportar::FormShow(TObject *)
{
    rbEnviarEmail->SetChecked(true);
    // The handler is called directly so that the path controls match the radio button whether or
    // not setting it raises a click.
    rbEnviarEmailClick(rbEnviarEmail);
    vIdRemessaArmazenagem =
        Detalhe_->MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat();
    auto dados = remessa::AbreRemessa(remessa::SqlDadosExportacao(),
                                      {{"ID_REMESSA_ARMAZENAGEM", Variant(vIdRemessaArmazenagem)}});
    // Generation is due when the shipment has no export row or its stored file is empty; otherwise
    // SpeedButton2Click asks the user first.
    vReprocessaArquivo =
        dados->IsEmpty() || dados->FieldByName(QStringLiteral("ARQUIVO_GERADO"))->AsString().isEmpty();
}

// Puts both radio buttons and the path controls into one consistent state. Going back to email
// drops the chosen path, so returning to the file option requires choosing it again.
void TF_RemessaArmazemDetalheExportar::EscolheCaminho(bool arquivo)
{
    rbEnviarEmail->SetChecked(!arquivo);
    rbSalvarEmArquivo->SetChecked(arquivo);
    if (!arquivo)
        edtCaminho->SetText({});
    edtCaminho->SetTabStop(arquivo);
    edtCaminho->SetColor(arquivo ? clWindow : clBtnFace);
    btnCaminho->SetEnabled(arquivo);
    // Focus is moved only if the edit can take it at this moment, since this also runs from code
    // and not just from a click.
    if (arquivo && edtCaminho->CanFocus())
        edtCaminho->SetFocus();
}

void TF_RemessaArmazemDetalheExportar::rbEnviarEmailClick(TObject *)
{
    EscolheCaminho(false);
}

void TF_RemessaArmazemDetalheExportar::rbSalvarEmArquivoClick(TObject *)
{
    EscolheCaminho(true);
}

void TF_RemessaArmazemDetalheExportar::btnCaminhoClick(TObject *)
{
    SaveDialog1->SetFilter(
        QStringLiteral("Arquivos Texto (*.txt)|*.txt|Arquivos Not (*.not)|*.not|Arquivos Arm "
                       "(*.arm)|*.arm|Arquivos Ped (*.ped)|*.ped|Todos Arquivos (*.*)|*.*"));
    SaveDialog1->SetDefaultExt(QStringLiteral("TXT"));
    SaveDialog1->SetInitialDir(QStringLiteral("C:\\"));
    SaveDialog1->SetFileName(QStringLiteral("Remessa_Armazenagem_") +
                             remessa::ChaveRemessa(vIdRemessaArmazenagem) + QStringLiteral(".TXT"));
    // Cancelling the dialog keeps the path chosen earlier.
    if (SaveDialog1->Execute())
        edtCaminho->SetText(SaveDialog1->FileName());
}

// Runs the chosen route and calls the base confirmation only if it finished; any exception skips
// that call.
void TF_RemessaArmazemDetalheExportar::SpeedButton2Click(TObject *sender)
{
    try {
        // Answering No sends the stored file as it is. Answering Yes leaves the flag set, so a
        // retry after an error generates again without asking.
        if (!vReprocessaArquivo &&
            MessageDlg(QStringLiteral("O Arquivo de Remessa já foi gerado. Deseja reprocessar os dados?"),
                       mtConfirmation, mbYesNo) == mrYes)
            vReprocessaArquivo = true;
        if (rbEnviarEmail->Checked())
            EnviaEmailRemessa();
        else
            SalvaArquivoRemessa();
        TFilter5::SpeedButton2Click(sender);
    } catch (const EAbort &) {
        // An abort is a silent cancel, so it must be caught ahead of the general handler, which
        // would show it as an error.
        throw;
    } catch (const std::exception &e) {
        MessageDlg(ExceptionMessage(e), mtError, mbOKOnly);
    }
}

// Generates the shipment's data, reporting progress through three callbacks into the label and the
// bar. With vReprocessaArquivo false it returns at once and the stored data stays in use.
void TF_RemessaArmazemDetalheExportar::GeraDadosRemessa()
{
    if (!vReprocessaArquivo)
        return;
    remessa::Acompanhamento acompanha;
    acompanha.status = [this](const QString &texto) { lblArquivo->SetCaption(texto); };
    acompanha.maximo = [this](int maximo) {
        ggProgresso->SetPosition(0);
        // The bar never gets a zero range: a count of 0 becomes 1, while 250 stays 250.
        ggProgresso->SetMax(std::max(maximo, 1));
    };
    acompanha.avanca = [this] {
        ggProgresso->StepIt();
        // The run blocks the event loop, so pending messages are handled at each step for the bar
        // and label to repaint.
        Application.ProcessMessages();
    };
    remessa::GeraDadosRemessa(vIdRemessaArmazenagem, acompanha);
}

// Saving and mailing both write through here, so the same stored text gives the same bytes either
// way.
void TF_RemessaArmazemDetalheExportar::GravaArquivoGerado(const QString &caminho, const QByteArray &guardado)
{
    remessa::GravaArquivo(caminho, romaneio::AnexoArquivoArmazem(guardado));
}

void TF_RemessaArmazemDetalheExportar::SalvaArquivoRemessa()
{
    GeraDadosRemessa();
    ExigeTexto(edtCaminho->Text(),
               "ATENÇÃO! É necessário informar o caminho para salvar o arquivo. Por favor verifique.");
    // Read after GeraDadosRemessa, so a file generated just now is the one saved.
    auto dados = remessa::AbreRemessa(remessa::SqlDadosExportacao(),
                                      {{"ID_REMESSA_ARMAZENAGEM", Variant(vIdRemessaArmazenagem)}});
    GravaArquivoGerado(edtCaminho->Text().trimmed(),
                       ToAnsi(remessa::ValorOuNulo(*dados, "ARQUIVO_GERADO").ToString()));
    MessageDlg(QStringLiteral("Arquivo salvo com sucesso!"), mtInformation, mbOKOnly);
}

void TF_RemessaArmazemDetalheExportar::EnviaEmailRemessa()
{
    GeraDadosRemessa();
    auto dados = remessa::AbreRemessa(remessa::SqlDadosEmailRemessa(),
                                      {{"ID_REMESSA_ARMAZENAGEM", Variant(vIdRemessaArmazenagem)}});
    // An incomplete mail configuration stops here, before a temporary file is written.
    if (const QString falta = romaneio::FaltaConfiguracaoEmail(*dados); !falta.isEmpty())
        throw Exception(falta);
    const QString chave = remessa::ChaveRemessa(vIdRemessaArmazenagem);
    // The mail takes its attachment by path, so the file is first written to the temporary folder
    // under a name built from the shipment key.
    const QString anexo =
        PastaTemporaria() + QStringLiteral("Remessa_Armazenagem_") + chave + QStringLiteral(".TXT");
    GravaArquivoGerado(anexo, ToAnsi(dados->FieldByName(QStringLiteral("ARQUIVO_GERADO"))->AsString()));
    try {
        // Only the sending is wrapped, so the prefix marks mail failures and not errors in
        // generating or writing the file.
        Enviar(remessa::EmailRemessa(*dados, chave, anexo));
    } catch (const Exception &erro) {
        throw Exception(QStringLiteral("ERRO NO ENVIO DO EMAIL, ERRO : ") + erro.Message());
    }
}

// Works without FormShow having run, which is why it takes the key itself. Errors, including an
// empty result, are thrown to the caller, as there is no handler here.
void TF_RemessaArmazemDetalheExportar::visualizaRelatorioRemessa()
{
    // Forces GeraDadosRemessa past its early return, so the report is built on newly generated
    // data.
    vReprocessaArquivo = true;
    vIdRemessaArmazenagem =
        Detalhe_->MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat();
    GeraDadosRemessa();
    // Closed before the parameter changes, so that Open runs the query for this shipment and not
    // an earlier one.
    Q_Relatorio->Close();
    Q_Relatorio->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->SetAsFloat(vIdRemessaArmazenagem);
    Q_Relatorio->Open();
    if (Q_Relatorio->IsEmpty())
        throw Exception(QStringLiteral("ATENÇÃO! Não Existem dados para Visualização. Por favor verifique."));
    // This header label is not bound to a query field, so it must be filled before each preview.
    lblRemessa_->Text = remessa::ChaveRemessa(vIdRemessaArmazenagem);
    VisualizaRelatorio(ppRelRemessaArmazenagem);
}
