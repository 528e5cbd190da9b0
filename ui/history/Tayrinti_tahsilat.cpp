/*
 * Shows the items of one collection or payment document in a grid bound to `TAH`, with its columns
 * declared in a fixed table. Ac builds the dialog, then Getir fetches and formats the items. Only
 * a Getir that returned true leads to the modal exec. The window starts at a fixed designed size
 * rather than being spread over the screen.
 */
#include "ui/history/Tayrinti_tahsilat.h"

#include "ui/history/HistoryWindow.h"
#include "ui/screen/ClientSession.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/NumberFormat.h"

#include <QVBoxLayout>

namespace zelvan {

namespace {

using enum ColumnVisibility;
using L = Look;

// The answer's column names are display words: they serve as the captions.
constexpr ColumnDecl Columns[] = {
    {"Tarih", "Tarih", 1, Shown, L::Text},
    {"Türü", "Türü", 1, Shown, L::Text},
    {"Cins", "Cins", 1, Shown, L::Text},
    {"Vade", "Vade", 1, Shown, L::Text},
    {"Tutar", "Tutar", 1, Shown, L::Amount},
    {"Açıklama", "Açıklama", 2, Shown, L::Text},
    {"EvrakNo", "EvrakNo", 1, Hidden, L::Text},
    {"Ref", "Ref", 1, Hidden, L::Text},
    {"Saat", "Saat", 1, Hidden, L::Text},
    {"Kur", "Kur", 1, HiddenNotOffered, L::Text},
    {"KurTL", "KurTL", 1, HiddenNotOffered, L::Amount},
    {"Döviz Tutar", "Döviz Tutar", 1, HiddenNotOffered, L::Amount},
};

// The starting size given to the window in the constructor, before the layout is built.
constexpr QSize DesignedSize{760, 420};

} // namespace

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget* owner, ClientSession& session) : QDialog(owner), session_(session)
{
    setObjectName(QStringLiteral("ayrinti_tahsilat"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntı"));
    resize(DesignedSize);
    auto* layout = new QVBoxLayout(this);
    cxGrid1 = new DataGrid(gridColumns(Columns), this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The grid keeps a pointer to `TAH`, so the table must outlive the grid; both belong to this
    // dialog.
    cxGrid1->setTable(&TAH);
    layout->addWidget(cxGrid1, 1);
    const HistoryButtons buttons = addHistoryButtons(*this, *layout, *cxGrid1);
    Kapat = buttons.kapat;
    ExcelKaydetTus = buttons.excel;
}

Tayrinti_tahsilat::~Tayrinti_tahsilat() = default;

bool Tayrinti_tahsilat::Getir(std::int32_t idno)
{
    // A failed connection check is not a failure here: its message has been shown and the window
    // opens empty.
    return reportFailure([&] {
        callChecked(session_.bagc, [&](TServerMethods1Client& proxy) {
            LocalTable& answer = proxy.Tahsilat(idno);
            // Detached while `TAH` is replaced and its numbers formatted, so the grid only reads
            // the finished table.
            cxGrid1->detach();
            TAH = std::move(answer);
            SayiBicimle(TAH);
            cxGrid1->attach();
        });
        // True once the call has returned; a false Getir makes Ac skip the window.
        return true;
    });
}

void Tayrinti_tahsilat::Ac(QWidget* owner, ClientSession& session, std::int32_t idno)
{
    // Stack object: the dialog exists only for the load and the modal run.
    Tayrinti_tahsilat window(owner, session);
    if (!window.Getir(idno))
        return;
    window.exec();
}

} // namespace zelvan
