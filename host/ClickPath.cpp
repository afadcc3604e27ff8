#include "ClickPath.h"

#include "HostApplication.h"
#include "StepActions.h"

#include "ComCtrls.h"
#include "DataSetModel.h"
#include "DataTable.h"
#include "Dialogs.h"
#include "TApplication.h"
#include "TDataSet.h"
#include "TForm.h"
#include "UiExceptions.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const QString BoletimKey = QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV");

void Say(const QString &text)
{
    std::printf("boletim-host: %s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// The modal windows shown, each running its own loop; -1 while one of them
// is closing (its result is set and its loop about to end).
int ModalLoopsShown()
{
    int shown = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *form = dynamic_cast<TForm *>(widget); form && form->Modal() && form->isVisible()) {
            if (form->ModalResult() != mrNone)
                return -1;
            ++shown;
        }
    return shown;
}

int LoopLevel()
{
    return int(QThread::currentThread()->loopLevel());
}

// How long a step's consequences may take to settle (a modal window closing
// and the code after it opening the next one) before the path goes on.
constexpr int SettleWaitMs = 10;
constexpr int SettleWaitsAtMost = 500;

bool Offers(const MessageRequest &request, int result)
{
    return std::find(request.buttons.begin(), request.buttons.end(), result) != request.buttons.end();
}

} // namespace

std::optional<std::vector<bool>> ParseAnswers(const QString &text)
{
    std::vector<bool> answers;
    for (const QString &answer : text.split(QLatin1Char(','))) {
        if (answer == QLatin1String("yes"))
            answers.push_back(true);
        else if (answer == QLatin1String("no"))
            answers.push_back(false);
        else
            return std::nullopt;
    }
    return answers;
}

QWidget *ActiveWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    for (QWidget *candidate : QApplication::topLevelWidgets())
        if (candidate->isVisible())
            return candidate;
    return nullptr;
}

// Nobody sits at a headless run: the boxes are answered here.
class ClickPath::Dialogs : public IDialogs
{
public:
    explicit Dialogs(ClickPath &path) : m_path(path) {}

    int Message(const MessageRequest &request) override
    {
        const QString text = DialogText(request.text);
        m_path.m_lastMessage = text;
        if (request.icon == DialogIcon::Error)
            m_path.m_errorShown = true;
        if (!Offers(request, mrYes) || !Offers(request, mrNo)) {
            Say(QStringLiteral("mensagem [%1]: %2").arg(request.caption, text));
            return Offers(request, mrOk) ? mrOk : request.buttons.front();
        }
        if (const std::optional<bool> answer = m_path.NextAnswer()) {
            Say(QStringLiteral("confirmação [%1] respondida com %2: %3")
                    .arg(request.caption, *answer ? QStringLiteral("sim") : QStringLiteral("não"), text));
            return *answer ? mrYes : mrNo;
        }
        // Unanswered: No, which writes nothing; met on the path, it ends the run.
        if (!m_path.m_done)
            m_path.Fail(Unanswered(text));
        return mrNo;
    }

    std::optional<QString> Input(const InputRequest &request) override
    {
        Say(QStringLiteral("entrada [%1] cancelada: %2").arg(request.caption, request.prompt));
        return std::nullopt;
    }

    std::optional<QString> ChooseFile(const FileRequest &request) override
    {
        if (request.save && !request.folder && !m_path.m_options.saveAs.isEmpty()) {
            if (const std::optional<QString> file = m_path.NextSaveAs()) {
                Say(QStringLiteral("salvar como [%1]: %2").arg(request.title, *file));
                return file;
            }
            if (!m_path.m_done)
                m_path.Fail(QStringLiteral("a janela %1 pediu o arquivo a salvar %2, mas --save-as tem só %3")
                                .arg(WindowName(ActiveWindow()))
                                .arg(m_path.m_savedAs + 1)
                                .arg(m_path.m_options.saveAs.size()));
            return std::nullopt;
        }
        Say(QStringLiteral("escolha de arquivo [%1] cancelada").arg(request.title));
        return std::nullopt;
    }

