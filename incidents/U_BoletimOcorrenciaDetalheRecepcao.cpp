/*
 * Asks for a destination and a warehouse and lets the dialog be confirmed only when both codes are
 * found. Each code box has a search button, also reached by F3, and an exit handler that looks the
 * code up and shows its name. The OK handler calls the same two exit handlers again, so their
 * Abort is what stops a bad confirmation. CodigoEmpresa must be set by the caller before the
 * warehouse is searched or checked, because both statements take it as a parameter.
 */
#include "U_BoletimOcorrenciaDetalheRecepcao.h"

#include "BoletimRecepcaoSQL.h"
#include "CriaControle.h"
#include "PesquisaNoCampo.h"

#include "Conversions.h"
#include "ModuleQuery.h"
#include "U_PesquisaGlobal5.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

TF_BoletimOcorrenciaDetalheRecepcao *F_BoletimOcorrenciaDetalheRecepcao = nullptr;

namespace {

// The controls of a row that the form keeps. The caption label is not among them, since it is set
// once and never changed.
struct LinhaRecepcao
{
    TEdit *edit;
    TSpeedButton *botao;
    TLabel *nome;
};

// Places the caption at topo and the edit and button 18 pixels below it. The rows at 8 and 58
// therefore have their edits at 26 and 76.
LinhaRecepcao CriaLinhaRecepcao(TF_BoletimOcorrenciaDetalheRecepcao *form, TWinControl *painel,
                                const QString &titulo, const char *edit, const char *botao, const char *nome,
                                int topo)
{
    auto *rotulo = CriaControle<TLabel>(form, painel, "", 12, topo, 100, 16);
    rotulo->SetName({});
    rotulo->SetCaption(titulo);
    // A braced list is evaluated from left to right, so the edit is created before its button and
    // the button before the name label.
    LinhaRecepcao l{CriaControle<TEdit>(form, painel, edit, 12, topo + 18, 80, 22),
                    CriaControle<TSpeedButton>(form, painel, botao, 94, topo + 18, 24, 22),
                    CriaControle<TLabel>(form, painel, nome, 124, topo + 21, 280, 16)};
    l.botao->SetCaption(QStringLiteral("..."));
    l.nome->SetCaption({});
    return l;
}

} // namespace

TF_BoletimOcorrenciaDetalheRecepcao::TF_BoletimOcorrenciaDetalheRecepcao(TComponent *owner) : TFilter5(owner)
{
    SetName(QStringLiteral("F_BoletimOcorrenciaDetalheRecepcao"));
    SetCaption(QStringLiteral("Boletim Ocorrência Detalhe Recepção Física"));
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    resize(420, 170);
    auto *painel = new TPanel(this, this);
    painel->SetName(QStringLiteral("pnlRecepcao"));
    painel->SetAlign(alClient);
    painel->SetCaption({});
    const LinhaRecepcao destino = CriaLinhaRecepcao(this, painel, QStringLiteral("Destino"), "EdtDestino",
                                                    "BtnDestino", "LblDestino", 8);
    const LinhaRecepcao almoxarifado =
        CriaLinhaRecepcao(this, painel, QStringLiteral("Almoxarifado"), "edtAlmoxarifado", "btnAlmoxarifado",
                          "lblAlmoxarifado", 58);
    EdtDestino = destino.edit;
    BtnDestino = destino.botao;
    LblDestino = destino.nome;
    edtAlmoxarifado = almoxarifado.edit;
    btnAlmoxarifado = almoxarifado.botao;
    lblAlmoxarifado = almoxarifado.nome;

    BtnDestino->OnClick = [this](TObject *s) { BtnDestinoClick(s); };
    btnAlmoxarifado->OnClick = [this](TObject *s) { btnAlmoxarifadoClick(s); };
    EdtDestino->OnExit = [this](TObject *s) { EdtDestinoExit(s); };
    edtAlmoxarifado->OnExit = [this](TObject *s) { edtAlmoxarifadoExit(s); };
    EdtDestino->OnKeyDown = [this](TObject *, int &key, TShiftState) { ClicaComF3(key, BtnDestino); };
    edtAlmoxarifado->OnKeyDown = [this](TObject *, int &key, TShiftState) {
        ClicaComF3(key, btnAlmoxarifado);
    };
    SetActiveControl(EdtDestino);
}

