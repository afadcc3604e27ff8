/*
 * Builds the widgets and runs the small steps the assembly windows have in common. A grid starts
 * in NovaGradeMontagem, gets its columns from ColunaMontagem entries, and is drawn through
 * ColoreLinhaMontagem, which reads its colours from columns that may be hidden. An action takes
 * its rows from RegistrosSelecionados, puts the customers through the overdue check and reports by
 * message box. No state is kept here between calls: windows, grids, filters and results all come
 * in as arguments.
 */
#include "MontagemComum.h"

#include "FiltroCriteriosMontagem.h"
#include "RomaneioMontagemSQL.h"

#include "ClienteInadimplenteRomaneio.h"
#include "ConsultaModulo.h"
#include "U_RotinasBanco.h"

#include "CriaControle.h"
#include "SingleWindow.h"

#include "ExtCtrls.h"
#include "Dialogs.h"
#include "StdCtrls.h"
#include "TApplication.h"

#include "TDataSet.h"
#include "TQuery.h"
#include "TDataSource.h"
#include "cxGrid.h"

namespace romaneio {

namespace {

// The fourth value is 0 because the sector summary is a single list, with no list flags to choose
// by. The sector and city keys are not here; AdicionaColunasSetor adds them hidden.
const ColunaMontagem ColunasSetor[] = {
    {"NOME_SETOR", "Setor Entrega", 160, 0, ""},
    {"ORDEM", "Ordem", 60, 0, ""},
    {"CODIGO_CIDADE", "Cidade", 70, 0, ""},
    {"NOME_CIDADE", "Nome", 180, 0, ""},
    {"TOTAL_ENTREGAS", "Entregas", 80, 0, "###,###,###"},
    {"QUANTIDADE", "Quantidade", 80, 0, "###,###,###"},
    {"VALOR_TOTAL", "Valor Total", 110, 0, ",0.00"},
    {"PESO", "Peso (Kg)", 110, 0, ",0.00"},
};

const QString TituloAdvertencia = QStringLiteral(".:: Advertência ::.");

} // namespace

// Starts with a carriage return so that it can be appended straight to a message and still begin
// on its own line, as AvisaSemPedidoParaRemover does.
const QString DicaSelecaoCtrl =
    QStringLiteral("\rCaso deseje selecionar vários pedidos, mantenha a tecla \"Ctrl\" "
                   "pressionada e clique nos pedidos desejados.");

// Does not look at `listas`: a window whose table serves several lists has to pick the entries
// before calling. Captions are read as UTF-8 because they may carry accents, field names as
// Latin-1.
void AdicionaColunaMontagem(TcxGridDBTableView *v, const ColunaMontagem &c)
{
    TcxGridDBColumn *coluna = v->CreateColumn();
    coluna->SetFieldName(QString::fromLatin1(c.campo));
    coluna->SetCaption(QString::fromUtf8(c.titulo));
    coluna->SetWidth(c.largura);
    coluna->SetEditing(false);
    // An empty format leaves the column's properties as created. After a direct write to
    // DisplayFormat, PropertiesChanged has to tell the column about it.
    if (*c.formato) {
        coluna->Properties().DisplayFormat = QString::fromLatin1(c.formato);
        coluna->PropertiesChanged();
    }
}

void AdicionaColunasOcultas(TcxGridDBTableView *v, std::initializer_list<const char *> campos)
{
    for (const char *oculto : campos) {
        // A field that already has a column is left as it is, so a visible column is not hidden
        // and a name given twice is added once. This is why the visible columns must be added
        // first.
        if (v->GetColumnByFieldName(QString::fromLatin1(oculto)))
            continue;
        AdicionaColunaMontagem(v, {oculto, oculto, 0, 0, ""});
        v->GetColumnByFieldName(QString::fromLatin1(oculto))->SetVisible(false);
    }
}

void ColoreLinhaMontagem(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &a, bool preferencia,
                         bool antecipado)
{
    // The lookup goes through the grid's columns, not the dataset, so a field needs a column here,
    // even a hidden one, before its value can colour the row.
    auto valor = [&](const char *campo) {
        return a.Value(sender->GetColumnByFieldName(QString::fromLatin1(campo)));
    };
    // PREFERENCIA_FATURAMENTO is read only with `preferencia`, and FATURAMENTO_ANTECIPADO only
    // with `antecipado`, so a grid without those columns passes false. FERIADO_CIDADE is read for
    // any row. A Null Variant stands for the preference left out.
    a.Canvas.FontColor =
        CorDaLinhaMontagem(a.Selected, valor("FERIADO_CIDADE").ToDouble(),
                           preferencia ? valor("PREFERENCIA_FATURAMENTO") : Variant(), TDateTime::Now(),
                           antecipado && valor("FATURAMENTO_ANTECIPADO").ToDouble() == 1);
    if (a.Selected)
        a.Canvas.BrushColor = FundoSelecionadoMontagem();
}

TcxGridDBTableView *NovaGradeMontagem(TComponent *owner, TWinControl *parent, const char *nome,
                                      TDataSource *fonte, TcxGrid *&grade)
{
    grade = CriaControle<TcxGrid>(owner, parent, nome, 0, 0, 400, 200);
    grade->SetAlign(alClient);
    auto *v = new TcxGridDBTableView(grade, owner);
    // With `nome` "gPedidos" the view is called "gPedidosDBTableView". The caller adds its columns
    // and must then call EndUpdate to match the BeginUpdate below.
    v->SetName(QString::fromLatin1(nome) + QStringLiteral("DBTableView"));
    v->BeginUpdate();
    v->SetDataSource(fonte);
    v->SetMultiSelect(true);
    return v;
}

BotoesMontagem CriaBotoesMontagem(TForm &janela, TToolBar *barra, std::function<void()> adiciona,
                                  std::function<void()> remove, std::function<void()> itens,
                                  std::function<void()> ordem)
{
    // A braced list is evaluated left to right, so this order is both the order the buttons are
    // added in and the field order of BotoesMontagem; the two must change together.
    BotoesMontagem b{AddToolButton(janela, barra, "b_adiciona", QStringLiteral("&Adiciona"),
                                   QStringLiteral("Adiciona pedidos à carga")),
                     AddToolButton(janela, barra, "b_remove", QStringLiteral("&Remove"),
                                   QStringLiteral("Remove pedidos da carga")),
                     AddToolButton(janela, barra, "B_Itens", QStringLiteral("&Itens Pedido"),
                                   QStringLiteral("Itens do pedido")),
                     AddToolButton(janela, barra, "b_ordem", QStringLiteral("&Ordem Carregamento"),
                                   QStringLiteral("Ordem de carregamento"))};
    b.itens->SetWidth(96);
    b.ordem->SetWidth(140);
    const std::pair<TSpeedButton *, std::function<void()>> acoes[] = {{b.adiciona, std::move(adiciona)},
                                                                      {b.remove, std::move(remove)},
                                                                      {b.itens, std::move(itens)},
                                                                      {b.ordem, std::move(ordem)}};
    // Each click handler keeps its own copy of the action, since the array is gone when this
    // function returns. The header's template stores the returned buttons in the window
    // afterwards, in time for the first click.
    for (const auto &[botao, acao] : acoes)
        botao->OnClick = [acao = acao](TObject *) { acao(); };
    return b;
}

// Lets a caller bind one set of values to statements that differ in the parameters they use.
void LigaSeExistir(TQuery &q, const char *nome, const Variant &valor)
{
    if (q.Params->FindParam(QString::fromLatin1(nome)))
        q.ParamByName(QString::fromLatin1(nome))->SetValue(valor);
}

void AdicionaColunasSetor(TcxGridDBTableView *v)
{
    for (const ColunaMontagem &c : ColunasSetor)
        AdicionaColunaMontagem(v, c);
    AdicionaColunasOcultas(v, {"ID_SETOR_ENTREGA", "ID_CIDADE"});
}

std::vector<int> RegistrosSelecionados(TcxGridDBTableView &v, bool atualSemSelecao)
{
    std::vector<int> registros = v.SelectedRecords();
    TDataSet *lista = v.DataSource() ? v.DataSource()->DataSet() : nullptr;
    // The fallback needs an open dataset with rows, as otherwise there is no current record to
    // speak of. With nothing selected and record 4 current, the result is {4}, or empty when
    // `atualSemSelecao` is false.
    if (registros.empty() && atualSemSelecao && lista && lista->Active() && !lista->IsEmpty())
        registros.push_back(lista->CurrentRecord());
    return registros;
}

bool ValidaClienteDaMontagem(TComponent *owner, double cliente, double empresa, QString &usuario,
                             TDateTime &data, pedido::MomentoDaAcao *momento)
{
    pedido::InclusaoAutorizada autorizada;
    // On a refusal `usuario` and `data` keep what they held, because they are written after the
    // check has passed.
    if (!pedido::ValidaClienteInadimplenteRomaneio(owner, cliente, empresa, autorizada, momento))
        return false;
    usuario = autorizada.usuario;
    data = autorizada.data;
    return true;
}

bool ValidaClientesDoSetor(TComponent *owner, double empresa, double setor, double cidade, QString &usuario,
                           TDateTime &data)
{
    // Stops at the first refusal, so later customers are not asked about. Each accepted customer
    // overwrites `usuario` and `data`, which end up holding the last one's values; a sector
    // without customers returns true and leaves them untouched.
    for (double cliente : ClientesDoSetor(empresa, setor, cidade))
        if (!ValidaClienteDaMontagem(owner, cliente, empresa, usuario, data))
            return false;
    return true;
}

TGroupBox *CriaLegendaMontagem(TComponent *owner, TWinControl *parent, int left, int width, int botaoLeft,
                               TSpeedButton *&feriados)
{
    auto *legenda = CriaControle<TGroupBox>(owner, parent, "gbLegenda", left, 0, width, 64);
    legenda->SetCaption(QStringLiteral("Legenda"));
    const std::pair<const char *, TColor> legendas[] = {{"Feriado no local de entrega", clRed},
                                                        {"Pref. Fat. maior que data atual", clGreen},
                                                        {"Faturamento Antecipado", clBlue}};
    // The labels start at 18, 33 and 48, and the last ends at 62, just inside the box's height of
    // 64. Another entry would need a taller box.
    int y = 18;
    for (const auto &[texto, cor] : legendas) {
        auto *l = CriaControle<TLabel>(owner, legenda, "", 8, y, botaoLeft - 10, 14);
        l->SetCaption(QString::fromUtf8(texto));
        l->Font()->SetColor(cor);
        y += 15;
    }
    // With `width` 400 and `botaoLeft` 250 the labels run from 8 to 248 and the button from 250 to
    // 390. `width` must exceed `botaoLeft` by more than 10. The click is left for the caller to
    // wire.
    feriados =
        CriaControle<TSpeedButton>(owner, legenda, "b_Feriados", botaoLeft, 22, width - botaoLeft - 10, 30);
    feriados->SetCaption(QStringLiteral("Feriados"));
    feriados->SetHint(QStringLiteral("Exibir Feriados"));
    return legenda;
}

void MostraRecusa(const QString &texto)
{
    MessageDlg(texto, mtError, mbOKOnly);
}

// The search runs last so that it already sees the criteria switch and the billing preference. The
// preference is on when the configuration value is exactly 1.
void IniciaFiltro(FiltroCriteriosMontagem &filtro)
{
    filtro.CheckBox1->SetChecked(true);
    filtro.CheckBox1Click();
    filtro.AplicaPreferencia(ValorConfiguracao(QStringLiteral("FILTRO_PREFERENCIA_FAT_CARGA")).ToDouble() ==
                             1);
    filtro.b_executaClick();
}

QString FiltroDigitacaoDaEmpresa()
{
    return consulta::PrimeiroValor(SqlFiltroDigitacao(), {{"CODIGO_EMPRESA", EmpresaAtual()}}).ToString();
}

void AvisaSemPedidoParaRemover()
{
    Application.MessageBox(QStringLiteral("Selecione pelo menos 1 pedido para ser removido da carga!") +
                               DicaSelecaoCtrl,
                           TituloAdvertencia, MB_ICONWARNING);
}

bool ConfirmaRemocaoDeExpedidos(const QStringList &expedidos)
{
    // An empty list passes without a question. Orders 10 and 12 show as "Existem 2 pedidos" and
    // "Pedidos => 10, 12"; an answer other than Yes counts as a refusal.
    return expedidos.isEmpty() ||
           Application.MessageBox(
               QStringLiteral("Existem %1 pedidos selecionados com situação \"expedido/em "
                              "expedição\".\rPedidos => %2\rDeseja remover esses pedidoS desse "
                              "romaneio?\r\rOBSERVAÇÃO: Retirar esses pedidos não anulará a "
                              "expedição dos mesmos que já se encontra baixado no estoque.")
                   .arg(expedidos.size())
                   .arg(expedidos.join(QStringLiteral(", "))),
               TituloAdvertencia, MB_ICONWARNING | MB_YESNO) == IDYES;
}

} // namespace romaneio
