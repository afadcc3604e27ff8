/*
 * Looks up postal codes at a web service, either directly by code or through a search window, and
 * keeps the local city and postal-code tables supplied. In the window, a search fills the
 * in-memory dataset CDS that the grid shows; OK only closes the window, and Pesquisa then passes
 * the current row's code to Consulta. Consulta fills Dados from the service's first answer and has
 * SincronizaTabelas write it to the database. Dados is the shared state between these steps, so
 * SincronizaTabelas needs it filled beforehand. Menu items and the grid's double click are routed
 * through the toolbar buttons.
 */
#include "U_CEP.h"

#include "CadastroSefaz.h"
#include "ControlesJanela.h"
#include "IdentificacaoCliente.h"
#include "WS_CEP.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "SingleWindow.h"
#include "U_RotinasBanco.h"

#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TClientDataSet.h"
#include "TDatabase.h"
#include "TDataSource.h"
#include "TField.h"
#include "TTransaction.h"
#include "cxGrid.h"

#include <QHeaderView>
#include <QRegularExpression>

namespace {

// Top and height are fixed so that the search boxes line up in one row; callers choose only the
// left edge and the width.
TEdit *CaixaCep(TComponent *dono, TWinControl *pai, const char *nome, int left, int width)
{
    auto *caixa = NovoControle<TEdit>(dono, pai, nome, left, 26, width, 25);
    caixa->SetCharCase(ecUpperCase);
    return caixa;
}

TPanel *PainelPesquisaCep(TForm &form)
{
    auto *painel = new TPanel(&form, &form);
    painel->SetName(QStringLiteral("Panel1"));
    painel->SetAlign(alTop);
    // Leaves room for the results band at the foot, which starts at 72 and is 24 high: 72 + 24 =
    // 96.
    painel->SetHeight(96);
    painel->SetColor(clWhite);
    return painel;
}

TSpeedButton *BotaoCep(TForm &form, TToolBar *barra, const char *nome, const char *texto)
{
    TSpeedButton *botao = AddToolButton(form, barra, nome, QString::fromUtf8(texto), {});
    botao->SetWidth(80);
    return botao;
}

// The expected form of a postal code: five digits, "-" and three digits.
bool CepBemFormado(const QString &cep)
{
    // Static, so the pattern is compiled once. "01001-000" passes and "01001000" does not; a match
    // guarantees that the character at index 5 is the hyphen, which Consulta relies on when it
    // removes it.
    static const QRegularExpression forma(QStringLiteral("^\\d{5}-\\d{3}$"));
    return forma.match(cep).hasMatch();
}

// What the service is given to know the module by.
QString HashAutorizacaoCep()
{
    // Both service calls take their hash from here, so the lookup by code and the search by
    // address identify the module in the same way.
    return GeraHashCliente(RetornaIdentificacaoEmpresa() + IdentidadeCliente().PostalCodeService);
}

QString SqlCidadePorNome()
{
    // The state is part of the condition because cities in different states can share a name.
    return QStringLiteral("SELECT ID_CIDADE FROM TELVO_FIN.CIDADE WHERE UF = :UF AND DESCRICAO = :DESCRICAO");
}

QString SqlInsereCidade()
{
    // :ID_CIDADE appears twice, so CODIGO receives the same number as the key and four bound
    // values fill five columns.
    return QStringLiteral(
        "INSERT INTO TELVO_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
        "VALUES (:ID_CIDADE, :ID_CIDADE, :DESCRICAO, :UF, :CODIGO_MUNICIPIO_IBGE)");
}

QString SqlExisteCep()
{
    return QStringLiteral("SELECT 1 FROM TELVO_FIN.CEP WHERE CEP = :CEP");
}

QString SqlInsereCep()
{
    return QStringLiteral("INSERT INTO TELVO_FIN.CEP (CEP, LOGRADOURO, CODIGO_CIDADE, BAIRRO) "
                          "VALUES (:CEP, :LOGRADOURO, :CODIGO_CIDADE, :BAIRRO)");
}

TDatabase &BancoDoModulo()
{
    // The database is looked up on each call and has to be open by then. Through Consulta the
    // exception becomes result 9, but a direct caller of SincronizaTabelas receives it.
    TDatabase *banco = TSession::Default().FindDatabase(ModuleDatabaseName());
    if (!banco)
        throw Exception(QStringLiteral("O banco de dados do módulo não está aberto."));
    return *banco;
}

// The IBGE code of a new city, which must be a number.
double CodigoIbge(const QString &codigo)
{
    bool ok = false;
    // Surrounding blanks are dropped before the conversion, so " 3550308 " gives 3550308. An empty
    // text does not convert and ends in the exception.
    const double numero = codigo.trimmed().toDouble(&ok);
    if (!ok)
        throw Exception(QStringLiteral("O código de município \"%1\" não é um número.").arg(codigo));
    return numero;
}

} // namespace

