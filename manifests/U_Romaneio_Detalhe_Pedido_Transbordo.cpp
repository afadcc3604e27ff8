// The transshipment assembly: the showing that chooses between the order
// tabs and the authorised invoices, the two invoice lists with their ticks,
// and the moves of ticked invoices between the master and the
// transshipment manifest, each order with its invoice in one unit.

#include "U_Romaneio_Detalhe_Pedido_Transbordo.h"

#include "FiltroCriteriosMontagem.h"
#include "MontagemComum.h"
#include "RomaneioMontagem.h"
#include "RomaneioMontagemSQL.h"
#include "RomaneioTransbordo.h"
#include "RomaneioTransbordoSQL.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Transbordo.h"
#include "U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"

#include "CriaControle.h"
#include "ModuleQuery.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TAlignLayout.h"
#include "cxGrid.h"

#include <QCoreApplication>

#include <cmath>
#include <vector>

TF_Romaneio_Detalhe_Pedido_Transbordo *F_Romaneio_Detalhe_Pedido_Transbordo = nullptr;

using romaneio::Aba;

namespace {

struct ColunaNota
{
    const char *campo;
    const char *titulo;
    int largura;
};

// The grid columns of both invoice lists, from left to right. SELECIONA has to stay among them:
// CriaListaNotas looks its column up by field name and uses it without a test.
const ColunaNota ColunasNota[] = {
    {"SELECIONA", " ", 28},
    {"SEQUENCIAL_PEDIDO", "Pedido", 70},
    {"DOCUMENTO", "Documento", 80},
    {"ESPECIE", "Espécie", 60},
    {"DATA_EMISSAO", "Emissão", 80},
    {"VALOR_TOTAL", "Valor", 90},
    {"CODIGO_CLIENTE", "Código", 60},
    {"RAZAO_SOCIAL", "Razão Social", 200},
    {"NOME_FANTAZIA", "Nome Fantasia", 140},
    {"ID_SETOR_ENTREGA", "Código", 60},
    {"SETOR_ENTREGA", "Setor de Entrega", 120},
    {"CEP_LOCAL_ENTREGA", "CEP", 80},
    {"ENDERECO_LOCAL_ENTREGA", "Endereço", 200},
    {"BAIRRO_LOCAL_ENTREGA", "Bairro", 110},
    {"CIDADE_LOCAL_ENTREGA", "Cidade", 60},
    {"UF_LOCAL_ENTREGA", "UF", 40},
    {"ID_ESPECIE_COBRANCA", "Código", 60},
    {"DESCRICAO_ESPECIE_COBRANCA", "Espécie de Cobrança", 150},
};

const QString AvisoSemNotaParaTransbordo =
    QStringLiteral("Atenção! É ncessário selecionar ao menos um pedido para realizar o Transbordo.");
const QString AvisoSemNotaParaDesfazer =
    QStringLiteral("Atenção! É ncessário selecionar ao menos um pedido para Desfazer o Transbordo.");

// The ticked rows of an invoice list.
std::vector<romaneio::NotaDoTransbordo> NotasMarcadas(TQuery &lista)
{
    std::vector<romaneio::NotaDoTransbordo> notas;
    // The fields are looked up once; inside ReadRecord they give the values of the record being
    // visited.
    TField *marca = lista.FieldByName(QStringLiteral("SELECIONA"));
    TField *pedido = lista.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"));
    // The invoice key has no column in the grid and is read straight from the query, so the SQL
    // must keep returning it.
    TField *nota = lista.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"));
    // Counted once: the count walks every row.
    for (int registro = 0, n = lista.RecordCount(); registro < n; ++registro)
        lista.ReadRecord(registro, [&] {
            if (marca->AsInteger() == 1)
                notas.push_back({pedido->AsFloat(), nota->AsFloat()});
        });
    return notas;
}

} // namespace

