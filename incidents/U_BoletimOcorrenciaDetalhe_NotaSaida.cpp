// The return option of the record window and the sales documents it names:
// the order found from its sales invoice number, and the invoice or coupon
// of a coupon or purchase-return report, typed or searched.

#include "BoletimRegras.h"
#include "BoletimSQL.h"
#include "ModuleQuery.h"
#include "PesquisaNoCampo.h"
#include "ControlesBoletim.h"
#include "U_BoletimOcorrenciaDetalhe.h"

#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "UiTypes.h"

#include <exception>
#include <initializer_list>

// Ties the return option and the invoice box to their handlers. For DBENotaSaida the change and
// exit events work as a pair: a change marks the number as unchecked, and the exit looks it up
// only when so marked.
void TF_BoletimOcorrenciaDetalhe::LigaNotaSaida()
{
    cxDBRadioGroup2->OnClick = [this](TObject *s) { cxDBRadioGroup2Click(s); };
    DBENotaSaida->OnChange = [this](TObject *s) { DBENotaSaidaChange(s); };
    DBENotaSaida->OnExit = [this](TObject *s) { DBENotaSaidaExit(s); };
    DBENotaSaida->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBENotaSaidaKeyDown(s, k, sh); };
    bNotaSaida->OnClick = [this](TObject *s) { bNotaSaidaClick(s); };
}

// --- Return option --------------------------------------------------------------

void TF_BoletimOcorrenciaDetalhe::cxDBRadioGroup2Click(TObject *)
{
    if (!MainTable || !MainTable->Active())
        return;
    const QString opcao = Campo(QStringLiteral("OPCAO_DEVOLUCAO"));
    const bool porPedido = opcao == QLatin1String("P");
    // The dataset must be in edit before the fields below are cleared.
    if (!Editando())
        MainTable->Edit();
    // Whatever the report named belongs to the option left.
    for (const char *coluna : {"NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_PEDIDO"})
        MainTable->FieldByName(QString::fromLatin1(coluna))->Clear();
    HabilitaPar(DBEdit2, SpeedButton2, porPedido);
    for (TControl *c :
         std::initializer_list<TControl *>{edt_notasaida, edtPedidoTransparente, edtNotaTransparente})
        boletim::HabilitaComCor(c, porPedido);
    // The invoice box opens only for an option other than P, and only while the report has no
    // items. With P chosen, the order boxes above are open instead.
    HabilitaPar(DBENotaSaida, bNotaSaida, !porPedido && !TemItens());
    if (porPedido) {
        chk_devolucao_fisica->SetEnabled(true);
    } else {
        // A document sold at the point of sale or returned to a supplier is
        // neither received nor re-invoiced here.
        MainTable->FieldByName(QStringLiteral("GERA_RECEPCAO_FISICA"))->SetAsFloat(0);
        MainTable->FieldByName(QStringLiteral("REFATURAMENTO"))->SetAsFloat(0);
        chk_devolucao_fisica->SetEnabled(false);
        // Option N goes further than the other non-order options: it forces OPERACAO to I, and
        // cxDBRadioGroup1 is closed below so that the value cannot be changed there.
        if (opcao == QLatin1String("N"))
            MainTable->FieldByName(QStringLiteral("OPERACAO"))->SetAsString(QStringLiteral("I"));
    }
    boletim::HabilitaComCor(cxDBRadioGroup1, opcao != QLatin1String("N"));
    AtualizaTravas();
}

// --- Order from a sales invoice number ----------------------------------------------

// Emptied by the window, the box holds nothing the user typed.
void TF_BoletimOcorrenciaDetalhe::LimpaNumeroNota()
{
    // The flag is reset after the clearing, so that edt_notasaidaExit does not take the emptied
    // box for one the user emptied, which would clear the order.
    edt_notasaida->Clear();
    edt_notasaida->SetModified(false);
}

