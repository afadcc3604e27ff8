#pragma once

// The tag dialog of re-invoicing: the record window's work list of the
// order's shipped boxes, grouped by product, ticked by the user, with the
// return reason and the customer who receives the re-invoiced goods. Saving
// writes the ticks and has the database make the items.

#include "C_DetailGrid5.h"

class TButton;
class TEdit;
class TLabel;
class TPanel;
class TSpeedButton;
class TcxGrid;
class TcxGridDBTableView;
class TF_BoletimOcorrenciaDetalhe;

class TF_BoletimOcorrenciaDetalheProdutoRefaturamento : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_BoletimOcorrenciaDetalheProdutoRefaturamento(TF_BoletimOcorrenciaDetalhe *detalhe);
    ~TF_BoletimOcorrenciaDetalheProdutoRefaturamento() override;

    TPanel *pnlFiltro = nullptr;
    TEdit *Edt_motivo = nullptr;
    TSpeedButton *b_motivo = nullptr;
    TLabel *Lb_motivo = nullptr;
    TEdit *Edt_Cliente = nullptr;
    TSpeedButton *b_cliente = nullptr;
    TLabel *Lb_Cliente = nullptr;
    TButton *b_SelecionarTodos = nullptr;
    TButton *b_DesmarcarTodos = nullptr;
    TButton *b_InverterSelecao = nullptr;
    TcxGrid *cxGrid1 = nullptr; // the labels to re-invoice; its view cxGrid1DBTableEtiqueta ticks SELECIONADO
    TcxGridDBTableView *cxGrid1DBTableEtiqueta = nullptr;

    // What the record window sets before each opening: the reason and
    // customer with their names, and whether the user may change them.
    void PreparaFiltro(const QString &motivo, const QString &descricaoMotivo, const QString &cliente,
                       const QString &razaoSocial, bool alteravel);

    void FormShow(TObject *sender) override;
    void B_GravaClick(TObject *sender) override;
    void b_SelecionarTodosClick(TObject *sender);
    void b_DesmarcarTodosClick(TObject *sender);
    void b_InverterSelecaoClick(TObject *sender);
    void b_motivoClick(TObject *sender);
    void Edt_motivoExit(TObject *sender);
    void b_clienteClick(TObject *sender);
    void Edt_ClienteExit(TObject *sender);

private:
    void CriaControles();
    void CriaGrade();
    // Every row of the report ticked or not at once, then the list read again.
    void MarcaTodos(int selecionado);
    // The sum of the group's weights, shown in its group row.
    QString SomaDoGrupo(int grupo) const;

    TF_BoletimOcorrenciaDetalhe *Detalhe_;
};

extern TF_BoletimOcorrenciaDetalheProdutoRefaturamento *F_BoletimOcorrenciaDetalheProdutoRefaturamento;
