#pragma once

// What the two assembly windows (a manifest's load and a transshipment
// manifest's load) share with their widgets: the grid columns from a table,
// the row colours, the rows an action works on and the overdue-customer
// check of a candidate or of a whole delivery sector.

#include "RomaneioMontagem.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TComponent;
class TDataSource;
class TForm;
class TQuery;
class TToolBar;
class TcxGrid;
class TGroupBox;
class TSpeedButton;
class TWinControl;
class TcxGridDBTableView;
struct TcxCustomDrawCellArgs;

namespace pedido {
class MomentoDaAcao;
}

namespace romaneio {

class FiltroCriteriosMontagem;

// The hint that follows an empty selection's message.
extern const QString DicaSelecaoCtrl;

// A grid column: its field, caption, width, the lists it shows in (a mask
// of the window's own list flags, 0 for a table of one list) and its
// display format ("" none).
struct ColunaMontagem
{
    const char *campo;
    const char *titulo;
    int largura;
    int listas;
    const char *formato;
};
void AdicionaColunaMontagem(TcxGridDBTableView *v, const ColunaMontagem &c);
// Hidden columns the actions and colours read, unless the grid shows them.
void AdicionaColunasOcultas(TcxGridDBTableView *v, std::initializer_list<const char *> campos);

// A row drawn with CorDaLinhaMontagem: `preferencia` false leaves the
// billing preference out (red or black only), `antecipado` adds the blue.
void ColoreLinhaMontagem(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &a, bool preferencia,
                         bool antecipado);

// A grid filling `parent` (alClient) with its table view over `fonte`,
// named `nome` and `nome`DBTableView, multi-select, left in BeginUpdate.
TcxGridDBTableView *NovaGradeMontagem(TComponent *owner, TWinControl *parent, const char *nome,
                                      TDataSource *fonte, TcxGrid *&grade);

// The assembly's toolbar buttons, wired to the window's handlers.
struct BotoesMontagem
{
    TSpeedButton *adiciona, *remove, *itens, *ordem;
};
BotoesMontagem CriaBotoesMontagem(TForm &janela, TToolBar *barra, std::function<void()> adiciona,
                                  std::function<void()> remove, std::function<void()> itens,
                                  std::function<void()> ordem);

// The same for an assembly window with the buttons and handlers of that
// name.
template <class Janela> void CriaBotoesMontagem(Janela &j)
{
    const BotoesMontagem b = CriaBotoesMontagem(
        j, j.ToolBar1, [&j] { j.b_adicionaClick(j.b_adiciona); }, [&j] { j.b_removeClick(j.b_remove); },
        [&j] { j.B_ItensClick(j.B_Itens); }, [&j] { j.b_ordemClick(j.b_ordem); });
    j.b_adiciona = b.adiciona;
    j.b_remove = b.remove;
    j.B_Itens = b.itens;
    j.b_ordem = b.ordem;
}

// Binds `valor` to the parameter `nome` of `q` when its text has it.
void LigaSeExistir(TQuery &q, const char *nome, const Variant &valor);

// The sector summary's columns, with its hidden keys.
void AdicionaColunasSetor(TcxGridDBTableView *v);

// The dataset records of the selected rows, in selection order; with
// `atualSemSelecao`, the current record when nothing is selected.
std::vector<int> RegistrosSelecionados(TcxGridDBTableView &v, bool atualSemSelecao = false);

// The overdue check of one customer; a confirmation puts the confirming
// user and the time into `usuario` and `data` (`momento`, when given, the
// action's reading of them for a customer who owes nothing).
bool ValidaClienteDaMontagem(TComponent *owner, double cliente, double empresa, QString &usuario,
                             TDateTime &data, pedido::MomentoDaAcao *momento = nullptr);
// A sector row puts on orders of several customers: each is checked, and a
// refusal of any refuses the row.
bool ValidaClientesDoSetor(TComponent *owner, double empresa, double setor, double cidade, QString &usuario,
                           TDateTime &data);

// The legend of the row colours on `parent` from `left`, `width` wide, with
// the holidays button "Feriados" at `botaoLeft` inside it.
TGroupBox *CriaLegendaMontagem(TComponent *owner, TWinControl *parent, int left, int width, int botaoLeft,
                               TSpeedButton *&feriados);

// An error message box with `texto`.
void MostraRecusa(const QString &texto);

// Runs `passos`, then `conclui` however they end; a refusal `Recusa` is
// shown after it as an error, anything else goes on to the error window.
template <class Recusa>
void ConcluiSempre(const std::function<void()> &passos, const std::function<void()> &conclui)
{
    try {
        passos();
    } catch (const Recusa &recusa) {
        conclui();
        MostraRecusa(recusa.Message());
        return;
    } catch (...) {
        conclui();
        throw;
    }
    conclui();
}

// The criteria filter as each showing starts it: on, with the
// configuration's billing-preference default, and run.
void IniciaFiltro(FiltroCriteriosMontagem &filtro);
// The company's typed-order filter (PARAMETROS.FILTRO_DIGITACAO_PEDIDO).
QString FiltroDigitacaoDaEmpresa();

// "&Remove" with nothing selected: says so.
void AvisaSemPedidoParaRemover();
// With orders in `expedidos`, asks whether to take them off anyway.
bool ConfirmaRemocaoDeExpedidos(const QStringList &expedidos);

} // namespace romaneio
