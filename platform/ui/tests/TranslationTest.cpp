/*
 * Two translation mechanisms are tested here. A TsiLang on each form holds texts in three
 * languages, and a TsiLangDispatcher switches all such forms together; language numbers start at 1
 * and follow the order of the texts in each list. TGridLocalizer instead reads key and text pairs
 * from an ini file with one section per language. The form tests create the dispatcher before the
 * forms, so it also outlives them.
 */
#include "UiExceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "TForm.h"
#include "Translation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A list window's toolbar and menu with their three languages.
struct TranslatedForm
{
    explicit TranslatedForm(const QString &name)
    {
        // Components are found by name, so each must be named before its texts are added:
        // AddCaption throws EInvalidOperation for a name it cannot find.
        form.SetName(name);
        novo = new TSpeedButton(&form);
        novo->SetName("B_Novo");
        novo1 = new TMenuItem(&form, new TPopupMenu(&form));
        novo1->SetName("Novo1");
        lang = new TsiLang(&form);
        lang->AddCaption(name, {"Boletim Ocorrência", "Boletín Ocurrencia", "Incident Report"});
        lang->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
        lang->AddHint("B_Novo", {"Cria um novo registro", "Crea un nuevo registro", "Creates a new record"});
        lang->AddCaption("Novo1", {"Novo", "Nuevo", "New"});
        lang->AddString("IDS_0",
                        {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    }
    // The order is form caption, button caption, button hint, menu caption; the expected lists in
    // the tests depend on it.
    QStringList Captions() const { return {form.Caption(), novo->Caption(), novo->Hint(), novo1->Caption()}; }

    TForm form;
    // The form owns these three, so the pointers are valid as long as the form is and must not be
    // deleted here.
    TSpeedButton *novo;
    TMenuItem *novo1;
    TsiLang *lang;
};

} // namespace

TEST(Translation, SwitchingTheLanguageChangesEveryWindowAtOnce)
{
    TsiLangDispatcher dispatcher;
    ASSERT_EQ(TsiLangDispatcher::Main(), &dispatcher);
    TranslatedForm list("F_Lista");
    TranslatedForm record("F_Registro");
    EXPECT_EQ(list.Captions(), QStringList({"Boletim Ocorrência", "&Novo", "Cria um novo registro", "Novo"}));

    dispatcher.SetActiveLanguage(3);
    EXPECT_EQ(list.Captions(), QStringList({"Incident Report", "&New", "Creates a new record", "New"}));
    // Both forms were given the same texts, so equal captions prove that the switch reached the
    // second one too.
    EXPECT_EQ(record.Captions(), list.Captions());
    EXPECT_EQ(record.lang->GetText("IDS_0"), "Do you delete record?");

    dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(list.novo->Caption(), "&Nuevo");
    // GetText looks the string up in the language active at the call: the same key gave the
    // English text under 3 and gives the Spanish one under 2.
    EXPECT_EQ(list.lang->GetText("IDS_0"), "Desea borrar el registro?");
}

TEST(Translation, WindowCreatedAfterTheSwitchOpensInTheActiveLanguage)
{
    TsiLangDispatcher dispatcher;
    dispatcher.SetActiveLanguage(3);
    // The texts are added after the switch, so they must be applied in the active language as they
    // are registered, with no further call.
    TranslatedForm late("F_Tarde");
    EXPECT_EQ(late.form.Caption(), "Incident Report");
}

TEST(Translation, UnknownLanguageShowsThePortugueseText)
{
    TsiLangDispatcher dispatcher;
    TranslatedForm f("F_X");
    // No list has a seventh text, so the captions fall back to the first one, while LanguageName
    // returns an empty string for that number.
    dispatcher.SetActiveLanguage(7);
    EXPECT_EQ(f.novo->Caption(), "&Novo");
    EXPECT_EQ(dispatcher.LanguageName(1), "Portuguese");
    EXPECT_EQ(dispatcher.LanguageName(3), "English");
    EXPECT_EQ(dispatcher.LanguageName(7), "");
}

TEST(Translation, UnknownTextOrComponentIsAClearError)
{
    // No dispatcher is created here, so both errors are raised without one.
    TranslatedForm f("F_Y");
    EXPECT_THROW(f.lang->GetText("IDS_9"), EInvalidOperation);
    EXPECT_THROW(f.lang->AddCaption("B_Inexistente", {"a", "b", "c"}), EInvalidOperation);
}

TEST(GridLocalizer, UsesTheSecondLanguageOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("traducaodevexpress.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    // The second section must win over the first for the key they share, and the comment line must
    // not cut off the key that follows it.
    file.write("[English]\nsGridGroupByBox=Drag a column header here\n"
               "[Português (Brasil)]\nsGridGroupByBox=Arraste o cabeçalho de uma coluna aqui\n"
               "; comment\nsGridNoDataInfo=<Nenhum dado>\n");
    // Closing flushes the buffered text, so the localizer reads the complete file.
    file.close();

    TGridLocalizer localizer;
    ASSERT_TRUE(localizer.LoadFromFile(path));
    EXPECT_TRUE(localizer.Active());
    EXPECT_EQ(localizer.LanguageName(), "Português (Brasil)");
    EXPECT_EQ(localizer.Text("sGridGroupByBox", "x"), "Arraste o cabeçalho de uma coluna aqui");
    EXPECT_EQ(localizer.Text("sGridNoDataInfo", "x"), "<Nenhum dado>");
    // A key that is not in the file returns the default passed by the caller.
    EXPECT_EQ(localizer.Text("sOutro", "padrão"), "padrão");
}

TEST(GridLocalizer, SingleLanguageFileUsesThatLanguageAndMissingFileIsNoError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("traducaodevexpress.ini");
    TGridLocalizer localizer;
    // A missing file is reported by the return value, not by an exception, and the same localizer
    // can still load the file once it exists.
    EXPECT_FALSE(localizer.LoadFromFile(path));
    EXPECT_FALSE(localizer.Active());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write("[Português]\nsGridNoDataInfo=<Sem dados>\n");
    file.close();
    ASSERT_TRUE(localizer.LoadFromFile(path));
    // With only one section there is no second language to prefer, so the first is used. The empty
    // default would expose a failed lookup.
    EXPECT_EQ(localizer.Text("sGridNoDataInfo", ""), "<Sem dados>");
}
