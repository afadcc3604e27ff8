/*
 * Turns the dialog components' settings into requests for the service behind Dialogs() and takes
 * back the answer. A cancelled file or folder dialog returns false and leaves the previous name or
 * directory untouched.
 */
#include "FileDialogs.h"

#include "Dialogs.h"

#include <QPrinter>

TOpenDialog::TOpenDialog(TComponent *owner)
    : QObject(owner ? owner->AsQObject() : nullptr), TComponent(this, owner)
{}

bool TOpenDialog::Execute()
{
    FileRequest request;
    request.save = Saving();
    request.title = m_title;
    request.filter = m_filter;
    request.filterIndex = m_filterIndex;
    request.defaultExt = m_defaultExt;
    request.fileName = m_fileName;
    request.initialDir = m_initialDir;
    const auto chosen = Dialogs().ChooseFile(request);
    if (!chosen)
        return false;
    m_fileName = *chosen;
    return true;
}

bool SelectDirectory(const QString &caption, QString &directory)
{
    FileRequest request;
    request.title = caption;
    request.initialDir = directory;
    request.folder = true;
    const auto chosen = Dialogs().ChooseFile(request);
    if (!chosen)
        return false;
    directory = *chosen;
    return true;
}

TPrintDialog::TPrintDialog(TComponent *owner)
    : QObject(owner ? owner->AsQObject() : nullptr), TComponent(this, owner)
{}

// Defined here, where QPrinter is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TPrintDialog::~TPrintDialog() = default;

bool TPrintDialog::Execute()
{
    return Dialogs().Print({&Printer(), m_minPage, m_maxPage});
}

QPrinter &TPrintDialog::Printer()
{
    // Created on first use and then kept, so choices made in Execute still hold when the caller
    // prints.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}