void TF_CEP::MostraEnderecos(const CepStructArray &enderecos)
{
    TClientDataSet &cds = *CDS;
    // The grid is kept from following each change while the rows are replaced; EnableControls at
    // the end lets it show the finished set.
    cds.DisableControls();
    cds.Close();
    // Recreating the dataset drops the rows of the previous search, so results never add up across
    // searches.
    cds.CreateDataSet();
    for (const CepStruct *endereco : enderecos.Items()) {
        // Null entries are skipped, so the grid can show fewer rows than the answer has items.
        if (!endereco)
            continue;
        cds.Append();
        // The hyphen is needed beyond display: Pesquisa hands this text to Consulta, which rejects
        // a code without it.
        cds.FieldByName(QStringLiteral("Cep"))->SetAsString(cadastro::CepComHifen(endereco->cep()));
        cds.FieldByName(QStringLiteral("Endereco"))->SetAsString(endereco->endereco());
        cds.FieldByName(QStringLiteral("Bairro"))->SetAsString(endereco->bairro());
        cds.FieldByName(QStringLiteral("Municipio"))->SetAsString(endereco->nome_munic());
        cds.FieldByName(QStringLiteral("Uf"))->SetAsString(endereco->uf());
        cds.Post();
    }
    // Leaves the first result as the current row, which is the one OK takes if the user selects no
    // other.
    cds.First();
    cds.EnableControls();
}

// Members are initialized in the order the header declares them, not the order written here. The
// toolbar, panel, grid and popup menu must stay declared before the controls that take them as
// arguments.
TF_CEP::TF_CEP(TComponent *owner)
    : TForm(owner), CDS_(std::make_unique<TClientDataSet>()), DataSource1_(std::make_unique<TDataSource>()),
      CDS(CDS_.get()), DataSource1(DataSource1_.get()), ToolBar1(DialogToolBar(*this)),
      B_OK(BotaoCep(*this, ToolBar1, "B_OK", "&OK")),
      B_Cancela(BotaoCep(*this, ToolBar1, "B_Cancela", "&Cancela")),
      B_Localiza(BotaoCep(*this, ToolBar1, "B_Localiza", "&Localizar")), Panel1(PainelPesquisaCep(*this)),
      Label1(NovoRotulo(this, Panel1, "Label1", QStringLiteral("Município"), 12, 6, 140)),
      edtMunic(CaixaCep(this, Panel1, "edtMunic", 12, 220)),
      Label2(NovoRotulo(this, Panel1, "Label2", QStringLiteral("UF"), 240, 6, 40)),
      edtUf(CaixaCep(this, Panel1, "edtUf", 240, 44)),
      Label3(NovoRotulo(this, Panel1, "Label3", QStringLiteral("Endereço"), 292, 6, 140)),
      edtEnd(CaixaCep(this, Panel1, "edtEnd", 292, 260)),
      Label4(NovoRotulo(this, Panel1, "Label4", QStringLiteral("Bairro"), 560, 6, 140)),
      edtBairro(CaixaCep(this, Panel1, "edtBairro", 560, 128)),
      Label5(NovoRotulo(this, Panel1, "Label5", QStringLiteral("Limitar ao máximo"), 696, 6, 122)),
      spnLimite(NovoControle<TSpinEdit>(this, Panel1, "spnLimite", 696, 26, 90, 25)),
      Label6(NovoControle<TLabel>(this, Panel1, "Label6", 0, 72, 822, 24)), cxGrid1(new TcxGrid(this, this)),
      cxGrid1DBTableView1(new TcxGridDBTableView(cxGrid1, this)), PopupMenu1(new TPopupMenu(this)),
      Pesquisar1(new TMenuItem(this, PopupMenu1)), OK1(new TMenuItem(this, PopupMenu1)),
      Cancela1(new TMenuItem(this, PopupMenu1))
{
    SetName(QStringLiteral("F_CEP"));
    SetCaption(QStringLiteral("Pesquisa CEP"));
    SetPosition(poScreenCenter);
    SetColor(clWhite);
    resize(822, 476);

    // The results' heading sits on a grey band across the panel's foot.
    Label6->SetCaption(QStringLiteral("  Resultados"));
    Label6->SetAlign(alBottom);
    Label6->setAutoFillBackground(true);
    Label6->SetColor(clBtnFace);
    Label6->Font()->SetStyle(fsBold);
    // The starting limit; the user can change it, and B_LocalizaClick sends the current value with
    // the search.
    spnLimite->SetValue(30);

    // These field names are repeated as text in MostraEnderecos, CriaColunas and Pesquisa, so a
    // rename has to reach all of them. Creating the dataset here gives the grid its fields before
    // the first search.
    CDS->FieldDefs->Add(QStringLiteral("Cep"), ftString, 20);
    CDS->FieldDefs->Add(QStringLiteral("Endereco"), ftString, 100);
    CDS->FieldDefs->Add(QStringLiteral("Bairro"), ftString, 100);
    CDS->FieldDefs->Add(QStringLiteral("Municipio"), ftString, 100);
    CDS->FieldDefs->Add(QStringLiteral("Uf"), ftString, 20);
    CDS->CreateDataSet();
    DataSource1->SetDataSet(CDS);
    CriaColunas();
    CriaMenu();

    B_OK->OnClick = [this](TObject *s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject *s) { B_CancelaClick(s); };
    B_Localiza->OnClick = [this](TObject *s) { B_LocalizaClick(s); };
}

