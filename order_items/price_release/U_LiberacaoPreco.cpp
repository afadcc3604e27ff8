/*
 * Lists the price releases of one company and owns the dataset that the record window edits. New,
 * change and delete meet in one click handler, which hands that dataset to the record window. A
 * post from there passes the before-post handler, which either refuses with a message and an abort
 * or completes the row with prices, authority mark and payment condition. The current row of the
 * company query is the shared state: parameters, list and new rows take their company from it, so
 * it must be positioned before they are read.
 */
#include "U_LiberacaoPreco.h"

#include "LiberacaoPrecoSQL.h"
#include "PlanilhaLiberacao.h"
#include "U_LiberacaoPrecoDetalhe.h"

#include "ModuleQuery.h"
#include "Rotinas.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"

#include <cmath>

TF_LiberacaoPreco *F_LiberacaoPreco = nullptr;

// The owning pointers are declared before the public raw ones, and members are built in that
// order, so each query exists when its raw pointer is taken. DS_Empresa_ needs Q_Empresa_ first
// for the same reason.
TF_LiberacaoPreco::TF_LiberacaoPreco(TComponent *owner)
    : TCF_LiberacaoPreco(owner), Q_Empresa_(ModuleQuery(liberacaopreco::SqlEmpresasLiberacao())),
      DS_Empresa_(std::make_unique<TDataSource>(Q_Empresa_.get())),
      Q_Parametros_(ModuleQuery(liberacaopreco::SqlParametrosLiberacao())),
      Q_PermissaoUsuario_(ModuleQuery(liberacaopreco::SqlPermissaoUsuario())), Q_Empresa(Q_Empresa_.get()),
      DS_Empresa(DS_Empresa_.get()), Q_Parametros(Q_Parametros_.get()),
      Q_PermissaoUsuario(Q_PermissaoUsuario_.get())
{
    Q_Empresa->Name = QStringLiteral("Q_Empresa");
    DS_Empresa->Name = QStringLiteral("DS_Empresa");
    Q_Parametros->Name = QStringLiteral("Q_Parametros");
    Q_PermissaoUsuario->Name = QStringLiteral("Q_PermissaoUsuario");

    MainTable->SQL->SetText(liberacaopreco::SqlListaLiberacoes());
    UPD_MainTable->InsertSQL->SetText(liberacaopreco::SqlInsereLiberacao());
    UPD_MainTable->ModifySQL->SetText(liberacaopreco::SqlAlteraLiberacao());
    UPD_MainTable->WhereChanged = true;
    UPD_MainTable->DeleteSQL->SetText(liberacaopreco::SqlExcluiLiberacao());
    // Both handlers capture this, so the destructor takes them off the dataset again.
    MainTable->AfterInsert = [this](TDataSet *d) { MainTableAfterInsert(d); };
    MainTable->BeforePost = [this](TDataSet *d) { MainTableBeforePost(d); };

    DBLookupComboBox1->SetListSource(DS_Empresa);
    DBLookupComboBox1->OnCloseUp = [this](TObject *s) { DBLookupComboBox1CloseUp(s); };
    B_Novo->OnClick = [this](TObject *s) { B_NovoClick(s); };
    // B_NovoClick compares its sender with the three buttons and the grid is none of them, so the
    // double click passes B_Altera to reach the change branch.
    DBGrid1->OnDblClick = [this](TObject *) { B_NovoClick(B_Altera); };
    DBGrid1->OnTitleClick = [this](TColumn *c) { DBGrid1TitleClick(c); };
    SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
    B_Filtro->SetVisible(false);
    Filtro1->SetVisible(false);
}

TF_LiberacaoPreco::~TF_LiberacaoPreco()
{
    // The dataset and the lookup box come from the base class and outlive this class's members.
    // Without these lines they would keep handlers on a half-destroyed form and a list source that
    // is already gone.
    MainTable->AfterInsert = nullptr;
    MainTable->BeforePost = nullptr;
    DBLookupComboBox1->SetListSource(nullptr);
    if (F_LiberacaoPreco == this)
        F_LiberacaoPreco = nullptr;
}