void TF_BoletimOcorrenciaDetalhe::edt_notasaidaExit(TObject *)
{
    // Only a number the user typed names the order: the box also shows the
    // invoice of an order typed by its key, and passing through it must not
    // look that order up again.
    if (MainTable && MainTable->Active() && edt_notasaida->Modified()) {
        // The flag is dropped before the lookup, so leaving the box again without typing does not
        // repeat it.
        edt_notasaida->SetModified(false);
        TField *pedido = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"));
        const QString texto = edt_notasaida->Text().trimmed();
        if (texto.isEmpty()) {
            // An emptied box takes the order away with it, but the record goes into edit only if
            // there is an order to remove.
            if (!pedido->IsNull()) {
                if (!Editando())
                    MainTable->Edit();
                pedido->Clear();
            }
        } else {
            // Text that is not a number goes to the search as a null Variant: "120" is sent as
            // 120, "12a" as null.
            bool numero = false;
            const double nota = texto.toDouble(&numero);
            const double achado =
                pesquisaPedidoNotaSaida(MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value(),
                                        numero ? Variant(nota) : Variant());
            // Zero means that no order was named, either because none matched or because the
            // search window returned no choice. The record has not been put into edit by this
            // method at this point.
            if (achado == 0) {
                MessageDlg(QStringLiteral("Nota de Saída inválida ou não Cadastrada, verifique!"), mtError,
                           mbOKOnly);
                LimpaNumeroNota();
                if (edt_notasaida->CanFocus())
                    edt_notasaida->SetFocus();
                Abort();
            }
            if (!Editando())
                MainTable->Edit();
            // The key is stored first, then the order box's own exit handler is called directly,
            // since the focus never passed through that box.
            pedido->SetAsFloat(achado);
            DBEdit2Exit(DBEdit2);
        }
    }
    alternaCamposPedido();
}

// Returns the order's key, or 0 when there is none. A missing customer does not return at all: the
// box is emptied, the focus goes to DBEdit1 and the call aborts.
double TF_BoletimOcorrenciaDetalhe::pesquisaPedidoNotaSaida(const Variant &codigo_cliente,
                                                            const Variant &nota_saida)
{
    if (codigo_cliente.IsNull()) {
        MessageDlg(QStringLiteral("É necessário informar o cliente antes de informar a Nota de Saída !"),
                   mtError, mbOKOnly);
        LimpaNumeroNota();
        if (DBEdit1->CanFocus())
            DBEdit1->SetFocus();
        Abort();
    }
    // One list serves both statements. OPERACAO joins it only after the count, because the loop
    // below binds every entry to the counting query, while only the search is given that one.
    ParametrosPesquisa parametros{
        {QStringLiteral("CODIGO_EMPRESA"), MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value()},
        {QStringLiteral("CODIGO_CLIENTE"), codigo_cliente},
        {QStringLiteral("DATA"), MainTable->FieldByName(QStringLiteral("DATA"))->Value()},
        {QStringLiteral("NOTA_SAIDA"), nota_saida}};
    auto q = ModuleQuery(boletim::SqlContaPedidosDaNotaSaida());
    for (const auto &[nome, valor] : parametros)
        q->ParamByName(nome)->SetValue(valor);
    q->Open();
    // The counting row also carries an order key, which settles the matter for up to one match.
    // With NOTAS at 1 that key is returned; with NOTAS at 3 the user chooses in the search window.
    if (q->FieldByName(QStringLiteral("NOTAS"))->AsInteger() <= 1) {
        TField *pedido = q->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"));
        return pedido->IsNull() ? 0.0 : pedido->AsFloat();
    }
    parametros.emplace_back(QStringLiteral("OPERACAO"),
                            MainTable->FieldByName(QStringLiteral("OPERACAO"))->Value());
    const Variant escolhido =
        F_PesquisaGlobal5->Open(boletim::SqlPedidosDaNotaSaida(), parametros, 1, 1, 3, pgWordSearch, {});
    return escolhido.IsNull() ? 0.0 : escolhido.ToDouble();
}

// --- Invoice or coupon of the report ----------------------------------------------

double TF_BoletimOcorrenciaDetalhe::pesquisa_nota_saida(const Variant &codigo_empresa,
                                                        const Variant &codigo_cliente,
                                                        const Variant &nota_saida)
{
    return boletim::ChaveNotaSaida({codigo_empresa, codigo_cliente, nota_saida,
                                    MainTable->FieldByName(QStringLiteral("DATA"))->Value().ToDateTime()});
}

void TF_BoletimOcorrenciaDetalhe::DBENotaSaidaChange(TObject *)
{
    // A changed number needs a new lookup, and the mark that several documents share it no longer
    // applies.
    PesquisarNota = true;
    v_nota_duplicada = 0;
}

