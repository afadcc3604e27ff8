#include "ClickPath.h"

#include "ComCtrls.h"
#include "DataSetModel.h"
#include "DataTable.h"
#include "Dialogs.h"
#include "Menus.h"
#include "TApplication.h"
#include "TDataSet.h"
#include "TForm.h"
#include "UiExceptions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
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

QString WindowName(const QWidget *window)
{
    if (!window)
        return QStringLiteral("(nenhuma)");
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle());
}

// The window an object belongs to: a widget's window, or the window of the
// nearest widget above a non-widget component (a menu item).
const QWidget *WindowOf(const QObject *object)
{
    for (; object; object = object->parent())
        if (auto *widget = qobject_cast<const QWidget *>(object))
            return widget->window();
    return nullptr;
}

// The controls a step can name, of this window only (not of the windows it
// owns).
QObject *FindControl(QWidget *window, const QString &name)
{
    for (QObject *object : window->findChildren<QObject *>()) {
        if (object->objectName().compare(name, Qt::CaseInsensitive) != 0 || WindowOf(object) != window)
            continue;
        if (qobject_cast<QAbstractButton *>(object) || dynamic_cast<TMenuItem *>(object) ||
            dynamic_cast<TTabSheet *>(object))
            return object;
    }
    return nullptr;
}

// Why a user could not act on the control; empty when they can.
QString Unusable(QObject *control)
{
    bool enabled = true, visible = true;
    if (auto *sheet = dynamic_cast<TTabSheet *>(control)) {
        enabled = sheet->isEnabled() && sheet->PageControl()->isEnabled();
        visible = sheet->TabVisible() && sheet->PageControl()->isVisible();
    } else if (auto *item = dynamic_cast<TMenuItem *>(control)) {
        enabled = item->Enabled();
        visible = item->Visible();
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        enabled = button->isEnabled();
        visible = button->isVisible();
    }
    if (!visible)
        return QStringLiteral("não está visível");
    if (!enabled)
        return QStringLiteral("está desabilitado");
    return {};
}

// A click on the page's tab, as the user makes it: the page control's
// OnChanging may refuse the change.
void ClickTab(TTabSheet *sheet)
{
    QTabBar *bar = sheet->PageControl()->tabBar();
    const QPointF at = bar->tabRect(sheet->PageControl()->indexOf(sheet)).center();
    const QPointF global = bar->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

void Act(QObject *control)
{
    if (auto *sheet = dynamic_cast<TTabSheet *>(control))
        ClickTab(sheet);
    else if (auto *item = dynamic_cast<TMenuItem *>(control))
        item->Action()->trigger();
    else
        qobject_cast<QAbstractButton *>(control)->click();
}

bool Offers(const MessageRequest &request, int result)
{
    return std::find(request.buttons.begin(), request.buttons.end(), result) != request.buttons.end();
}

} // namespace

std::optional<QStringList> ParseClickPath(const QString &text, QString &error)
{
    const QStringList steps = text.split(QLatin1Char('/'));
    for (int i = 0; i < steps.size(); ++i)
        if (steps[i].trimmed().isEmpty()) {
            error = QStringLiteral("o passo %1 de --click \"%2\" está vazio").arg(i + 1).arg(text);
            return std::nullopt;
        }
    return steps;
}

std::optional<bool> ParseAnswer(const QString &text)
{
    if (text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("no"))
        return false;
    return std::nullopt;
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
        if (!Offers(request, mrYes) || !Offers(request, mrNo)) {
            Say(QStringLiteral("mensagem [%1]: %2").arg(request.caption, text));
            return Offers(request, mrOk) ? mrOk : request.buttons.front();
        }
        if (const std::optional<bool> answer = m_path.m_options.answer) {
            Say(QStringLiteral("confirmação [%1] respondida com %2: %3")
                    .arg(request.caption, *answer ? QStringLiteral("sim") : QStringLiteral("não"), text));
            return *answer ? mrYes : mrNo;
        }
        // Unanswered: No, which writes nothing; met on the path, it ends the run.
        if (!m_path.m_done)
            m_path.Fail(QStringLiteral("a janela %1 pediu confirmação (\"%2\"); responda com --answer yes|no")
                            .arg(WindowName(ActiveWindow()), text));
        return mrNo;
    }

    std::optional<QString> Input(const InputRequest &request) override
    {
        Say(QStringLiteral("entrada [%1] cancelada: %2").arg(request.caption, request.prompt));
        return std::nullopt;
    }

    std::optional<QString> ChooseFile(const FileRequest &request) override
    {
        Say(QStringLiteral("escolha de arquivo [%1] cancelada").arg(request.title));
        return std::nullopt;
    }

    bool Print(const PrintRequest &) override
    {
        Say(QStringLiteral("impressão cancelada"));
        return false;
    }

private:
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
    const QString &name = m_options.steps[index];
    QWidget *window = ActiveWindow();
    if (!window) {
        Fail(QStringLiteral("nenhuma janela aberta"));
        return;
    }
    QObject *control = FindControl(window, name);
    if (!control) {
        Fail(QStringLiteral("a janela %1 não tem o controle %2").arg(WindowName(window), name));
        return;
    }
    if (const QString why = Unusable(control); !why.isEmpty()) {
        Fail(QStringLiteral("o controle %1 da janela %2 %3").arg(name, WindowName(window), why));
        return;
    }
    m_page = dynamic_cast<TTabSheet *>(control);
    m_next = index + 1;
    m_waitingForStep = true;
    Act(control);
    // Unless the step opened a modal window (the path went on inside it),
    // the next step runs once what the step queued has run.
    if (!m_done && m_waitingForStep) {
        m_waitingForStep = false;
        Later([this] { Continue(); });
    }
}

void ClickPath::Continue()
{
    if (m_done)
        return;
    if (auto *page = dynamic_cast<TTabSheet *>(m_page.data());
        page && page->PageControl()->currentWidget() != page) {
        Fail(QStringLiteral("a janela %1 não mudou para a página %2")
                 .arg(WindowName(page->window()), page->objectName()));
        return;
    }
    m_page = nullptr;
    if (m_next >= m_options.steps.size())
        Finish();
    else
        Step(m_next);
}

void ClickPath::Finish()
{
    m_done = true;
    Application.SetModalHook(nullptr);
    m_render();
    CloseRemaining();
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
    Application.SetModalHook(nullptr);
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
    return QStringLiteral("passo %1 (%2)").arg(m_current + 1).arg(m_options.steps[m_current]);
}