// Both invoice lists run the same SQL; what separates them is the manifest that AbreNotas binds,
// the master for one and the transshipment for the other. No query is opened in this body.
TF_Romaneio_Detalhe_Pedido_Transbordo::TF_Romaneio_Detalhe_Pedido_Transbordo(TComponent *owner)
    : TF_Single_Form(owner), Q_NotasFiscaisAutorizadas_(ModuleQuery(romaneio::SqlNotasTransbordo())),
      DS_NotasFiscaisAutorizadas_(std::make_unique<TDataSource>(Q_NotasFiscaisAutorizadas_.get())),
      Q_NovoRomaneio_(ModuleQuery(romaneio::SqlNotasTransbordo())),
      DS_NovoRomaneio_(std::make_unique<TDataSource>(Q_NovoRomaneio_.get())),
      Q_Carga_(ModuleQuery(romaneio::SqlCargaTransbordo())),
      DS_Carga_(std::make_unique<TDataSource>(Q_Carga_.get())),
      Q_Pedido_Disponivel_(ModuleQuery(romaneio::SqlPedidoDisponivelA())),
      DS_Pedido_Disponivel_(std::make_unique<TDataSource>(Q_Pedido_Disponivel_.get())),
      Q_Pedido_Setor_(ModuleQuery(romaneio::SqlPedidoSetor())),
      DS_Pedido_Setor_(std::make_unique<TDataSource>(Q_Pedido_Setor_.get())),
      Q_NotasFiscaisAutorizadas(Q_NotasFiscaisAutorizadas_.get()),
      DS_NotasFiscaisAutorizadas(DS_NotasFiscaisAutorizadas_.get()), Q_NovoRomaneio(Q_NovoRomaneio_.get()),
      DS_NovoRomaneio(DS_NovoRomaneio_.get()), Q_Carga(Q_Carga_.get()), DS_Carga(DS_Carga_.get()),
      Q_Pedido_Disponivel(Q_Pedido_Disponivel_.get()), DS_Pedido_Disponivel(DS_Pedido_Disponivel_.get()),
      Q_Pedido_Setor(Q_Pedido_Setor_.get()), DS_Pedido_Setor(DS_Pedido_Setor_.get())
{
    SetName(QStringLiteral("F_Romaneio_Detalhe_Pedido_Transbordo"));
    SetCaption(QStringLiteral("Pedidos"));
    SetBounds(0, 0, 1100, 680);
    Q_NotasFiscaisAutorizadas->Name = QStringLiteral("Q_NotasFiscaisAutorizadas");
    Q_NovoRomaneio->Name = QStringLiteral("Q_NovoRomaneio");
    // The field is created by hand to carry a display format: 1234.5 appears with a thousands
    // separator and two decimals. Only the display changes, not the value.
    for (TQuery *lista : {Q_NotasFiscaisAutorizadas, Q_NovoRomaneio})
        lista->CreateField(ftFloat, QStringLiteral("VALOR_TOTAL"), fkData)->DisplayFormat =
            QStringLiteral(",0.00");
    Q_Carga->Name = QStringLiteral("Q_Carga");
    Q_Pedido_Disponivel->Name = QStringLiteral("Q_Pedido_Disponivel");
    Q_Pedido_Setor->Name = QStringLiteral("Q_Pedido_Setor");
    CriaCargaEPaineis();
    PageControl1 = CriaControle<TPageControl>(this, this, "PageControl1", 0, 0, 1100, 680);
    PageControl1->SetAlign(alClient);
    TabSheet1 = Aba(this, PageControl1, "TabSheet1", "Avulso");
    TabSheet2 = Aba(this, PageControl1, "TabSheet2", "Setor Entrega");
    CriaPedidos();
    // Comes last because it adds its tab to the page control made above, behind the two order
    // tabs.
    CriaNotas();
}

TF_Romaneio_Detalhe_Pedido_Transbordo::~TF_Romaneio_Detalhe_Pedido_Transbordo()
{
    // The global is cleared only when it points to this window, so destroying another instance
    // does not lose it.
    if (F_Romaneio_Detalhe_Pedido_Transbordo == this)
        F_Romaneio_Detalhe_Pedido_Transbordo = nullptr;
}

// ---- creation