    bool Print(const PrintRequest &) override
    {
        Say(QStringLiteral("impressão cancelada"));
        return false;
    }

private:
    QString Unanswered(const QString &text) const
    {
        const std::size_t given = m_path.m_options.answers.size();
        if (given > 1)
            return QStringLiteral(
                       "a janela %1 pediu a confirmação %2 (\"%3\"), mas --answer tem só %4 respostas")
                .arg(WindowName(ActiveWindow()))
                .arg(m_path.m_answered + 1)
                .arg(text)
                .arg(given);
        return QStringLiteral("a janela %1 pediu confirmação (\"%2\"); responda com --answer yes|no")
            .arg(WindowName(ActiveWindow()), text);
    }

    ClickPath &m_path;
};

ClickPath::ClickPath(ClickPathOptions options, std::function<void()> render,
                     std::function<void()> quitWhenNothingShown)
    : m_options(std::move(options)), m_render(std::move(render)),
      m_quitWhenNothingShown(std::move(quitWhenNothingShown)), m_dialogs(std::make_unique<Dialogs>(*this)),
      m_previousHandler(Application.OnException)
{
    SetDialogs(m_dialogs.get());
    Application.OnException = [this](TObject *, const std::exception &e) {
        Fail(QStringLiteral("a janela %1 levantou um erro: %2")
                 .arg(WindowName(ActiveWindow()), ExceptionMessage(e)));
    };
}

ClickPath::~ClickPath()
{
    Application.SetModalHook(nullptr);
    Application.OnException = m_previousHandler;
    SetDialogs(nullptr);
}

void ClickPath::Later(std::function<void()> action)
{
    QTimer::singleShot(0, &m_context, std::move(action));
}

std::optional<bool> ClickPath::NextAnswer()
{
    const std::vector<bool> &answers = m_options.answers;
    if (answers.size() == 1)
        return answers.front();
    if (m_answered < int(answers.size()))
        return answers[std::size_t(m_answered++)];
    return std::nullopt;
}

std::optional<QString> ClickPath::NextSaveAs()
{
    const QStringList &files = m_options.saveAs;
    if (files.size() == 1)
        return files.front();
    if (m_savedAs < files.size())
        return files[m_savedAs++];
    return std::nullopt;
}

void ClickPath::Start()
{
    if (m_started || m_done)
        return;
    m_started = true;
    // A step that opens a modal window goes on inside that window's loop.
    Application.SetModalHook([this](TForm *) {
        if (!m_waitingForStep)
            return;
        m_waitingForStep = false;
        Continue();
    });
    QWidget *main = ActiveWindow();
    if (!main) {
        Fail(QStringLiteral("nenhuma janela aberta"));
        return;
    }
    m_baseLoopLevel = LoopLevel() - std::max(0, ModalLoopsShown());
    if (m_options.boletim && !SelectBoletim(main))
        return;
    Continue();
}

bool ClickPath::SelectBoletim(QWidget *window)
{
    const double boletim = *m_options.boletim;
    for (TDataTable *grid : window->findChildren<TDataTable *>()) {
        TDataSet *dataSet = grid->Model() ? grid->Model()->DataSet() : nullptr;
        if (WindowOf(grid) != window || !dataSet || !dataSet->Active() || !dataSet->FindField(BoletimKey))
            continue;
        try {
            if (dataSet->Locate(BoletimKey, Variant(boletim)))
                return true;
        } catch (const std::exception &e) {
            Fail(QStringLiteral("a janela %1 levantou um erro: %2")
                     .arg(WindowName(window), ExceptionMessage(e)));
            return false;
        }
        Fail(QStringLiteral("o boletim %1 não está na lista da janela %2")
                 .arg(boletim)
                 .arg(WindowName(window)));
        return false;
    }
    Fail(QStringLiteral("a janela %1 não lista boletins").arg(WindowName(window)));
    return false;
}