void TF_BoletimOcorrenciaDetalhe::DBENotaSaidaExit(TObject *)
{
    if (!PesquisarNota || !MainTable || !MainTable->Active())
        return;
    // Cleared before the work starts, so that the focus changes and messages below do not start
    // the same lookup again.
    PesquisarNota = false;
    TField *nota = MainTable->FieldByName(QStringLiteral("NOTA_SAIDA"));
    TField *chave = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"));
    // The header goes into edit only to take a change.
    auto edita = [this] {
        if (!Editando())
            MainTable->Edit();
    };
    auto limpaEFoca = [&] {
        edita();
        nota->Clear();
        if (DBENotaSaida->CanFocus())
            DBENotaSaida->SetFocus();
    };
    try {
        // Without a number the document key must not stay behind. If it is already null, the
        // record is not put into edit.
        if (nota->IsNull()) {
            if (!chave->IsNull()) {
                edita();
                chave->Clear();
            }
            return;
        }
        const Variant empresa = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value();
        TField *cliente = MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"));
        // The count decides the path: 0 reports that nothing was found, 1 looks up the key
        // directly, and 2 or more opens the search.
        const int documentos =
            ContagemNotas_->Conta({empresa, cliente->Value(), nota->Value(),
                                   MainTable->FieldByName(QStringLiteral("DATA"))->Value().ToDateTime()});
        if (documentos >= 2) {
            // The mark makes bNotaSaidaClick limit its search to the typed number, so it must be
            // set before the call.
            v_nota_duplicada = 1;
            bNotaSaidaClick(bNotaSaida);
        } else if (documentos == 1) {
            const double achada = pesquisa_nota_saida(empresa, cliente->Value(), nota->Value());
            // The key is stored only after the document passes this test; otherwise the number is
            // cleared and the box gets the focus back.
            if (boletim::NotaEmitidaOuCupomValido(Variant(achada))) {
                edita();
                chave->SetAsFloat(achada);
            } else {
                MessageDlg(QStringLiteral(
                               "Nota Fiscal não está Autorizada ou em Contingência. Por favor, verifique."),
                           mtError, mbOKOnly);
                limpaEFoca();
            }
        } else {
            MessageDlg(
                QStringLiteral("Nota de Saída não encontrada, não pertence ao Cliente Padrão ou Cliente ") +
                    cliente->AsString() + QStringLiteral("!"),
                mtError, mbOKOnly);
            limpaEFoca();
        }
    } catch (const EAbort &) {
        // Abort is passed on, such as the one bNotaSaidaClick raises for a missing customer. It
        // must be caught ahead of the general handler, which clears the fields and ends quietly.
        throw;
    } catch (const std::exception &) {
        // A failed lookup leaves no document named, and says nothing more.
        edita();
        nota->Clear();
        chave->Clear();
    }
}

void TF_BoletimOcorrenciaDetalhe::DBENotaSaidaKeyDown(TObject *, int &key, TShiftState)
{
    ClicaComF3(key, bNotaSaida);
}

void TF_BoletimOcorrenciaDetalhe::bNotaSaidaClick(TObject *)
{
    // The enabled state is tested here because DBENotaSaidaExit also calls this method directly,
    // without a click on the button.
    if (!bNotaSaida->Enabled() || !MainTable || !MainTable->Active())
        return;
    if (DBENotaSaida->CanFocus())
        DBENotaSaida->SetFocus();
    TField *nota = MainTable->FieldByName(QStringLiteral("NOTA_SAIDA"));
    const Variant cliente = MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value();
    if (cliente.IsNull()) {
        MessageDlg(QStringLiteral("É necessário informar o cliente antes de selecionar a Nota de Saída!"),
                   mtError, mbOKOnly);
        if (!Editando())
            MainTable->Edit();
        nota->Clear();
        if (DBEdit1->CanFocus())
            DBEdit1->SetFocus();
        Abort();
    }
    // One flag picks both the statement and its parameters: NOTA_SAIDA is added only when the
    // search is by number, and the two must stay in step.
    const bool doNumero = v_nota_duplicada == 1;
    ParametrosPesquisa parametros{
        {QStringLiteral("CODIGO_EMPRESA"), MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value()},
        {QStringLiteral("CODIGO_CLIENTE"), cliente},
        {QStringLiteral("DATA"), MainTable->FieldByName(QStringLiteral("DATA"))->Value()}};
    if (doNumero)
        parametros.emplace_back(QStringLiteral("NOTA_SAIDA"), nota->Value());
    const Variant escolhida = F_PesquisaGlobal5->Open(boletim::SqlPesquisaNotasSaida(doNumero), parametros, 4,
                                                      3, 3, pgWordSearch, {});
    // With nothing chosen, the record keeps its number and key as they were.
    if (escolhida.IsNull())
        return;
    if (!Editando())
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"))->SetValue(escolhida);
    v_nota_duplicada = 0;
    // The number is read back from the chosen key, so the two fields name the same document even
    // when the search was not started from a typed number.
    nota->SetValue(BuscaValor(QStringLiteral("TELVO_MAT.NOTA_SAIDA"), QStringLiteral("NOTA_SAIDA"),
                              QStringLiteral("SEQUENCIAL_NOTA_SAIDA"), {}, escolhida));
    // This must follow the writing of the number, since a change in the box sets the flag again.
    // With it false, the exit handler called next returns at its first test; otherwise a number
    // shared by two documents would be counted again and reopen the search.
    PesquisarNota = false;
    DBENotaSaidaExit(DBENotaSaida);
}