void TF_BoletimOcorrenciaDetalheRecepcao::BtnDestinoClick(TObject *)
{
    PesquisaNoCampo(EdtDestino, boletim::SqlPesquisaDestino(), {}, 2, 1, 1, QStringLiteral("Código"),
                    [this] { EdtDestinoExit(EdtDestino); });
}

void TF_BoletimOcorrenciaDetalheRecepcao::btnAlmoxarifadoClick(TObject *)
{
    // The company is read at the moment of the click, so a value set after construction is the one
    // used.
    PesquisaNoCampo(edtAlmoxarifado, boletim::SqlPesquisaAlmoxarifado(),
                    {{QStringLiteral("CODIGO_EMPRESA"), CodigoEmpresa}}, 3, 1, 1, {},
                    [this] { edtAlmoxarifadoExit(edtAlmoxarifado); });
}

void TF_BoletimOcorrenciaDetalheRecepcao::EdtDestinoExit(TObject *)
{
    // Without this test the refusal below would run again from inside its own SetFocus and show
    // its message twice.
    if (RecusandoDestino_)
        return;
    const QString texto = EdtDestino->Text().trimmed();
    // An empty box may be left freely; only the confirmation insists on a value.
    if (texto.isEmpty()) {
        LblDestino->SetCaption({});
        return;
    }
    auto q = ModuleQuery(boletim::SqlDestino());
    // Text that is not a number is looked up as -1, so it takes the same path as an unknown code.
    q->ParamByName(QStringLiteral("ID_DESTINO_RECEPCAO_PRODUTO"))->SetAsFloat(StrToFloatDef(texto, -1));
    q->Open();
    if (q->IsEmpty()) {
        LblDestino->SetCaption({});
        MessageDlg(QStringLiteral("Atenção! Destino não cadastrado ou inativo no sistema"), mtError,
                   mbOKOnly);
        // Moving the focus leaves this edit again: that exit has nothing more to say.
        RecusandoDestino_ = true;
        // The focus goes on to the warehouse and the refused text stays in the box, so the
        // confirmation will check it again.
        edtAlmoxarifado->SetFocus();
        RecusandoDestino_ = false;
        Abort();
    }
    LblDestino->SetCaption(q->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
}

void TF_BoletimOcorrenciaDetalheRecepcao::edtAlmoxarifadoExit(TObject *)
{
    const QString texto = edtAlmoxarifado->Text().trimmed();
    if (texto.isEmpty()) {
        lblAlmoxarifado->SetCaption({});
        return;
    }
    auto q = ModuleQuery(boletim::SqlAlmoxarifado());
    q->ParamByName(QStringLiteral("CODIGO_ALMOXARIFADO"))->SetAsFloat(StrToFloatDef(texto, -1));
    // The code is looked up together with the company, so a warehouse found only under another
    // company is refused like an unknown one.
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(CodigoEmpresa);
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg(QStringLiteral("Atenção! Almoxarifado não cadastrado ou inativo no sistema! "), mtError,
                   mbOKOnly);
        lblAlmoxarifado->SetCaption({});
        // Unlike the destination, the refused code is erased, so leaving the box again finds it
        // empty and returns quietly.
        edtAlmoxarifado->SetText({});
        Abort();
    }
    lblAlmoxarifado->SetCaption(q->FieldByName(QStringLiteral("NOME"))->AsString());
}

// Confirms the dialog. A speed button does not take the focus, so the box being typed in may not
// have had its exit yet; both exits are therefore called here by hand.
void TF_BoletimOcorrenciaDetalheRecepcao::SpeedButton2Click(TObject *sender)
{
    if (EdtDestino->Text().trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("É necessário informar o Destino da Devolução!"), mtError, mbOKOnly);
        EdtDestino->SetFocus();
        Abort();
    }
    EdtDestinoExit(EdtDestino);
    if (edtAlmoxarifado->Text().trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("É necessário informar o Almoxarifado!"), mtError, mbOKOnly);
        edtAlmoxarifado->SetFocus();
        Abort();
    }
    edtAlmoxarifadoExit(edtAlmoxarifado);
    // Reached only when both codes were found, because each refusal above leaves through Abort.
    TFilter5::SpeedButton2Click(sender);
}