void ClickPath::Step(int index)
{
    m_current = index;
    QWidget *window = ActiveWindow();
    if (!window) {
        Fail(QStringLiteral("nenhuma janela aberta"));
        return;
    }
    m_page = nullptr;
    m_next = index + 1;
    m_lastMessage.clear();
    m_errorShown = false;
    m_waitingForStep = true;
    const ClickStep &step = m_options.steps[std::size_t(index)];
    StepOutcome outcome = TakeStep(window, step);
    // A step that opened a modal window went on inside it.
    if (m_done || !m_waitingForStep)
        return;
    m_waitingForStep = false;
    // A typed value the control's check answered with an error box was
    // refused, wherever the check then put the focus.
    if (outcome.problem.isEmpty() && step.kind == ClickStep::Type && m_errorShown)
        outcome = {QStringLiteral("o controle %1 recusou \"%2\"").arg(step.control, step.text), true};
    if (!outcome.problem.isEmpty()) {
        Fail(outcome.refusedExit && !m_lastMessage.isEmpty()
                 ? outcome.problem + QStringLiteral(": ") + m_lastMessage
                 : outcome.problem);
        return;
    }
    m_page = outcome.page;
    // The next step runs once what the step queued has run.
    Later([this] { Continue(); });
}

// A step's consequences have settled when no modal window is closing and
// the code runs from the loop of the topmost one: a window that closed has
// handed over to the code after it, which may have opened the next one.
bool ClickPath::Settled() const
{
    const int shown = ModalLoopsShown();
    if (shown < 0 || LoopLevel() > m_baseLoopLevel + shown)
        return false;
    // Each loop runs inside the handler that started it; deeper than that,
    // a handler is processing events itself and may still open a window.
    return !HostApplication::Counting() || HostApplication::EventDepth() <= LoopLevel();
}

void ClickPath::Continue()
{
    if (m_done)
        return;
    if (!Settled() && m_settleWaits < SettleWaitsAtMost) {
        ++m_settleWaits;
        QTimer::singleShot(SettleWaitMs, &m_context, [this] { Continue(); });
        return;
    }
    m_settleWaits = 0;
    if (auto *page = dynamic_cast<TTabSheet *>(m_page.data());
        page && page->PageControl()->currentWidget() != page) {
        Fail(QStringLiteral("a janela %1 não mudou para a página %2")
                 .arg(WindowName(page->window()), page->objectName()));
        return;
    }
    m_page = nullptr;
    if (m_next >= int(m_options.steps.size()))
        Finish();
    else
        Step(m_next);
}

void ClickPath::Finish()
{
    m_done = true;
    CloseModalWindowsFromNowOn();
    m_render();
    CloseRemaining();
}

// A window that opens once the path is over (one a closing window opens)
// is closed too, so the run always ends.
void ClickPath::CloseModalWindowsFromNowOn()
{
    Application.SetModalHook([this](TForm *form) {
        QPointer<TForm> opened(form);
        form->Close();
        Later([opened] {
            if (opened && opened->isVisible())
                opened->hide();
        });
    });
}

void ClickPath::Fail(const QString &problem)
{
    if (m_failed)
        return;
    std::fprintf(stderr, "boletim-host: %s: %s\n", Where().toLocal8Bit().constData(),
                 problem.toLocal8Bit().constData());
    m_failed = true;
    if (m_done)
        return;
    m_done = true;
    CloseModalWindowsFromNowOn();
    CloseRemaining();
}

// One window at a time, from the top: each close runs in the loop of the
// window below, once the closed one's modal loop has ended. A window that
// stays open after its close is hidden.
void ClickPath::CloseRemaining()
{
    Later([this] {
        QWidget *window = ActiveWindow();
        if (!window) {
            m_quitWhenNothingShown();
            return;
        }
        window->close();
        m_closing = window;
        Later([this] {
            if (m_closing && m_closing->isVisible())
                m_closing->hide();
            CloseRemaining();
        });
    });
}

QString ClickPath::Where() const
{
    if (m_done)
        return QStringLiteral("ao fechar as janelas");
    if (m_current < 0)
        return m_started ? QStringLiteral("ao escolher o boletim")
                         : QStringLiteral("ao abrir a janela principal");
    return QStringLiteral("passo %1 (%2)")
        .arg(m_current + 1)
        .arg(m_options.steps[std::size_t(m_current)].written);
}