void TF_Romaneio_Detalhe_Pedido_Transbordo::CriaNotas()
{
    TabNotas = Aba(this, PageControl1, "TabNotas", "Notas Fiscais Autorizadas");
    gbNotasDisponiveis = CriaControle<TGroupBox>(this, TabNotas, "gbNotasDisponiveis", 0, 0, 1090, 320);
    // The height of 320 is provisional; DividePainelNotas gives the upper group half of the tab
    // each time the invoice mode is shown, and the lower group takes the rest.
    gbNotasDisponiveis->SetAlign(alTop);
    gbNotasTransferidas = CriaControle<TGroupBox>(this, TabNotas, "gbNotasTransferidas", 0, 320, 1090, 320);
    gbNotasTransferidas->SetAlign(alClient);
    auto *movimento = CriaControle<TPanel>(this, gbNotasDisponiveis, "pnlMovimento", 0, 0, 1090, 34);
    movimento->SetAlign(alBottom);
    B_AdicionaNovoRomaneio =
        romaneio::BotaoDaAba(this, movimento, "B_AdicionaNovoRomaneio", "&Adiciona", "Adiciona", 420, 110);
    B_RemoveNovoRomaneio =
        romaneio::BotaoDaAba(this, movimento, "B_RemoveNovoRomaneio", "&Remove", "Remove", 536, 110);
    // These buttons work on the list shown above them. They share the panel with the two move
    // buttons, while the transferred invoices get a panel of their own.
    CriaMarcas(movimento, *Q_NotasFiscaisAutorizadas, "Disponiveis", btnMarcarDisponiveis,
               btnDesmarcarDisponiveis, btnInverterDisponiveis);
    auto *marcasTransferidas =
        CriaControle<TPanel>(this, gbNotasTransferidas, "pnlMarcasTransferidas", 0, 0, 1090, 34);
    marcasTransferidas->SetAlign(alBottom);
    CriaMarcas(marcasTransferidas, *Q_NovoRomaneio, "Transferidas", btnMarcarTransferidas,
               btnDesmarcarTransferidas, btnInverterTransferidas);
    grdNotasDisponiveisDBTableView = CriaListaNotas(gbNotasDisponiveis, "grdNotasDisponiveis",
                                                    DS_NotasFiscaisAutorizadas, grdNotasDisponiveis);
    grdNotasTransferidasDBTableView =
        CriaListaNotas(gbNotasTransferidas, "grdNotasTransferidas", DS_NovoRomaneio, grdNotasTransferidas);
    B_AdicionaNovoRomaneio->OnClick = [this](TObject *s) { B_AdicionaNovoRomaneioClick(s); };
    B_RemoveNovoRomaneio->OnClick = [this](TObject *s) { B_RemoveNovoRomaneioClick(s); };
}