// Defined here because the header only forward-declares the dataset and data source, and
// unique_ptr needs their complete types to delete them.
TF_CEP::~TF_CEP() = default;

void TF_CEP::CriaColunas()
{
    cxGrid1->SetName(QStringLiteral("cxGrid1"));
    cxGrid1->SetAlign(alClient);
    cxGrid1->SetPopupMenu(PopupMenu1);
    TcxGridDBTableView *view = cxGrid1DBTableView1;
    view->SetName(QStringLiteral("cxGrid1DBTableView1"));
    view->SetDataSource(DataSource1);
    view->SetEditing(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // campo must match a field of CDS; titulo is only the heading. The widths add up to 780, a
    // little under the window's 822, and automatic width then fits the columns to the grid.
    const struct
    {
        const char *campo;
        const char *titulo;
        int largura;
    } colunas[] = {{"Cep", "CEP", 90},
                   {"Endereco", "Endereco", 300},
                   {"Bairro", "Bairro", 170},
                   {"Municipio", "Municipio", 170},
                   {"Uf", "UF", 50}};
    view->BeginUpdate();
    for (const auto &c : colunas) {
        TcxGridDBColumn *coluna = view->CreateColumn();
        // Gives each column a distinct name, for example "cxGrid1DBTableView1Cep".
        coluna->SetName(QStringLiteral("cxGrid1DBTableView1") + QLatin1String(c.campo));
        coluna->SetFieldName(QLatin1String(c.campo));
        coluna->SetCaption(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
        coluna->SetEditing(false);
    }
    view->SetColumnAutoWidth(true);
    view->EndUpdate();
    view->OnDblClick = [this](TObject *s) { cxGrid1DBTableView1DblClick(s); };
}

void TF_CEP::CriaMenu()
{
    PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
    // The shortcuts give the window its keyboard use: F3 searches, Enter confirms and Escape
    // cancels.
    const struct
    {
        TMenuItem *item;
        const char *nome;
        const char *texto;
        int tecla;
    } itens[] = {{Pesquisar1, "Pesquisar1", "&Localizar", Qt::Key_F3},
                 {OK1, "OK1", "OK", Qt::Key_Return},
                 {Cancela1, "Cancela1", "Cancela", Qt::Key_Escape}};
    for (const auto &i : itens) {
        i.item->SetName(QString::fromLatin1(i.nome));
        i.item->SetCaption(QString::fromUtf8(i.texto));
        i.item->SetShortCut(ShortCut(i.tecla));
    }
    Pesquisar1->OnClick = [this](TObject *s) { Pesquisar1Click(s); };
    OK1->OnClick = [this](TObject *s) { OK1Click(s); };
    Cancela1->OnClick = [this](TObject *s) { Cancela1Click(s); };
}

void TF_CEP::Inicializa()
{
    // Assigning a fresh structure restores the declared defaults: a city key of 0 and empty texts.
    Dados = TDadosCEP();
}

int TF_CEP::Consulta(const QString &pCEP)
{
    try {
        // Clearing comes first so that a malformed or unknown code does not leave the previous
        // address in Dados. A failure while writing the tables still returns 9 with Dados filled,
        // so callers must go by the result.
        Inicializa();
        if (!CepBemFormado(pCEP))
            return -1;
        const std::unique_ptr<IZQHCep> porta = GetIZQHCep(false, QString());
        // The service gets the digits alone: removing one character at index 5 turns "01001-000"
        // into "01001000". The removal works on a copy because pCEP is const.
        const CepStructArray achados =
            porta->ConsultaCep(HashAutorizacaoCep(), QString(pCEP).remove(5, 1), RetornaContextoSessao());
        if (achados.size() == 0)
            return -1;
        // Only the first address counts, even if the answer has several. A null first item is
        // treated as a failure (9), unlike an empty answer (-1).
        const CepStruct *primeiro = achados[0];
        if (!primeiro)
            return 9;
        Dados.CodigoMunicipio = primeiro->cod_munic();
        // The code is stored with its hyphen, the form in which SincronizaTabelas both searches
        // for it and inserts it.
        Dados.CEP = cadastro::CepComHifen(primeiro->cep());
        Dados.Endereco = primeiro->endereco();
        Dados.UF = primeiro->uf();
        Dados.Municipio = primeiro->nome_munic();
        Dados.Bairro = primeiro->bairro();
        SincronizaTabelas();
        return 0;
    } catch (...) {
        // Service, conversion and database exceptions all end here, so the caller learns that the
        // lookup failed but not why.
        return 9;
    }
}

void TF_CEP::SincronizaTabelas()
{
    // Spans the city and the postal code, which refers to the city's key. An exception on the way
    // leaves before Commit is reached.
    TTransaction transacao(BancoDoModulo(), TransactionPolicy::OwnOrSavepoint);
    const Variant cidade = consulta::PrimeiroValor(
        SqlCidadePorNome(), {{"UF", Variant(Dados.UF)}, {"DESCRICAO", Variant(Dados.Municipio)}});
    if (!cidade.IsNull()) {
        // A known city lends its existing key; its stored IBGE code is neither compared nor
        // updated, and a non-numeric code in the answer does not matter here.
        Dados.IDCidade = cidade.ToDouble();
    } else {
        // Converted before the sequence is read, so a code that is not a number stops the work
        // without using up a key.
        const double ibge = CodigoIbge(Dados.CodigoMunicipio);
        Dados.IDCidade = ProximoSequencial(QStringLiteral("TELVO_FIN.SQ_CIDADE"));
        consulta::Executa(SqlInsereCidade(), {{"ID_CIDADE", Variant(Dados.IDCidade)},
                                              {"DESCRICAO", Variant(Dados.Municipio)},
                                              {"UF", Variant(Dados.UF)},
                                              {"CODIGO_MUNICIPIO_IBGE", Variant(ibge)}});
    }
    // Runs after the city step because CODIGO_CIDADE needs IDCidade. A postal code already present
    // keeps its stored street, district and city even if the service now answers otherwise.
    if (!consulta::Existe(SqlExisteCep(), {{"CEP", Variant(Dados.CEP)}}))
        consulta::Executa(SqlInsereCep(), {{"CEP", Variant(Dados.CEP)},
                                           {"LOGRADOURO", Variant(Dados.Endereco)},
                                           {"CODIGO_CIDADE", Variant(Dados.IDCidade)},
                                           {"BAIRRO", Variant(Dados.Bairro)}});
    transacao.Commit();
}

void TF_CEP::B_LocalizaClick(TObject *)
{
    const std::unique_ptr<IZQHCep> porta = GetIZQHCep(false, QString());
    // The service takes street, district, city and state, which is not the order of the boxes on
    // screen. Unlike Consulta, nothing is caught here, so a failed call leaves the handler and the
    // previous rows stay.
    const CepStructArray enderecos =
        porta->ConsultaEndereco(HashAutorizacaoCep(), edtEnd->Text(), edtBairro->Text(), edtMunic->Text(),
                                edtUf->Text(), spnLimite->Value(), RetornaContextoSessao());
    MostraEnderecos(enderecos);
    cxGrid1DBTableView1->setFocus();
}

int TF_CEP::Pesquisa()
{
    // Closing the window in any way other than OK gives -2, which Consulta never returns, so
    // callers can tell it from "not found" and from a failure.
    if (ShowModal() != mrOk)
        return -2;
    // The chosen row is looked up again by its code because the grid's dataset does not hold the
    // municipality code that a new city needs.
    return Consulta(CDS->FieldByName(QStringLiteral("Cep"))->AsString());
}

void TF_CEP::B_OKClick(TObject *)
{
    // Only ends the modal loop; the lookup runs afterwards in Pesquisa, once the window has
    // closed.
    SetModalResult(mrOk);
}

void TF_CEP::B_CancelaClick(TObject *)
{
    SetModalResult(mrCancel);
}

void TF_CEP::cxGrid1DBTableView1DblClick(TObject *)
{
    // Goes through the button, so a double click on a row and OK share one path.
    B_OK->click();
}

void TF_CEP::Pesquisar1Click(TObject *)
{
    B_Localiza->click();
}

void TF_CEP::OK1Click(TObject *)
{
    B_OK->click();
}

void TF_CEP::Cancela1Click(TObject *)
{
    B_Cancela->click();
}