void TF_LiberacaoPreco::FormCreate(TObject *sender)
{
    TCF_LiberacaoPreco::FormCreate(sender);
    // The record window's constructor binds itself to this list's data source, so the base
    // FormCreate runs before it.
    Detalhe_ = CreateForm<TF_LiberacaoPrecoDetalhe>(this, this);
    F_LiberacaoPrecoDetalhe = Detalhe_;
    // AbreParametros binds the current company, which reads as empty while Q_Empresa is closed;
    // hence this order.
    Q_Empresa->Open();
    AbreParametros();
}

void TF_LiberacaoPreco::FormShow(TObject *sender)
{
    TCF_LiberacaoPreco::FormShow(sender);
    // The key is set before the click because B_LocalizaClick positions Q_Empresa by the box's
    // key.
    DBLookupComboBox1->SetKeyValue(EmpresaAtual());
    B_Localiza->Click();
}

void TF_LiberacaoPreco::FormDestroy(TObject *sender)
{
    TCF_LiberacaoPreco::FormDestroy(sender);
    if (Detalhe_) {
        // The global is cleared only if it still points to this list's own window. Detalhe_ is
        // nulled as well, so a second call does nothing and MainTableBeforePost passes no control
        // to focus.
        if (F_LiberacaoPrecoDetalhe == Detalhe_)
            F_LiberacaoPrecoDetalhe = nullptr;
        Detalhe_->Free();
        Detalhe_ = nullptr;
    }
}

// Gives an empty Variant when the companies are closed or there are none; callers bind or store
// that value without a test of their own.
Variant TF_LiberacaoPreco::EmpresaEscolhida() const
{
    if (!Q_Empresa->Active() || Q_Empresa->IsEmpty())
        return {};
    return Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value();
}

// Must run again whenever Q_Empresa moves, or TabelaPrecoDescentralizada goes on answering for the
// previous company.
void TF_LiberacaoPreco::AbreParametros()
{
    Q_Parametros->Close();
    Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))->SetValue(EmpresaEscolhida());
    Q_Parametros->Open();
}

// A closed query, a missing row or a value other than 1 all read as false. The answer chooses
// between two forms of the table statements, and the form for true needs CODIGO_EMPRESA bound as
// well.
bool TF_LiberacaoPreco::TabelaPrecoDescentralizada() const
{
    return Q_Parametros->Active() && !Q_Parametros->IsEmpty() &&
           Q_Parametros->FieldByName(QStringLiteral("tabela_preco_descentralizada"))->AsFloat() == 1;
}

void TF_LiberacaoPreco::B_LocalizaClick(TObject *sender)
{
    TCF_LiberacaoPreco::B_LocalizaClick(sender);
    // The box's key names the company (the order window sets it by key), and
    // the company's own parameters decide how its tables are found.
    const Variant chave = DBLookupComboBox1->KeyValue();
    // An empty key leaves Q_Empresa on the row where it stands.
    if (!chave.IsNull() && Q_Empresa->Active())
        Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), chave);
    // Comes after Locate, since both the parameters and the list below bind the company of the
    // current row.
    AbreParametros();
    MainTable->Close();
    if (!MainTable->Prepared())
        MainTable->Prepare();
    MainTable->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(EmpresaEscolhida());
    MainTable->Open();
}

void TF_LiberacaoPreco::DBLookupComboBox1CloseUp(TObject *sender)
{
    B_LocalizaClick(sender);
}

void TF_LiberacaoPreco::B_NovoClick(TObject *sender)
{
    if (sender == B_Novo) {
        Detalhe_->NovoRegistro(MainTable);
    } else if (sender == B_Altera) {
        Detalhe_->AlteraRegistro(MainTable);
    } else if (sender == B_Exclui) {
        // B_ExcluiClick can bring a deletion here without the button itself being pressed, so its
        // enabled state is tested again.
        if (B_Exclui->Enabled())
            Detalhe_->ExcluiRegistro(MainTable, true, mrNone);
    }
}

void TF_LiberacaoPreco::B_AlteraClick(TObject *)
{
    B_NovoClick(B_Altera);
}

void TF_LiberacaoPreco::B_ExcluiClick(TObject *)
{
    B_NovoClick(B_Exclui);
}

void TF_LiberacaoPreco::DBGrid1TitleClick(TColumn *column)
{
    CliqueTitulo(column);
}