TcxGridDBTableView *TF_Romaneio_Detalhe_Pedido_Transbordo::CriaListaNotas(TWinControl *pai, const char *nome,
                                                                          TDataSource *fonte, TcxGrid *&grade)
{
    // The cast relies on the data source already being connected to a TQuery, as both callers'
    // sources are from the constructor on. Besides building the grid, this method changes how that
    // query handles its edits.
    TQuery &lista = static_cast<TQuery &>(*fonte->DataSet());
    // The ticks are the window's: a post keeps them in the list.
    lista.CachedUpdates = true;
    // The handler belongs to the query it refers to, so the captured reference lives as long as
    // the handler does.
    lista.AfterPost = [&lista](TDataSet *) { lista.CommitRecord(); };
    TcxGridDBTableView *v = romaneio::NovaGradeMontagem(this, pai, nome, fonte, grade);
    // Each column starts out read-only; the tick column alone is opened for editing afterwards, as
    // a check box. A column added to ColunasNota is therefore read-only without further work.
    for (const ColunaNota &c : ColunasNota) {
        TcxGridDBColumn *coluna = v->CreateColumn();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetCaption(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
        coluna->SetEditing(false);
    }
    TcxGridDBColumn *marca = v->GetColumnByFieldName(QStringLiteral("SELECIONA"));
    marca->SetEditing(true);
    marca->SetEditor(ekCheckBox);
    // Called once the columns are complete, so the view is not refreshed for each of them.
    v->EndUpdate();
    return v;
}

// Makes the three tick buttons of one list and returns them through the reference parameters. The
// suffix keeps the component names apart: "Disponiveis" gives btnMarcarDisponiveis,
// btnDesmarcarDisponiveis and btnInverterDisponiveis.
void TF_Romaneio_Detalhe_Pedido_Transbordo::CriaMarcas(TWinControl *pai, TQuery &lista, const char *sufixo,
                                                       TSpeedButton *&marca, TSpeedButton *&desmarca,
                                                       TSpeedButton *&inverte)
{
    const QByteArray s(sufixo);
    // The joined name is a temporary that lives until the end of this statement, so its constData
    // pointer is good only during the call.
    marca =
        romaneio::BotaoDaAba(this, pai, ("btnMarcar" + s).constData(), "Todos", "Selecionar Todos", 6, 90);
    desmarca = romaneio::BotaoDaAba(this, pai, ("btnDesmarcar" + s).constData(), "Nenhum", "Desmarcar Todos",
                                    100, 90);
    inverte = romaneio::BotaoDaAba(this, pai, ("btnInverter" + s).constData(), "Inverter", "Inverter Seleção",
                                   194, 90);
    // The handlers keep a reference to the query, not to the grid, so they act on the list's
    // records. The query must outlive the buttons.
    marca->OnClick = [&lista](TObject *) {
        romaneio::AlteraMarcas(lista, "SELECIONA", [](int) { return 1; });
    };
    desmarca->OnClick = [&lista](TObject *) {
        romaneio::AlteraMarcas(lista, "SELECIONA", [](int) { return 0; });
    };
    // A 1 becomes 0 and any other value becomes 1, so the result is 0 or 1 whatever the record
    // held. This matches NotasMarcadas, which counts only a 1 as ticked.
    inverte->OnClick = [&lista](TObject *) {
        romaneio::AlteraMarcas(lista, "SELECIONA", [](int atual) { return atual == 1 ? 0 : 1; });
    };
}

// ---- showing

void TF_Romaneio_Detalhe_Pedido_Transbordo::FormShow(TObject *sender)
{
    // The mode is chosen anew at each showing from the current row of the manifest list:
    // ALTERA_TRANSBORDO above zero opens the invoice lists, zero or less the order tabs.
    TF_Single_Form::FormShow(sender);
    if (F_Romaneio->Q_Romaneio->FieldByName(QStringLiteral("ALTERA_TRANSBORDO"))->AsFloat() <= 0)
        MostraModoPedidos();
    else
        MostraModoNotas();
}

// Turns the window into the invoice view. The order parts are hidden before the panel is divided,
// because the height to be halved depends on the room they give up. The lists are then opened, and
// the captions name the manifest behind each list.
void TF_Romaneio_Detalhe_Pedido_Transbordo::MostraModoNotas()
{
    MostraPartesPedidos(false);
    TabSheet1->SetTabVisible(false);
    TabSheet2->SetTabVisible(false);
    TabNotas->SetTabVisible(true);
    PageControl1->SetActivePage(TabNotas);
    SetCaption(QStringLiteral("Transbordo de Notas Autorizadas"));
    DividePainelNotas();
    AbreNotas();
    // Keys are doubles; fixed notation keeps 1234567 from appearing as "1.23457e+06" in the
    // captions.
    const auto numero = [](double chave) { return QString::number(chave, 'f', 0); };
    gbNotasDisponiveis->SetCaption(QStringLiteral(" Romaneio ") + numero(Mestre()) +
                                   QStringLiteral(" - Notas Fiscais Disponíveis "));
    gbNotasTransferidas->SetCaption(QStringLiteral(" Romaneio ") + numero(Transbordo()) +
                                    QStringLiteral(" (Novo Romaneio) - Notas Transferidas "));
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::DividePainelNotas()
{
    // The order mode's parts were just hidden: the tabs take their room first.
    AlignLayout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::Resize);
    // Halves are rounded away from zero: a tab 641 high gives 320.5 and the upper group gets 321.
    gbNotasDisponiveis->SetHeight(static_cast<int>(std::lround(TabNotas->Height() / 2.0)));
}

// Reads both lists for the manifests current at this moment; it serves the showing as well as the
// end of each transfer. The ticks live in the loaded rows, so after reopening the lists start from
// what the query returns.
void TF_Romaneio_Detalhe_Pedido_Transbordo::AbreNotas()
{
    const std::pair<TQuery *, double> listas[] = {{Q_NotasFiscaisAutorizadas, Mestre()},
                                                  {Q_NovoRomaneio, Transbordo()}};
    for (const auto &[lista, romaneio] : listas) {
        // Closed before the new values are bound, so that Open runs the query again with them.
        lista->Close();
        lista->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Variant(romaneio));
        lista->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Variant(Empresa()));
        lista->Open();
    }
}

