// A value its control refuses on exit stops the base windows' actions that
// take the focus away first: the dialog's OK, the searches, the print
// base's guarded buttons.

#include "WindowFixture.h"

#include "C_Consult_Form5.h"
#include "C_Filter5.h"
#include "C_Print_Form5.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TClientDataSet.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// A consult or list window whose own search counts the times it ran.
template <class Base> class ComBusca : public Base
{
public:
    // The count goes up after the base's search returns, so an exception thrown there, such as the
    // one from Abort, leaves it unchanged.
    void B_LocalizaClick(TObject *sender) override
    {
        Base::B_LocalizaClick(sender);
        ++Acoes;
    }
    int Acoes = 0;
};
using TF_ConsultaTeste = ComBusca<TF_Consult_Form5>;
using TF_ListaTeste = ComBusca<TF_TesteLista>;

// A descendant binds its own handlers before the base puts its guards in
// their place.
class TF_ImpressaoContada : public TF_Print_Form5
{
public:
    TF_ImpressaoContada()
    {
        B_Visualiza->OnClick = [this](TObject *) { ++Acoes; };
        B_Imprime->OnClick = [this](TObject *) { ++Acoes; };
    }
    int Acoes = 0;
};

// A window of one base, the button of the action and how often it went on.
struct Janela
{
    // Owns the window. The button and the function below point into it and are valid just as long
    // as it lives.
    std::unique_ptr<TForm> Form;
    TSpeedButton *Acao = nullptr;
    // Read anew on each call, so a test can ask before and after a click.
    std::function<int()> Acoes;
};

// The caller names T and passes a lambda without captures that picks the button; such a lambda
// converts to the plain function pointer expected here.
template <class T> Janela Monta(TSpeedButton *(*botao)(T &))
{
    T *form = CreateForm<T>();
    return {std::unique_ptr<TForm>(form), botao(*form), [form] { return form->Acoes; }};
}

// The dialog needs no counter: its OK shows in the modal result. The comparison converts to 0 or
// 1, so the tests can expect the same numbers as from the counting windows.
Janela Filtro()
{
    TFilter5 *form = CreateForm<TFilter5>();
    return {std::unique_ptr<TForm>(form), form->SpeedButton2, [form] { return form->ModalResult() == mrOk; }};
}

struct CasoBase
{
    const char *Nome;
    // A function, not a finished window, because the table is built during static initialisation,
    // when no Qt application object exists yet for widgets. It also gives each test a fresh
    // window.
    Janela (*Cria)();
};

const CasoBase Bases[] = {
    {"Filter5Ok", Filtro},
    {"ConsultLocaliza",
     [] { return Monta<TF_ConsultaTeste>([](TF_ConsultaTeste &f) { return f.B_Localiza; }); }},
    {"ListLocaliza", [] { return Monta<TF_ListaTeste>([](TF_ListaTeste &f) { return f.B_Localiza; }); }},
    {"PrintVisualiza",
     [] { return Monta<TF_ImpressaoContada>([](TF_ImpressaoContada &f) { return f.B_Visualiza; }); }},
    {"PrintImprime",
     [] { return Monta<TF_ImpressaoContada>([](TF_ImpressaoContada &f) { return f.B_Imprime; }); }},
};

class ExitCheck : public WindowFixture, public ::testing::WithParamInterface<CasoBase>
{
protected:
    void Clica(TSpeedButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Selecting everything first makes the typed text replace what is there, as when CERTO follows
    // ERRO. The cast requires a control whose widget is a QLineEdit, such as the edits used below.
    void Digita(TWinControl *control, const QString &text)
    {
        control->SetFocus();
        static_cast<QLineEdit *>(control->Widget())->selectAll();
        TypeText(text);
    }
};

TEST_P(ExitCheck, ARefusedValueStopsTheActionAndKeepsTheFocus)
{
    Janela janela = GetParam().Cria();
    auto *edit = new TEdit(janela.Form.get(), janela.Form.get());
    edit->SetName("E_Valor");
    edit->SetBounds(10, 60, 120, 22);
    int enters = 0;
    edit->OnEnter = [&](TObject *) { ++enters; };
    // Refuses on exit the way a form's handler does: it shows a message, then Abort raises an
    // exception that breaks off the exit without a message of its own.
    edit->OnExit = [edit](TObject *) {
        if (edit->Text() == "ERRO") {
            MessageDlg("Valor recusado", mtWarning, mbOKOnly);
            Abort();
        }
    };
    ShowAndActivate(*janela.Form);
    Digita(edit, "ERRO");
    // Taken after the typing, since giving the edit the focus has already counted as an enter.
    const int entersBefore = enters;

    // The answer is queued before the click, because the message opens inside the click and would
    // wait for a user.
    dialogs.Answer(mrOk);
    Clica(janela.Acao);
    // One text exactly: running the exit check twice for one click would show the message again.
    EXPECT_EQ(dialogs.Texts(), QStringList{"Valor recusado"});
    EXPECT_EQ(janela.Acoes(), 0) << "the action went on after the refusal";
    EXPECT_TRUE(edit->Focused()) << "the value stays for the user to correct";
    EXPECT_EQ(enters, entersBefore) << "no second enter into the control that refused";

    // The same window and button are used again, which shows that a refusal does not block the
    // action for good.
    Digita(edit, "CERTO");
    Clica(janela.Acao);
    EXPECT_EQ(janela.Acoes(), 1);
}

TEST_P(ExitCheck, AFieldThatRefusesTheTypedTextStopsTheActionToo)
{
    // The dataset and its source are declared before the window, so they are destroyed after it
    // and outlive the edit bound to them.
    TClientDataSet dados;
    dados.FieldDefs->Add("QUANTIDADE", ftInteger);
    dados.CreateDataSet();
    dados.Append();
    // The limit sits on the field, not on the control: 50 is above 10 and raises an error, while 5
    // passes. Here the edit has no exit handler of its own.
    dados.FieldByName("QUANTIDADE")->OnValidate = [](TField *f) {
        if (f->AsInteger() > 10)
            throw Exception("Quantidade acima do limite");
    };
    TDataSource fonte;
    fonte.SetDataSet(&dados);

    Janela janela = GetParam().Cria();
    auto *edit = new TDBEdit(janela.Form.get(), janela.Form.get());
    edit->SetBounds(10, 60, 120, 22);
    edit->SetDataSource(&fonte);
    edit->SetDataField("QUANTIDADE");
    ShowAndActivate(*janela.Form);
    Digita(edit, "50");

    // The field's error is shown in a dialog during the click, so its answer has to be ready
    // beforehand.
    dialogs.Answer(mrOk);
    Clica(janela.Acao);
    EXPECT_EQ(janela.Acoes(), 0);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->Text(), "50") << "the text stays for the user to correct";

    Digita(edit, "5");
    Clica(janela.Acao);
    EXPECT_EQ(janela.Acoes(), 1);
    // Shows that leaving the control wrote the accepted text to the field; the test itself neither
    // assigns the value nor posts the record.
    EXPECT_EQ(dados.FieldByName("QUANTIDADE")->AsInteger(), 5);
}

// Names each test after its row, so Nome must be unique and usable as an identifier.
INSTANTIATE_TEST_SUITE_P(Bases, ExitCheck, ::testing::ValuesIn(Bases),
                         [](const auto &info) { return std::string(info.param.Nome); });

} // namespace