void TF_LiberacaoPreco::SpeedButton1Click(TObject *)
{
    // The sheet is reached through a registered callable; with none registered the button does
    // nothing. The list is reopened after the call so that releases written meanwhile show up.
    const AbrePlanilhaLiberacao &abre = PlanilhaLiberacaoRegistrada();
    if (!abre)
        return;
    abre(this);
    MainTable->Close();
    MainTable->Open();
}

// Runs at each opening and sets the formats anew: 12.5 shows four decimals in a price column and
// two in the commission.
void TF_LiberacaoPreco::MainTableAfterOpen(TDataSet *dataSet)
{
    TCF_LiberacaoPreco::MainTableAfterOpen(dataSet);
    for (const char *campo :
         {"PRECO_ANTERIOR", "PRECO_LIBERADO", "PRECO_CUSTO_ANTERIOR", "PRECO_CUSTO_LIBERADO"})
        dataSet->FieldByName(QString::fromLatin1(campo))->DisplayFormat = QStringLiteral("##,###,##0.0000");
    dataSet->FieldByName(QStringLiteral("COMISSAO"))->DisplayFormat = QStringLiteral("##,###,##0.00");
}

void TF_LiberacaoPreco::MainTableAfterInsert(TDataSet *dataSet)
{
    auto campo = [dataSet](const char *nome) { return dataSet->FieldByName(QString::fromUtf8(nome)); };
    campo("ID_LIBERACAO_PRECO")
        ->SetAsFloat(ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_LIBERACAO_PRECO")));
    campo("CODIGO_EMPRESA")->SetValue(EmpresaEscolhida());
    // Days counts whole days with the time as fraction, so floor keeps the date alone: 45000.75
    // becomes 45000, midnight of the same day.
    campo("Data")->SetAsDateTime(TDateTime(std::floor(DataHoraServidor().Days())));
    // The flags start as a stored 0, not as empty values.
    for (const char *nome : {"ALTERA_COMISSAO", "ALTERA_PRECO_CUSTO", "VENDA_LIBERADA", "REDE"})
        campo(nome)->SetAsFloat(0);
    campo("Usuário Liberação")->SetAsString(UsuarioBanco());
    if (ValorConfiguracao(QStringLiteral("calculo_faturamento")).ToString() == QLatin1String("METODO_C"))
        CopiaUltimaLiberacao(*dataSet);
}

// A new release starts from the company's latest one on a table still in use.
void TF_LiberacaoPreco::CopiaUltimaLiberacao(TDataSet &liberacao)
{
    auto ultima = ModuleQuery(liberacaopreco::SqlListaLiberacoes(true));
    ultima->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(EmpresaEscolhida());
    ultima->Open();
    // Without an earlier release the new one simply keeps its empty fields.
    if (ultima->Eof())
        return;
    // Keys are copied together with the codes and texts shown for them, so the window is
    // consistent without running its checks. Product, prices and date are left out and belong to
    // the new release.
    for (const char *nome : {"CODIGO_REPRESENTANTE", "CODIGO_CLIENTE", "SEQUENCIAL_TABELA_PRECO",
                             "SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_ENTIDADE_REPRESENTANTE",
                             "Representante", "CODIGO_ENTIDADE_CLIENTE", "Cliente", "Número Tabela",
                             "Tabela Preço", "Condição Pagamento", "CODIGO_CONDICAO_PAGAMENTO"}) {
        // Some names carry accents, as in "Número Tabela"; read as Latin-1, each accented letter
        // would turn into two characters and the field would not match.
        const QString n = QString::fromUtf8(nome);
        liberacao.FieldByName(n)->SetValue(ultima->FieldByName(n)->Value());
    }
}

// Abort raises, so this never returns to its caller and the checks in MainTableBeforePost need no
// return after it. Message and focus therefore come first.
void TF_LiberacaoPreco::RecusaGravacao(const QString &mensagem, int tipo, TWinControl *foco)
{
    MessageDlg(mensagem, static_cast<TMsgDlgType>(tipo), mbOKOnly);
    if (foco && foco->CanFocus())
        foco->SetFocus();
    Abort();
}

bool TF_LiberacaoPreco::VerificaAlcadaLiberacao(liberacaopreco::ModoAlcada modo,
                                                std::optional<double> precoAnterior)
{
    using liberacaopreco::ModoAlcada;
    // Nothing typed yet: nothing to judge while the user types.
    if (modo == ModoAlcada::Aviso && MainTable->FieldByName(QStringLiteral("PRECO_LIBERADO"))->IsNull())
        return true;
    // The price handed in wins over the field, because on an insert or a changed product or table
    // the field is replaced only later in the save. With 10 in the field and a fresh table price
    // of 12, the release is judged against 12.
    const double anterior =
        precoAnterior ? *precoAnterior : MainTable->FieldByName(QStringLiteral("PRECO_ANTERIOR"))->AsFloat();
    const double liberado = MainTable->FieldByName(QStringLiteral("PRECO_LIBERADO"))->AsFloat();
    const auto r = liberacaopreco::VerificaAlcadaLiberacao(
        anterior, liberado, liberacaopreco::FonteDoBanco(*Q_PermissaoUsuario, false));
    if (r.Recusada()) {
        MessageDlg(r.aviso, mtWarning, mbOKOnly);
        // In warning mode even a refusal answers true, so the user can go on typing; in save mode
        // the false makes MainTableBeforePost abort.
        return modo == ModoAlcada::Aviso;
    }
    // Only a save writes to the row. It relies on MainTableBeforePost having set the mark to 0
    // just before.
    if (modo == ModoAlcada::Gravacao && r.RegistraUsuario()) {
        MainTable->FieldByName(QStringLiteral("Usuário Liberação"))->SetAsString(UsuarioBanco());
        MainTable->FieldByName(QStringLiteral("LIBERADO_PRECO_FORA_ALCADA"))->SetAsFloat(r.ForaDaAlcada());
    }
    return true;
}

// The checks run in order and the first refusal ends the post. Values set before a later refusal
// stay in the row being edited, so a repeated save must be able to pass through these steps again.
void TF_LiberacaoPreco::MainTableBeforePost(TDataSet *dataSet)
{
    auto campo = [dataSet](const char *nome) { return dataSet->FieldByName(QString::fromUtf8(nome)); };
    // Takes the entity code but asks EntidadeAtiva by id, so the code is translated first. An
    // empty or 0 code counts as not inactive, which lets a release without client or
    // representative through.
    auto entidadeInativa = [](const Variant &codigo) {
        if (ZeroSeNulo(codigo) == 0)
            return false;
        const Variant id = BuscaValor(QStringLiteral("TELVO_VEN.ENTIDADE"), QStringLiteral("id_entidade"),
                                      QStringLiteral("codigo_entidade"), {}, codigo);
        return EntidadeAtiva(id.ToDouble()) == 0;
    };
    if (entidadeInativa(campo("CODIGO_ENTIDADE_CLIENTE")->Value()))
        RecusaGravacao(liberacaopreco::TextoClienteInativo(), mtError);
    if (entidadeInativa(campo("CODIGO_ENTIDADE_REPRESENTANTE")->Value()))
        RecusaGravacao(liberacaopreco::TextoAgenteInativo(), mtError);
    // The key is tested, not the typed code, so a code that was never resolved to a product is
    // refused as well.
    if (campo("SEQUENCIAL_PRODUTO")->IsNull())
        RecusaGravacao(QStringLiteral("Não foi informado o produto. Por favor, verifique!"), mtError,
                       Detalhe_ ? Detalhe_->DBEdit2 : nullptr);
    // An empty price would read as 0 and pass the negative test below, so emptiness is tested on
    // its own. A typed 0 is accepted here.
    if (NuloOuVazio(campo("PRECO_LIBERADO")->Value()))
        RecusaGravacao(QStringLiteral("Não foi informado o Preço Liberado. Por favor, verifique!"), mtError,
                       Detalhe_ ? Detalhe_->DBEdit4 : nullptr);
    // A negative price has no discount percentage against a table price of 0.
    if (campo("PRECO_LIBERADO")->AsFloat() < 0)
        RecusaGravacao(liberacaopreco::TextoPrecoNegativo(), mtError, Detalhe_ ? Detalhe_->DBEdit4 : nullptr);
    // Cleared before the authority check, which writes it only when the user has to be recorded;
    // otherwise a mark from an earlier save would survive a new price.
    campo("LIBERADO_PRECO_FORA_ALCADA")->SetAsFloat(0);
    // The box shows an empty value unticked, and the list reads a stored
    // empty one as ticked: store what the box shows.
    if (campo("VENDA_LIBERADA")->IsNull())
        campo("VENDA_LIBERADA")->SetAsFloat(0);

    // The table price the save stores (step of the refresh below) is the one
    // the discount is judged against.
    const bool inserindo = dataSet->State() == dsInsert;
    // Old values are compared only for a stored release. Changing just its released price or
    // condition keeps the previous price it was saved with.
    const bool mudouIdentidade =
        !inserindo &&
        (campo("SEQUENCIAL_PRODUTO")->Value() != campo("SEQUENCIAL_PRODUTO")->OldValue() ||
         campo("SEQUENCIAL_TABELA_PRECO")->Value() != campo("SEQUENCIAL_TABELA_PRECO")->OldValue());
    std::optional<liberacaopreco::PrecoTabela> precoTabela;
    if (inserindo || mudouIdentidade) {
        // The quantity takes part in the price only when the release varies by unit sold;
        // otherwise 0 is passed, whatever the field holds.
        const double quantidade =
            campo("VARIACAO_UNIDADE_VENDIDA")->AsFloat() == 1 ? campo("PESO_MINIMO_LIBERACAO")->AsFloat() : 0;
        precoTabela = liberacaopreco::PrecoTabelaProduto(
            campo("SEQUENCIAL_TABELA_PRECO")->Value(), campo("SEQUENCIAL_PRODUTO")->Value(),
            campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value(), quantidade);
    }
    // The message was already shown inside, so a bare Abort is enough. When no table price was
    // found, nullopt makes the check fall back on the stored PRECO_ANTERIOR.
    if (!VerificaAlcadaLiberacao(liberacaopreco::ModoAlcada::Gravacao,
                                 precoTabela ? std::optional<double>(precoTabela->preco) : std::nullopt))
        Abort();

    const bool descentralizada = TabelaPrecoDescentralizada();
    // The same flag picks the statement and decides on the company parameter; the two must stay in
    // step.
    auto tabela = ModuleQuery(liberacaopreco::SqlTabelaGravacao(descentralizada));
    tabela->ParamByName(QStringLiteral("NUMERO_TABELA"))->SetAsString(campo("Número Tabela")->AsString());
    if (descentralizada)
        tabela->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(campo("CODIGO_EMPRESA")->Value());
    tabela->Open();
    if (tabela->Eof())
        RecusaGravacao(
            QStringLiteral("Tabela de Preço não existente ou não permitida para a empresa selecionada! "),
            mtError);

    // With no fresh price, both previous prices stay as they are.
    if (precoTabela) {
        campo("PRECO_ANTERIOR")->SetAsFloat(precoTabela->preco);
        campo("PRECO_CUSTO_ANTERIOR")->SetAsFloat(precoTabela->precoCusto);
    }

    auto unica = ModuleQuery(liberacaopreco::SqlTabelaUnica());
    unica->ParamByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))
        ->SetValue(campo("SEQUENCIAL_TABELA_PRECO")->Value());
    unica->Open();
    // A table found by this statement is saved without a condition key, and the permission check
    // is skipped. For other tables the condition must be permitted for this client and table.
    if (!unica->Eof()) {
        campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->Clear();
    } else if (!liberacaopreco::CondicaoPagamentoPermitida(campo("CODIGO_CLIENTE")->Value(),
                                                           campo("SEQUENCIAL_TABELA_PRECO")->Value(),
                                                           campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value())) {
        RecusaGravacao(liberacaopreco::TextoCondicaoNaoPermitida(), mtWarning);
    }

    // An empty quantity reads as 0 and is refused too.
    if (campo("VARIACAO_UNIDADE_VENDIDA")->AsFloat() == 1 && campo("PESO_MINIMO_LIBERACAO")->AsFloat() <= 0)
        RecusaGravacao(
            QStringLiteral("A Tabela de Preço informada exige que seja informado a Quantidade Prevista. "
                           "Por favor verifique."),
            mtError);
}