// ---- moving invoices

void TF_Romaneio_Detalhe_Pedido_Transbordo::B_AdicionaNovoRomaneioClick(TObject *)
{
    // Moves from master to transshipment. The list passed has to be the one that AbreNotas opened
    // for the source manifest, otherwise the ticked orders would not belong to it.
    Transfere(*Q_NotasFiscaisAutorizadas, Mestre(), Transbordo(), AvisoSemNotaParaTransbordo);
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::B_RemoveNovoRomaneioClick(TObject *)
{
    // The way back: the same routine with list and manifests exchanged, and its own warning.
    Transfere(*Q_NovoRomaneio, Transbordo(), Mestre(), AvisoSemNotaParaDesfazer);
}

// Each ticked order goes with its invoice or not at all; both lists are
// read again however it ends.
void TF_Romaneio_Detalhe_Pedido_Transbordo::Transfere(TQuery &origem, double romaneioOrigem,
                                                      double romaneioDestino, const QString &aviso)
{
    // Posts a row still being edited, so a tick made just before the click is counted.
    origem.CheckBrowseMode();
    // Keys are copied out of the list first, so the moves do not depend on its cursor and the list
    // can be closed and reopened afterwards.
    const std::vector<romaneio::NotaDoTransbordo> notas = NotasMarcadas(origem);
    // With nothing ticked the user gets the caller's warning and the lists are not read again.
    if (notas.empty()) {
        MessageDlg(aviso, mtWarning, mbOKOnly);
        return;
    }
    // One transfer object serves the whole loop. An exception leaves the loop at once: with orders
    // 10, 11 and 12 ticked and 11 refused, 12 is not tried.
    romaneio::ConcluiSempre<romaneio::RecusaMontagem>(
        [&] {
            romaneio::TransferenciaDeNotas transferencia(romaneioOrigem, romaneioDestino);
            for (const romaneio::NotaDoTransbordo &nota : notas)
                transferencia.Transfere(nota);
        },
        [this] { AbreNotas(); });
}

// ---- the manifests

double TF_Romaneio_Detalhe_Pedido_Transbordo::Mestre() const
{
    // Read from the current row of the manifest list at each call and not stored, so moving that
    // list's cursor changes the answer.
    return F_Romaneio->Q_Romaneio->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsFloat();
}

double TF_Romaneio_Detalhe_Pedido_Transbordo::Transbordo() const
{
    // Needs the record window to exist, since the pointer is used without a test, and takes the
    // key from the row its transshipment query stands on.
    return F_Romaneio_Detalhe->Q_RomaneioTransbordo->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))
        ->AsFloat();
}

double TF_Romaneio_Detalhe_Pedido_Transbordo::Empresa() const
{
    // The company of the master is used for both lists, including the one of the transshipment
    // manifest.
    return F_Romaneio->Q_Romaneio->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsFloat();
}

void romaneio::CriaMontagemTransbordo(TF_Romaneio_Detalhe_Transbordo &cabecalho)
{
    // The header window is the owner, and the global has to be set before the hook is called,
    // because the lambda captures nothing and reads it at that time. Each showing uses this same
    // instance, which is why FormShow has to choose the mode again.
    F_Romaneio_Detalhe_Pedido_Transbordo = CreateForm<TF_Romaneio_Detalhe_Pedido_Transbordo>(&cabecalho);
    cabecalho.MontagemTransbordo = [] { F_Romaneio_Detalhe_Pedido_Transbordo->ShowModal(); };
}
