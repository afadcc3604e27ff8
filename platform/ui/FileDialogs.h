#pragma once

#include "TComponent.h"

#include <QObject>

#include <memory>

class QPrinter;

// The file and print dialogs; Execute goes through Dialogs(), so tests
// answer them with the scripted double.
class TOpenDialog : public QObject, public TComponent
{
    Q_OBJECT
public:
    explicit TOpenDialog(TComponent *owner);
    // Shows the dialog; true and FileName set when the user chose a file.
    bool Execute();

    QString Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }
    // "Description|*.ext|Description|*.ext2"
    QString Filter() const { return m_filter; }
    void SetFilter(const QString &filter) { m_filter = filter; }
    int FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index) { m_filterIndex = index; }
    QString DefaultExt() const { return m_defaultExt; }
    void SetDefaultExt(const QString &ext) { m_defaultExt = ext; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    QString InitialDir() const { return m_initialDir; }
    void SetInitialDir(const QString &dir) { m_initialDir = dir; }

protected:
    virtual bool Saving() const { return false; }

private:
    QString m_title;
    QString m_filter;
    int m_filterIndex = 1;
    QString m_defaultExt;
    QString m_fileName;
    QString m_initialDir;
};

class TSaveDialog : public TOpenDialog
{
    Q_OBJECT
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool Saving() const override { return true; }
};

// The folder browser: true and `directory` set when the user chose a
// folder; `directory` is where it opens.
bool SelectDirectory(const QString &caption, QString &directory);

// The printer dialog: the user picks the printer (kept in Printer() for the
// next print) and, when MaxPage is set, the pages.
class TPrintDialog : public QObject, public TComponent
{
    Q_OBJECT
public:
    explicit TPrintDialog(TComponent *owner);
    ~TPrintDialog() override;
    // Whether the user confirmed printing.
    bool Execute();
    QPrinter &Printer();
    int MinPage() const { return m_minPage; }
    void SetMinPage(int page) { m_minPage = page; }
    int MaxPage() const { return m_maxPage; }
    void SetMaxPage(int page) { m_maxPage = page; }

private:
    std::unique_ptr<QPrinter> m_printer;
    int m_minPage = 0;
    int m_maxPage = 0;
};
